// The bench mediator by notification on the real laboratory screen: adding and
// deleting with their snapshots, the property panels, sound, new and clear,
// sign-out, the history's announcements and the screen leaving the stage.
#include "MediatorTestKit.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/EABase.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/view/CircuitDiagramView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/equipment_tool/EquipmentToolNavigationBasic.h"
#include "laboratory/view/equipment_tool/EquipmentToolNavigationSenior.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "laboratory/view/property/BubblePointer.h"
#include "laboratory/view/property/MinPropertySet.h"
#include "laboratory/view/property/PropertySet.h"
#include "model/data/ExperimentData.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Array.h"
#include "scene/display/Image.h"
#include "scene/events/ResizeEvent.h"
#include "scene/text/TextField.h"
#include "shell/interfaces/IPropertySet.h"
#include "ui/controls/Button.h"
#include "ui/controls/TextInput.h"
#include "util/serialization/json/JSON.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace mediatortest;
using laboratory::mediator::BodyMediator;
using shell::interfaces::IPropertySet;

class BodyMediatorTest : public MediatorFixture {
  protected:
    BodyMediatorTest() { start(); }

    int panelsOnScreen() const {
        int count = 0;
        for (int i = 0; i < screen->numChildren(); ++i)
            count += dynamic_cast<IPropertySet*>(screen->getChildAt(i).get()) ? 1 : 0;
        return count;
    }
    bool undoEnabled() const { return screen->settingToolView->undoButton->isEnabled(); }
    bool redoEnabled() const { return screen->settingToolView->restoreButton->isEnabled(); }
    static double volumeOf(const EquipmentShellPtr& shell) {
        return static_cast<circuit::experimentalapparatus::BASEElectricity&>(*shell->child()).volume;
    }
};

TEST_F(BodyMediatorTest, AddingPlacesTheApparatusAndRecordsOneSnapshotThatHoldsIt) {
    auto cell = add(CELL, 800, 700);
    ASSERT_TRUE(cell);
    EXPECT_DOUBLE_EQ(cell->x() + cell->width() / 2, 800);
    EXPECT_DOUBLE_EQ(cell->y() + cell->height() / 2, 700);
    ASSERT_EQ(data->undoArray->length(), 1u);
    EXPECT_EQ(kindsOf(lastSnapshot()), "Battery");
    EXPECT_TRUE(undoEnabled());
    EXPECT_FALSE(redoEnabled());

    // A request without a kind adds nothing, and the unchanged bench is no step.
    facade->sendNotification(AppStr::ADD_EQUIPMENT_TO_EQUIPMENT_SHELL, Value(Object::make()));
    EXPECT_EQ(shells(), 1);
    EXPECT_EQ(data->undoArray->length(), 1u);
}

// The bench before the deletion is recorded unless the history already ends on
// it (then a copy would be an undo step that changes nothing); after it, always.
TEST_F(BodyMediatorTest, DeletingRecordsTheBenchBeforeUnlessTheHistoryHoldsItAndAfterTheDeletion) {
    struct Case {
        const char* name;
        bool byApparatus;
        bool movedUnrecorded;
    };
    for (const Case& c : {Case{"by its shell", false, false}, Case{"by its apparatus", true, false},
                          Case{"moved since the last record", false, true}}) {
        SCOPED_TRACE(c.name);
        screen->equipmentRemoveChildren();
        add(CELL);
        auto dry = add(DRY_CELL, 400, 500);
        if (c.movedUnrecorded) dry->setX(dry->x() + 40);
        const Value body = c.byApparatus ? Value(dry->child()) : Value(dry);
        const uint32_t recorded = data->undoArray->length();
        facade->sendNotification(AppStr::DEL_ONE_EQUIPMENT, body);
        EXPECT_EQ(shells(), 1);
        const uint32_t before = c.movedUnrecorded ? 1 : 0;
        ASSERT_EQ(data->undoArray->length(), recorded + before + 1);
        if (before) {
            EXPECT_EQ(kindsOf(data->undoArray->get(recorded)), "Battery DryBattery");
        }
        EXPECT_EQ(kindsOf(lastSnapshot()), "Battery");
        // Nothing deleted and the history ends on the bench: nothing recorded.
        facade->sendNotification(AppStr::DEL_ONE_EQUIPMENT, body);
        EXPECT_EQ(data->undoArray->length(), recorded + before + 1);
    }
}

// Undo, redo and undo again after a deletion from a panel: the bench comes
// back with the wire bound as it was, goes again, and comes back again.
TEST_F(BodyMediatorTest, UndoAndRedoWalkADeletionBothWays) {
    const std::string WIRE = "experimentalApparatus.Electricity::ElecWire";
    auto wireOf = [](const EquipmentShellPtr& shell) {
        return dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire*>(shell->component().get());
    };
    // The bench in order, a wire marked by what its first end is bound to.
    auto describe = [&] {
        std::string out;
        for (int i = 0; i < shells(); ++i) {
            auto shell = std::dynamic_pointer_cast<EquipmentShell>(bench().getChildAt(i));
            out += (out.empty() ? "" : " ") + shell->component()->classInfo().shortName();
            if (auto* wire = wireOf(shell)) {
                for (auto* partner : wire->h1_mc->bindinger.lock()->friendPostersArr)
                    out += "-" + partner->body->classInfo().shortName();
            }
        }
        return out;
    };
    struct Case {
        const char* name;
        bool wire;
        const char* after;
    };
    for (const Case& c : {Case{"the apparatus", false, "ElecWire"}, Case{"the wire", true, "Battery"}}) {
        SCOPED_TRACE(c.name);
        facade->sendNotification(AppStr::CLEAR_PROJECT_NOTIFICATION);
        auto cell = add(CELL, 700, 700);
        auto wireShell = add(WIRE, 200, 300);
        auto* wire = wireOf(wireShell);
        // As the touch that laid the end binds it, and records the bench at its end.
        ASSERT_TRUE(apparatustest::layWireEnd(
            *wire, *wire->h1_mc,
            dynamic_cast<circuit::experimentalapparatus::BASEElectricity&>(*cell->component()), "bposter0"));
        facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(screen->getEquipmentShellDataArray()),
                                 std::string(AppStr::SAVE_RESTORE_UNDO));
        const std::string before = describe();
        ASSERT_EQ(before, "Battery ElecWire-Battery");

        facade->sendNotification(AppStr::DEL_ONE_EQUIPMENT, Value(c.wire ? wireShell : cell));
        wireShell.reset();
        cell.reset();
        EXPECT_EQ(describe(), c.after);
        EXPECT_FALSE(redoEnabled());
        // The fourth step goes on to the bench before the end was laid: no step
        // of the walk shows the same bench twice.
        const char* steps[] = {AppStr::UNDO, AppStr::RESTORE, AppStr::UNDO, AppStr::UNDO};
        const std::string shown[] = {before, c.after, before, "Battery ElecWire"};
        for (int i = 0; i < 4; ++i) {
            facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(), std::string(steps[i]));
            EXPECT_EQ(describe(), shown[i]) << steps[i] << " " << i;
        }
        EXPECT_TRUE(redoEnabled());
    }
}

// Each undo and redo step rebuilds the bench as it was when the step was
// recorded, wire ends included: where each lies, whether it shows, and what it
// is bound to. A cell deleted under a bound end leaves that end free beside the
// other cell, and a rebuild must not bind it to that cell.
TEST_F(BodyMediatorTest, EveryStepOfTheHistoryRebuildsTheBenchAsItWasRecorded) {
    using circuit::experimentalapparatus::BASEElectricity;
    using circuit::experimentalapparatus::electricity::ElecWire;
    using platform::geom::Point;
    const std::string WIRE = "experimentalApparatus.Electricity::ElecWire";
    auto apparatusOf = [](const EquipmentShellPtr& shell) -> BASEElectricity& {
        return dynamic_cast<BASEElectricity&>(*shell->component());
    };
    auto wireOf = [](const EquipmentShellPtr& shell) {
        return dynamic_cast<ElecWire*>(shell->component().get());
    };
    auto stagePoint = [](const scene::display::DisplayObject& o) {
        return o.parent()->localToGlobal(Point(o.x(), o.y()));
    };
    auto middleOf = [this](const scene::display::DisplayObject& o) {
        const auto b = o.getBounds(screen->stage());
        return Point(b.x + b.width / 2, b.y + b.height / 2);
    };
    auto post = [&](const EquipmentShellPtr& shell, const char* name) {
        return middleOf(*apparatusOf(shell).posterMember(name).sprite);
    };
    // A touch that drags from one stage point to another, in a few steps.
    auto drag = [this](Point from, Point to) {
        press(from.x, from.y);
        for (double f : {0.25, 0.5, 0.75, 1.0})
            move(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
        release(to.x, to.y);
    };
    auto text = [](double v) { return Value(std::round(v * 10) / 10).toString(); };
    // The bench: every apparatus and where it stands; for a wire, each end's
    // stage position, look and partners. A rebuild lays the wires in front of
    // the rest, so the picture lists them after it, and names a partner by its
    // place in that order.
    auto picture = [&] {
        std::vector<EquipmentShellPtr> order;
        for (bool wires : {false, true})
            for (int i = 0; i < shells(); ++i) {
                auto shell = std::dynamic_pointer_cast<EquipmentShell>(bench().getChildAt(i));
                if ((wireOf(shell) != nullptr) == wires) order.push_back(shell);
            }
        std::string out;
        for (const auto& shell : order) {
            out +=
                shell->component()->classInfo().shortName() + " " + text(shell->x()) + "," + text(shell->y());
            if (auto* wire = wireOf(shell)) {
                for (const auto& end : {wire->h1_mc, wire->h2_mc}) {
                    const Point at = stagePoint(*end);
                    out += " | " + text(at.x) + "," + text(at.y) + " alpha " + text(end->alpha()) +
                           " frame " + std::to_string(end->currentFrame()) +
                           (end->visible() ? "" : " hidden") + " to";
                    for (auto* partner : end->bindinger.lock()->friendPostersArr)
                        for (size_t k = 0; k < order.size(); ++k)
                            if (order[k]->component().get() == partner->body)
                                out += " " + std::to_string(k) + "." + partner->name.value_or("?");
                }
            }
            out += "\n";
        }
        return out;
    };
    // The bench at each recorded step, by the step's place in the history.
    std::vector<std::string> recorded;
    auto step = [&](const char* what) {
        frames(40);
        recorded.push_back(picture());
        EXPECT_EQ(data->undoArray->length(), recorded.size()) << what << ": one step recorded";
    };

    auto a = add(CELL, 600, 800);
    step("place a cell");
    auto b = add(CELL, 1000, 800);
    step("place the other cell");
    // The other cell's near terminal a short way beside the first cell's.
    const Point aNear = post(a, "bposter1");
    const Point bNear = post(b, "bposter0");
    b->setX(b->x() + aNear.x + 60 - bNear.x);
    b->setY(b->y() + aNear.y - bNear.y);
    facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(screen->getEquipmentShellDataArray()),
                             std::string(AppStr::SAVE_RESTORE_UNDO));
    step("put it beside the first");
    auto wireShell = add(WIRE, 1000, 400);
    step("place a wire");
    auto* wire = wireOf(wireShell);
    drag(stagePoint(*wire->h1_mc), post(a, "bposter1"));
    ASSERT_FALSE(wire->h1_mc->bindinger.lock()->friendPostersArr.empty());
    step("bind an end to the cell");
    drag(stagePoint(*wire->h2_mc), post(b, "bposter1"));
    ASSERT_FALSE(wire->h2_mc->bindinger.lock()->friendPostersArr.empty());
    step("bind the other end to the other cell");
    drag(stagePoint(*wire->h2_mc), Point(1300, 400));
    ASSERT_TRUE(wire->h2_mc->bindinger.lock()->friendPostersArr.empty());
    step("unbind the other end");
    // Low on the cell's case, above its rating label, which takes no press.
    const auto aBody = a->component()->getChildByName("bg");
    ASSERT_TRUE(aBody);
    const auto aBounds = aBody->getBounds(screen->stage());
    drag(Point(aBounds.x + aBounds.width / 2, aBounds.y + aBounds.height - 20),
         Point(aBounds.x + aBounds.width / 2, aBounds.y + aBounds.height + 10));
    step("move the cell with its bound end");
    // Still near enough to the other cell's terminal for a drop to bind there.
    ASSERT_LT(std::hypot(stagePoint(*wire->h1_mc).x - post(b, "bposter0").x,
                         stagePoint(*wire->h1_mc).y - post(b, "bposter0").y),
              circuit::experimentalapparatus::electricity::Terminal::connectMinDistanceNumber);
    const std::string beforeDelete = picture();
    const size_t stepsBeforeDelete = data->undoArray->length();
    facade->sendNotification(AppStr::DEL_ONE_EQUIPMENT, Value(a));
    a.reset();
    ASSERT_TRUE(wire->h1_mc->bindinger.lock()->friendPostersArr.empty());
    // The bench before the deletion is a step of its own when the history did
    // not end on it (the wire's line still swinging).
    if (data->undoArray->length() == stepsBeforeDelete + 2) recorded.push_back(beforeDelete);
    step("delete the cell under the end");
    wireShell.reset();
    b.reset();

    // Back to the first step, forward to the last, and back once more.
    int at = static_cast<int>(recorded.size()) - 1;
    auto walk = [&](const char* type, int to) {
        while (at != to) {
            at += std::string(type) == AppStr::UNDO ? -1 : 1;
            facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(), std::string(type));
            frames(40);
            EXPECT_EQ(picture(), recorded[at]) << type << " to step " << at;
        }
    };
    walk(AppStr::UNDO, 0);
    walk(AppStr::RESTORE, static_cast<int>(recorded.size()) - 1);
    walk(AppStr::UNDO, 2);
}

TEST_F(BodyMediatorTest, AnApparatusDeletedFromItsOwnPanelLeavesBenchAndPanel) {
    auto dry = add(DRY_CELL, 900, 800);
    facade->sendNotification(AppStr::SHOW_COMMON_PROPERTYSET, Value(dry));
    auto panel = std::dynamic_pointer_cast<laboratory::view::property::MinPropertySet>(screen->minSet);
    ASSERT_TRUE(panel);
    std::weak_ptr<EquipmentShell> gone = dry;
    dry.reset();
    const auto centre = stagePoint(*panel->delBtn, panel->delBtn->width() / 2, panel->delBtn->height() / 2);
    press(centre.x, centre.y);
    release(centre.x, centre.y);
    EXPECT_EQ(shells(), 0);
    EXPECT_FALSE(panel->parent());
    EXPECT_TRUE(gone.expired());
    // The bench after the deletion (the history already ended on the bench
    // before it); the touch was not on the bench, so no other followed.
    ASSERT_EQ(data->undoArray->length(), 2u);
    EXPECT_EQ(kindsOf(data->undoArray->get(0)), "DryBattery");
    EXPECT_EQ(kindsOf(lastSnapshot()), "");
}

// An observer that rebuilds the bench from the last snapshot whenever the history
// announces a recording, as an opening or a late undo might between the steps of a handler.
class RebuildOnRecording : public shell::mvc::Mediator {
  public:
    explicit RebuildOnRecording(std::shared_ptr<model::proxy::PhysicsDataProxy> data)
        : Mediator("RebuildOnRecording"), data(std::move(data)) {}
    std::vector<std::string> listNotificationInterests() override { return {AppStr::REDO_UNDO_DATE_UPDATE}; }
    void handleNotification(const shell::mvc::INotificationPtr& note) override {
        if (note->getType()) return;
        sendNotification(AppStr::UPDATE_EQUIPMENT_CONTAINER_NOTIFICATION,
                         data->undoArray->get(data->undoArray->length() - 1));
    }
    std::shared_ptr<model::proxy::PhysicsDataProxy> data;
};

TEST_F(BodyMediatorTest, AShellRebuiltAwayWhileItsDeletionIsDeliveredLivesToTheEndOfTheCall) {
    add(CELL);
    std::weak_ptr<EquipmentShell> doomed = add(DRY_CELL, 400, 500);
    // Moved since the last record, so the deletion records the bench before it.
    doomed.lock()->setX(doomed.lock()->x() + 40);
    facade->registerMediator(std::make_shared<RebuildOnRecording>(data));
    // That snapshot rebuilds the bench: the shell the request names is off the
    // bench by the time the deletion comes, and nothing is deleted.
    facade->sendNotification(AppStr::DEL_ONE_EQUIPMENT, Value(doomed.lock()));
    EXPECT_TRUE(doomed.expired());
    EXPECT_EQ(kindsOf(Value(screen->getEquipmentShellDataArray())), "Battery DryBattery");
}

TEST_F(BodyMediatorTest, EachPanelIsMadeOnceAndOnlyOneStandsOnTheBench) {
    struct Case {
        const std::string& kind;
        const char* notification;
        std::string key;
    };
    const std::vector<Case> cases = {
        {CELL, AppStr::SHOW_PROPERTYSET, BodyMediator::ELEC_PROPERTY_SET},
        {DRY_CELL, AppStr::SHOW_COMMON_PROPERTYSET, BodyMediator::DEFAULT_PROPERTY_SET},
        {METER, AppStr::SHOW_COMMON_PROPERTYSET, METER_PANEL},
    };
    EXPECT_EQ(mediator->setDict.size(), 2u);
    EXPECT_FALSE(mediator->getCustomPropertySet(METER_PANEL));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto shell = add(c.kind);
        facade->sendNotification(c.notification, Value(shell));
        auto first = screen->minSet;
        facade->sendNotification(c.notification, Value(shell));
        ASSERT_TRUE(first);
        EXPECT_EQ(screen->minSet, first);
        EXPECT_EQ(mediator->getCustomPropertySet(c.key), first);
        EXPECT_EQ(first->parent(), screen.get());
        EXPECT_EQ(panelsOnScreen(), 1);
        EXPECT_EQ(first->currentEquipmentShell().asNative<EquipmentShell>(), shell);
    }
    // The meter's panel is a small panel of its own, kept beside the two.
    EXPECT_EQ(mediator->setDict.size(), 3u);
    EXPECT_NE(mediator->getCustomPropertySet(METER_PANEL), mediator->getCustomPropertySet());

    // A body that is no shell shows nothing and leaves the panel standing.
    const auto standing = screen->minSet;
    facade->sendNotification(AppStr::SHOW_PROPERTYSET, Value("no shell"));
    facade->sendNotification(AppStr::SHOW_COMMON_PROPERTYSET);
    EXPECT_EQ(screen->minSet, standing);
    EXPECT_EQ(panelsOnScreen(), 1);
}

TEST_F(BodyMediatorTest, APanelStandsAtItsApparatusOrBelowItNearTheTop) {
    struct Case {
        const std::string& kind;
        const char* notification;
        double y;
        bool above;
    };
    const std::vector<Case> cases = {
        {CELL, AppStr::SHOW_PROPERTYSET, 800, true},
        {CELL, AppStr::SHOW_PROPERTYSET, 60, false},
        {DRY_CELL, AppStr::SHOW_COMMON_PROPERTYSET, 800, true},
        {DRY_CELL, AppStr::SHOW_COMMON_PROPERTYSET, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + " at " + std::to_string(c.y));
        screen->equipmentRemoveChildren();
        auto shell = add(c.kind, 700, c.y);
        facade->sendNotification(c.notification, Value(shell));
        auto panel = screen->minSet;
        ASSERT_TRUE(panel);
        const auto& state = shell->panelState();
        EXPECT_DOUBLE_EQ(panel->x(), state.propertySetX + shell->x());
        const double expectY =
            c.above ? state.propertySetY + shell->y() : shell->y() + shell->height() + panel->bgH();
        EXPECT_DOUBLE_EQ(panel->y(), expectY);
        ASSERT_EQ(shell->y() - panel->bgH() >= AppStr::HEADER_VIEW_HEIGHT, c.above);
        std::shared_ptr<scene::display::Image> bg;
        if (auto* full = dynamic_cast<laboratory::view::property::PropertySet*>(panel.get())) bg = full->bg;
        if (auto* small = dynamic_cast<laboratory::view::property::MinPropertySet*>(panel.get()))
            bg = small->bg;
        ASSERT_TRUE(bg);
        EXPECT_EQ(bg->scaleY(), c.above ? 1 : -1);
    }
}

// At 1024 x 600 and 1280 x 800 (the stage 2048 wide and as high as the window
// is, scaled), an apparatus at each edge and corner of the bench: its panel,
// full or small, lies wholly on the screen under the header bar, its pointer
// at the apparatus (at the panel position, or over the apparatus's middle).
TEST_F(BodyMediatorTest, EveryPanelLiesOnTheScreenUnderTheHeaderWithItsPointerAtItsApparatus) {
    const std::string VOLTMETER = "experimentalApparatus.Electricity::ElecVoltmeter";
    struct Kind {
        const std::string& kind;
        const char* notification;
    };
    const Kind kinds[] = {{CELL, AppStr::SHOW_PROPERTYSET},
                          {VOLTMETER, AppStr::SHOW_PROPERTYSET},
                          {DRY_CELL, AppStr::SHOW_COMMON_PROPERTYSET}};
    // -1 at the left or top edge, 1 at the right or bottom edge, 0 in between.
    const std::pair<int, int> places[] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                          {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const int H : {600 * 2048 / 1024, 800 * 2048 / 1280}) {
        AppStr::H = H;
        driver->stage()->setStageHeight(H);
        driver->stage()->dispatchEvent(std::make_shared<scene::events::ResizeEvent>(
            scene::events::Event::RESIZE, 1024, 1024 * H / 2048));
        const platform::geom::Rectangle screenBox(0, AppStr::HEADER_VIEW_HEIGHT, AppStr::WW,
                                                  H - AppStr::HEADER_VIEW_HEIGHT);
        for (const Kind& k : kinds) {
            for (const auto& [across, down] : places) {
                const std::string what = k.kind.substr(k.kind.find("::") + 2) + " at " +
                                         std::to_string(across) + "," + std::to_string(down) + ", H " +
                                         std::to_string(H);
                SCOPED_TRACE(what);
                screen->equipmentRemoveChildren();
                auto shell = add(k.kind, 1000, H / 2.0);
                ASSERT_TRUE(shell);
                const auto box = shell->getBounds(screen.get());
                if (across) shell->setX(shell->x() + (across < 0 ? -box.x : AppStr::WW - box.right()));
                if (down)
                    shell->setY(shell->y() +
                                (down < 0 ? AppStr::HEADER_VIEW_HEIGHT - box.y : H - box.bottom()));
                facade->sendNotification(k.notification, Value(shell));
                frames(2);
                auto panel = screen->minSet;
                ASSERT_TRUE(panel);
                std::vector<std::shared_ptr<scene::display::DisplayObject>> parts;
                laboratory::view::property::BubblePointer* pointer = nullptr;
                if (auto* full = dynamic_cast<laboratory::view::property::PropertySet*>(panel.get())) {
                    parts = {full->bg, full->delBtn, full->editBtn, full->leftBtn, full->rightBtn};
                    pointer = full->pointer.get();
                }
                if (auto* small = dynamic_cast<laboratory::view::property::MinPropertySet*>(panel.get())) {
                    parts = {small->bg, small->delBtn};
                    pointer = small->pointer.get();
                }
                ASSERT_TRUE(pointer);
                parts.push_back(pointer->image);
                for (const auto& part : parts) {
                    const auto r = part->getBounds(screen.get());
                    EXPECT_GE(r.x, screenBox.x - 0.01) << part->name();
                    EXPECT_LE(r.right(), screenBox.right() + 0.01) << part->name();
                    EXPECT_GE(r.y, screenBox.y - 0.01) << part->name();
                    EXPECT_LE(r.bottom(), screenBox.bottom() + 0.01) << part->name();
                }
                // The tip where the panel's own position would put it, and next to the apparatus.
                const auto apparatus = shell->getBounds(screen.get());
                const auto tip =
                    pointer->image->localToGlobal({laboratory::view::property::BubblePointer::TIP_X,
                                                   laboratory::view::property::BubblePointer::TIP_Y});
                const auto& state = shell->panelState();
                EXPECT_NEAR(tip.x, shell->x() + state.propertySetX, 0.01);
                EXPECT_GT(tip.x, apparatus.x);
                EXPECT_LT(tip.x, apparatus.right());
                const double gap = std::max(tip.y - apparatus.bottom(), apparatus.y - tip.y);
                EXPECT_LT(gap, 40) << "the tip beside the apparatus";
            }
        }
    }
}

// A wire's panel points at the end that was tapped. With that end just under
// the header bar and the other far below, the panel stands just under the
// tapped end, its pointer at it, never over the end.
TEST_F(BodyMediatorTest, AWiresPanelNearTheHeaderStandsUnderTheTappedEndClearOfIt) {
    const std::string WIRE = "experimentalApparatus.Electricity::ElecWire";
    AppStr::H = 1280;
    auto shell = add(WIRE, 900, 700);
    auto* wire = dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire*>(shell->child().get());
    ASSERT_TRUE(wire);
    for (const bool topEndFirst : {true, false}) {
        SCOPED_TRACE(topEndFirst ? "the first end tapped" : "the second end tapped");
        auto& tapped = topEndFirst ? *wire->h1_mc : *wire->h2_mc;
        auto& other = topEndFirst ? *wire->h2_mc : *wire->h1_mc;
        const auto top = wire->globalToLocal({1000, AppStr::HEADER_VIEW_HEIGHT + 30});
        tapped.setX(top.x);
        tapped.setY(top.y);
        const auto low = wire->globalToLocal({1200, 1000});
        other.setX(low.x);
        other.setY(low.y);
        wire->followLinkObj();
        frames(2);
        // As a tap on the end records it.
        shell->panelState().propertySetX = tapped.x();
        shell->panelState().propertySetY = tapped.y();
        facade->sendNotification(AppStr::SHOW_COMMON_PROPERTYSET, Value(shell));
        auto* panel = dynamic_cast<laboratory::view::property::MinPropertySet*>(screen->minSet.get());
        ASSERT_TRUE(panel);
        const auto end = tapped.getBounds(screen.get());
        const auto bubble = panel->bg->getBounds(screen.get());
        EXPECT_FALSE(bubble.intersects(end)) << "the panel leaves the end in sight";
        EXPECT_GE(bubble.y, end.bottom() - 0.01) << "under the end";
        EXPECT_LT(bubble.y - end.bottom(), 60) << "just under it";
        const auto tip =
            panel->pointer->image->localToGlobal({laboratory::view::property::BubblePointer::TIP_X,
                                                  laboratory::view::property::BubblePointer::TIP_Y});
        EXPECT_NEAR(tip.x, end.x + end.width / 2, 1);
        EXPECT_LT(std::abs(tip.y - end.bottom()), 40) << "the pointer at the end";
    }
}

TEST_F(BodyMediatorTest, TheFullPanelTakesTheApparatussRememberedState) {
    auto cell = add(CELL);
    cell->panelState().propertyOverlayX = -376;
    cell->panelState().textInput1Text = "4.5";
    cell->panelState().textInput2Text = "7";
    facade->sendNotification(AppStr::SHOW_PROPERTYSET, Value(cell));
    auto panel = std::dynamic_pointer_cast<laboratory::view::property::PropertySet>(screen->minSet);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->propertyOverlay->x(), -376);
    EXPECT_EQ(panel->textInput1->text(), "4.5");
    EXPECT_EQ(panel->textInput2->text(), "7");
}

TEST_F(BodyMediatorTest, ASmallPanelForAShellWithoutApparatusStandsCentredOverIt) {
    // Off the bench a shell has no apparatus to read a panel position from.
    auto loose = std::make_shared<EquipmentShell>();
    auto apparatus = circuit::experimentalapparatus::EABase::create(DRY_CELL);
    loose->setComponent(apparatus);
    loose->addChild(apparatus);
    loose->setX(300);
    loose->setY(900);
    facade->sendNotification(AppStr::SHOW_COMMON_PROPERTYSET, Value(loose));
    auto panel = screen->minSet;
    ASSERT_TRUE(panel);
    const auto bounds = loose->getBounds(loose.get());
    EXPECT_DOUBLE_EQ(panel->x(), 300 + bounds.x + (static_cast<int>(bounds.width) >> 1));
    EXPECT_DOUBLE_EQ(panel->y(), 900 + bounds.y);
}

TEST_F(BodyMediatorTest, PlaySoundsComparesItsBodyLooselyWithOne) {
    auto cell = add(CELL);
    auto meter = add(METER, 400, 400);
    struct Case {
        Value body;
        double volume;
    };
    const std::vector<Case> cases = {
        {Value(0), 0},      {Value(1), 1},     {Value("0"), 0},
        {Value("1"), 1},    {Value(false), 0}, {Value(true), 1},
        {Value::null(), 0}, {Value(" 1 "), 1}, {Value("yes"), 0},
        {Value(2), 0},      {Value(1.0), 1},   {Value(platform::lang::Array::make({Value(1)})), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toString());
        AppStr::VOLUME = 1 - c.volume;
        facade->sendNotification(AppStr::PLAY_SOUNDS, c.body);
        EXPECT_EQ(AppStr::VOLUME, c.volume);
        EXPECT_EQ(volumeOf(cell), c.volume);
        EXPECT_EQ(volumeOf(meter), c.volume);
    }
    // An apparatus added while muted starts muted.
    EXPECT_EQ(volumeOf(add(DRY_CELL, 300, 300)), 1);
    facade->sendNotification(AppStr::PLAY_SOUNDS, Value(0));
    EXPECT_EQ(volumeOf(add(DRY_CELL, 300, 600)), 0);
}

TEST_F(BodyMediatorTest, NewEmptiesBenchAndHistoryAndRenamesTheExperiment) {
    add(CELL);
    add(DRY_CELL, 300, 300);
    facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(), std::string(AppStr::UNDO));
    ASSERT_TRUE(undoEnabled() && redoEnabled());
    model::data::ExperimentData::NAME() = "1";
    facade->sendNotification(AppStr::NEW_PROJECT_NOTIFICATION);
    EXPECT_EQ(shells(), 0);
    EXPECT_EQ(data->undoArray->length(), 0u);
    EXPECT_EQ(data->restoreArray->length(), 0u);
    EXPECT_FALSE(data->undoArrayShift);
    EXPECT_FALSE(undoEnabled());
    EXPECT_FALSE(redoEnabled());
    EXPECT_NE(model::data::ExperimentData::NAME(), "1");
}

// One tap clears with no question, so a slip must cost nothing: the clear is
// one step of the history, and one undo brings the whole bench back.
TEST_F(BodyMediatorTest, ClearIsAStepOfTheHistoryThatOneUndoTakesBack) {
    const std::string WIRE = "experimentalApparatus.Electricity::ElecWire";
    // The bench as saved, but for the wires' swinging lines.
    auto benchNow = [&] {
        auto items = screen->getEquipmentShellDataArray();
        for (const Value& item : items->items())
            if (item.isObject()) item.asObject()->remove("lineShapeArray");
        return util::serialization::json::JSON::encode(Value(items));
    };
    struct Case {
        const char* name;
        bool recordedBefore; // the history already ends on the bench
    };
    for (const Case& c : {Case{"recorded bench", true}, Case{"bench changed since its last step", false}}) {
        SCOPED_TRACE(c.name);
        facade->sendNotification(AppStr::NEW_PROJECT_NOTIFICATION);
        auto cell = add(CELL, 700, 700);
        add(DRY_CELL, 300, 300);
        auto wireShell = add(WIRE, 200, 500);
        auto* wire =
            dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire*>(wireShell->child().get());
        ASSERT_TRUE(apparatustest::layWireEnd(
            *wire, *wire->h1_mc,
            dynamic_cast<circuit::experimentalapparatus::BASEElectricity&>(*cell->component()), "bposter0"));
        // A setting changed from the panel, then the bench as it stands.
        cell->deassignData(cell->numerical().asArray()->get(1).get("data"));
        facade->sendNotification(AppStr::EQUIPMENT_PROPERTY_CHANGE, Value(cell));
        if (!c.recordedBefore) {
            // As a drag moves it, its bound end with it.
            cell->setX(cell->x() + 40);
            cell->updateWireXY(40, 0);
        }
        cell.reset();
        wireShell.reset();
        const std::string before = benchNow();
        const uint32_t steps = data->undoArray->length();
        model::data::ExperimentData::NAME() = "1";

        facade->sendNotification(AppStr::CLEAR_PROJECT_NOTIFICATION);
        EXPECT_EQ(shells(), 0);
        EXPECT_EQ(data->undoArray->length(), steps + (c.recordedBefore ? 1 : 2));
        EXPECT_TRUE(undoEnabled());
        EXPECT_FALSE(redoEnabled());
        EXPECT_EQ(model::data::ExperimentData::NAME(), "1") << "a clear keeps the experiment's name";

        facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(), std::string(AppStr::UNDO));
        EXPECT_EQ(benchNow(), before);
        EXPECT_EQ(kindsOf(Value(screen->getEquipmentShellDataArray())), "Battery DryBattery ElecWire");
        auto* restored = dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire*>(
            std::dynamic_pointer_cast<EquipmentShell>(bench().getChildAt(2))->child().get());
        ASSERT_TRUE(restored);
        EXPECT_FALSE(restored->h1_mc->bindinger.lock()->friendPostersArr.empty()) << "the binding is back";
        EXPECT_TRUE(redoEnabled());
        facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(), std::string(AppStr::RESTORE));
        EXPECT_EQ(shells(), 0) << "redo clears again";
    }

    // Clearing an empty bench loses nothing and records nothing.
    facade->sendNotification(AppStr::NEW_PROJECT_NOTIFICATION);
    facade->sendNotification(AppStr::CLEAR_PROJECT_NOTIFICATION);
    EXPECT_EQ(data->undoArray->length(), 0u);
    EXPECT_FALSE(undoEnabled());
}

TEST_F(BodyMediatorTest, SignOutEmptiesTheBenchAndKeepsHistoryAndButtons) {
    add(CELL);
    add(DRY_CELL, 300, 300);
    const std::string firstStep = util::serialization::json::JSON::encode(data->undoArray->get(0));
    facade->sendNotification(AppStr::LOGIN_OUT);
    EXPECT_EQ(shells(), 0);
    EXPECT_EQ(data->undoArray->length(), 2u);
    EXPECT_TRUE(undoEnabled());
    facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(), std::string(AppStr::UNDO));
    EXPECT_EQ(kindsOf(Value(screen->getEquipmentShellDataArray())), "Battery");
    facade->sendNotification(AppStr::UNDO_RESTORE_COMMAND, Value(), std::string(AppStr::RESTORE));
    EXPECT_EQ(kindsOf(Value(screen->getEquipmentShellDataArray())), "Battery DryBattery");
    // Rebuilding from a recorded step leaves it as it was recorded.
    EXPECT_EQ(util::serialization::json::JSON::encode(data->undoArray->get(0)), firstStep);
}

TEST_F(BodyMediatorTest, AnnouncementsRebuildTheBenchOnlyForUndoRedoAndOpeningAndAlwaysSetTheButtons) {
    add(CELL);
    const Value two = Value(screen->getEquipmentShellDataArray());
    two.asArray()->push(two.asArray()->get(0));
    struct Case {
        const char* name;
        std::optional<std::string> type;
        Value body;
        std::string bench;
    };
    const std::vector<Case> cases = {
        {AppStr::REDO_UNDO_DATE_UPDATE, std::nullopt, two, "Battery"},
        {AppStr::REDO_UNDO_DATE_UPDATE, std::string(AppStr::UNDO), two, "Battery Battery"},
        {AppStr::REDO_UNDO_DATE_UPDATE, std::string(AppStr::RESTORE), Value::null(), ""},
        {AppStr::REDO_UNDO_DATE_UPDATE, std::string("OTHER"), two, "Battery"},
        {AppStr::UPDATE_EQUIPMENT_CONTAINER_NOTIFICATION, std::nullopt, two, "Battery Battery"},
        {AppStr::UPDATE_EQUIPMENT_CONTAINER_NOTIFICATION, std::nullopt, Value("damaged"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.type.value_or("null"));
        screen->updateEquipmentContainer(Value(platform::lang::Array::make({two.asArray()->get(0)})));
        // Stacks the buttons must follow, set behind the mediator's back.
        data->undoArray->setLength(0);
        data->restoreArray->setLength(0);
        data->restoreArray->push(two);
        facade->sendNotification(c.name, c.body, c.type);
        EXPECT_EQ(kindsOf(Value(screen->getEquipmentShellDataArray())), c.bench);
        EXPECT_FALSE(undoEnabled());
        EXPECT_TRUE(redoEnabled());
    }
}

TEST_F(BodyMediatorTest, LeavingTheStageKeepsTheBenchAndReturningRebuildsIt) {
    auto cell = add(CELL, 500, 600);
    add(DRY_CELL, 900, 400);
    const double cellX = cell->x();
    screen->equipmentToolView->setY(0);
    screen->removeFromParent();
    EXPECT_EQ(shells(), 0);
    ASSERT_TRUE(mediator->equipmentShellDataArray);
    EXPECT_EQ(kindsOf(Value(mediator->equipmentShellDataArray)), "Battery DryBattery");

    under->addChild(screen);
    EXPECT_EQ(kindsOf(Value(screen->getEquipmentShellDataArray())), "Battery DryBattery");
    EXPECT_EQ(std::dynamic_pointer_cast<EquipmentShell>(bench().getChildAt(0))->x(), cellX);
    EXPECT_EQ(screen->equipmentToolView->y(), AppStr::HEADER_VIEW_HEIGHT);
    EXPECT_TRUE(undoEnabled());

    // Sign-out drops the kept bench by name; the screen then returns empty.
    screen->removeFromParent();
    const auto* kept = mediator->classInfo().findProperty("equipmentShellDataArray");
    ASSERT_TRUE(kept && kept->set);
    kept->set(*mediator, Value::null());
    under->addChild(screen);
    EXPECT_EQ(shells(), 0);
}

// Below the header the toolbox reaches the stage's bottom edge and no
// further: scrolled to its end, each list shows its last row and the names
// on it whole, at the start-up height, after a resize and in either language.
TEST_F(BodyMediatorTest, TheToolboxShowsItsLastRowWholeBelowTheHeaderAtEveryHeight) {
    using laboratory::view::equipment_tool::EquipmentToolNavigationAbstract;
    auto& toolbox = *screen->equipmentToolView;
    const auto stageRect = [](const scene::display::DisplayObject& object) {
        return object.getBounds(object.stage());
    };
    const auto lastRowInside = [&](EquipmentToolNavigationAbstract& list, const std::string& what) {
        list.setVerticalScrollPosition(list.maxVerticalScrollPosition());
        frames(2);
        platform::geom::Rectangle window;
        ASSERT_TRUE(toolbox.contentContainer->getClipRect(toolbox.stage(), window));
        const double top = std::max(window.y, stageRect(list).y);
        const double bottom = std::min({window.bottom(), stageRect(list).bottom(), double(AppStr::H)});
        ASSERT_GE(list.equipmentIconVector.size(), 2u) << what;
        for (size_t i = list.equipmentIconVector.size() - 2; i < list.equipmentIconVector.size(); ++i) {
            const auto& tile = *list.equipmentIconVector[i];
            for (const auto& part : {stageRect(tile), stageRect(*tile.nameTextField)}) {
                EXPECT_GE(part.y, top - 0.01) << what << " " << tile.nameTextField->text();
                EXPECT_LE(part.bottom(), bottom + 0.01) << what << " " << tile.nameTextField->text();
            }
        }
    };
    struct Case {
        const char* language;
        int H;
    };
    for (const Case& c : {Case{"zh_CN", 1536}, Case{"en_US", 1536}, Case{"zh_CN", 1280}, Case{"en_US", 1280},
                          Case{"en_US", 1800}}) {
        const std::string what = std::string(c.language) + " at H " + std::to_string(c.H);
        shell::Locale::TYPE = c.language;
        if (c.H != AppStr::H) {
            // A resize of the window, as the entry object passes it on.
            AppStr::H = c.H;
            driver->stage()->setStageHeight(c.H);
            driver->stage()->dispatchEvent(std::make_shared<scene::events::ResizeEvent>(
                scene::events::Event::RESIZE, 1024, 1024 * c.H / 2048));
        }
        toolbox.equipmentToolNavigationBasic->loginView();
        toolbox.equipmentToolNavigationSenior->loginView();
        frames(2);
        EXPECT_EQ(toolbox.y(), AppStr::HEADER_VIEW_HEIGHT) << what;
        EXPECT_NEAR(stageRect(toolbox).bottom(), c.H, 0.01) << what;
        ASSERT_TRUE(screen->clipRect());
        EXPECT_EQ(screen->clipRect()->height, c.H) << what;
        // The tool bar keeps its margin above the bottom edge.
        const auto undo = stageRect(*screen->settingToolView->undoButton);
        EXPECT_NEAR(undo.bottom(), c.H - 50, 0.01) << what;
        toolbox.showBasicNavi();
        wait(0.35);
        lastRowInside(*toolbox.equipmentToolNavigationBasic, what + " basic");
        toolbox.showSeniorNavi();
        wait(0.35);
        lastRowInside(*toolbox.equipmentToolNavigationSenior, what + " senior");
    }
    shell::Locale::TYPE = "zh_CN";
}

TEST_F(BodyMediatorTest, TheLogoSlidesTheBlackboardInOnlyForTrue) {
    struct Case {
        Value body;
        bool inView;
    };
    for (const Case& c : {Case{Value(true), true}, Case{Value(false), false}, Case{Value(true), true},
                          Case{Value::null(), false}, Case{Value(true), true}, Case{Value("yes"), false}}) {
        SCOPED_TRACE(c.body.toString());
        facade->sendNotification(AppStr::LOGO_BUTTON_TRIGGERED, c.body);
        wait(0.3);
        EXPECT_EQ(screen->circuitDiagramView->y(),
                  c.inView ? AppStr::HEADER_VIEW_HEIGHT + 30 : -screen->circuitDiagramView->height());
    }
}

} // namespace
