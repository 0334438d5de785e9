// The laboratory as a student meets it: the real start-up on the bundle, the
// window's own input path (mouse events pushed into SDL's queue) and its pixels.
#include "account/mediator/HeaderMediator.h"
#include "app/mediator/SceneRootMediator.h"
#include "app/support/AppSession.h"
#include "app/support/NodeVoltages.h"
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/DryBattery.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecVoltmeter.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/NeedleMeter.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/view/BodyView.h"
#include "laboratory/view/CircuitDiagramView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/equipment/EquipmentShell.h"
#include "laboratory/view/equipment_tool/EquipmentIcon.h"
#include "laboratory/view/equipment_tool/EquipmentToolNavigationBasic.h"
#include "laboratory/view/equipment_tool/EquipmentToolNavigationSenior.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "laboratory/view/property/PropertySet.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/text/TextField.h"
#include "popups/view/HeaderView.h"
#include "scene/display/Image.h"
#include "scene/text/TextField.h"
#include "shell/base/ZvLabel.h"
#include "shell/interfaces/IPropertySet.h"
#include "ui/controls/TextInput.h"
#include "ui/controls/ToggleButton.h"
#include "ui/controls/text/TextFieldTextEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

using laboratory::view::equipment::EquipmentShell;
using platform::geom::Point;
namespace electricity = circuit::experimentalapparatus::electricity;

namespace {

class LaboratoryWindow : public testing::Test, public apptest::AppSession {
  protected:
    void SetUp() override {
        ASSERT_TRUE(startToLaboratory());
        // The splash fades and the toolbox's lists lay themselves out.
        frames(40);
        auto screen = AppSession::mediator<app::SceneRootMediator>(app::SceneRootMediator::NAME);
        ASSERT_TRUE(screen && screen->bodyView && screen->headerMediator);
        body = screen->bodyView;
        header = screen->headerMediator->view();
        ASSERT_TRUE(header && body->equipmentToolView);
    }

    std::shared_ptr<laboratory::view::equipment_tool::EquipmentIcon> icon(const std::string& kind) const {
        for (const auto& i : body->equipmentToolView->equipmentToolNavigationBasic->equipmentIconVector)
            if (i->definitionName() == "experimentalApparatus.Electricity::" + kind) return i;
        return nullptr;
    }
    // The middle of an object's bounds on the stage.
    static Point middle(const scene::display::DisplayObject& object) {
        const auto r = object.getBounds(object.stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Scrolls the toolbox's list until the kind's tile is well inside the window.
    Point tileOf(const std::string& kind) {
        auto tile = icon(kind);
        EXPECT_TRUE(tile) << kind;
        if (!tile) return {};
        for (int i = 0; i < 6 && middle(*tile).y > shell::AppStr::H - 200; ++i) {
            drag({1800, 1300}, {1800, 900}, 20);
            frames(45);
        }
        return middle(*tile);
    }
    std::vector<std::shared_ptr<EquipmentShell>> shells() const {
        std::vector<std::shared_ptr<EquipmentShell>> all;
        if (auto array = body->getEquipmentShellArray())
            for (uint32_t i = 0; i < array->length(); ++i)
                all.push_back(array->get(i).asNative<EquipmentShell>());
        return all;
    }
    // Pulls the kind from the toolbox onto the bench at `to`: leftwards first,
    // as a pull out of the box begins; the new apparatus, or null.
    template <typename T> std::shared_ptr<T> pullOut(const std::string& kind, const Point& to) {
        const Point from = tileOf(kind);
        const auto before = shells();
        push(SDL_MOUSEBUTTONDOWN, from);
        for (int i = 1; i <= 3; ++i)
            push(SDL_MOUSEMOTION, {from.x - 30 * i, from.y});
        const Point start{from.x - 90, from.y};
        for (int i = 1; i <= 8; ++i)
            push(SDL_MOUSEMOTION, {start.x + (to.x - start.x) * i / 8, start.y + (to.y - start.y) * i / 8});
        push(SDL_MOUSEBUTTONUP, to);
        // The list settles before the next press.
        frames(30);
        // An apparatus comes in under the wires: the new shell is the one not there before.
        const auto all = shells();
        if (all.size() != before.size() + 1) return nullptr;
        for (const auto& shell : all)
            if (std::find(before.begin(), before.end(), shell) == before.end())
                return std::dynamic_pointer_cast<T>(shell->component());
        return nullptr;
    }
    // A point where the pointer meets the object itself (or a part of it), none of what lies over it.
    Point pointOn(const scene::display::DisplayObject& object) const {
        const auto b = object.getBounds(object.stage());
        for (double f = 0; f < 0.45; f += 0.05)
            for (const Point d : {Point(f, f), Point(-f, f), Point(f, -f), Point(-f, -f)}) {
                const Point p(b.x + b.width * (0.5 + d.x), b.y + b.height * (0.5 + d.y));
                auto* hit = object.stage()->hitTest(p, true);
                if (hit &&
                    (hit == &object ||
                     (dynamic_cast<const scene::display::DisplayObjectContainer*>(&object) &&
                      static_cast<const scene::display::DisplayObjectContainer&>(object).contains(hit))))
                    return p;
            }
        ADD_FAILURE() << "out of the pointer's reach";
        return middle(object);
    }
    // Drags a wire end from where it lies onto a terminal's post.
    void join(const scene::display::DisplayObject& end, const scene::display::DisplayObject& post) {
        drag(middle(end), middle(post), 4);
        frames(2);
    }

    std::shared_ptr<laboratory::view::BodyView> body;
    std::shared_ptr<popups::view::HeaderView> header;
};

double lampVolts(const electricity::ElecLamp& lamp) {
    return lamp.lightPoster0->bindinger.lock()->Un - lamp.lightPoster1->bindinger.lock()->Un;
}

} // namespace

TEST_F(LaboratoryWindow, ALampTappedInFromTheToolboxAndTappedOnTheBenchOpensItsPanelBesideIt) {
    tap(tileOf("ElecLamp"));
    frames(10);
    const auto all = shells();
    ASSERT_EQ(all.size(), 1u);
    auto lamp = std::dynamic_pointer_cast<electricity::ElecLamp>(all[0]->component());
    ASSERT_TRUE(lamp);
    EXPECT_FALSE(body->minSet) << "no panel before the tap";

    tap(middle(*lamp));
    frames(20);
    ASSERT_TRUE(body->minSet);
    auto panel = std::dynamic_pointer_cast<scene::display::DisplayObject>(body->minSet);
    ASSERT_TRUE(panel && panel->stage());
    // Beside the lamp: reaching over its middle, at most a pointer's length away.
    const auto lampBox = lamp->getBounds(lamp->stage());
    const auto panelBox = panel->getBounds(panel->stage());
    const double across = lampBox.x + lampBox.width / 2;
    EXPECT_TRUE(panelBox.x < across && across < panelBox.x + panelBox.width);
    const double gap =
        std::max(panelBox.y - (lampBox.y + lampBox.height), lampBox.y - (panelBox.y + panelBox.height));
    EXPECT_LT(gap, 40) << "above or below, next to it";
    EXPECT_TRUE(shot("laboratory-lamp-panel.png"));
}

// The rating typed in the panel's editor reads as typed, not as a hint: its
// digits are white, as the panel's captions, where the hint grey of the forms
// would say that nothing is there; and they stand whole inside the field's
// well, the first one clear of its left edge. Both while the field has the
// keyboard and after it gave it up.
TEST_F(LaboratoryWindow, DigitsTypedInThePanelsEditorAreWhiteAndWholeInsideTheField) {
    auto cell = pullOut<circuit::experimentalapparatus::BASEElectricity>("Battery", {900, 800});
    ASSERT_TRUE(cell);
    frames(10);
    tap(middle(*cell));
    frames(20);
    auto panel = std::dynamic_pointer_cast<laboratory::view::property::PropertySet>(body->minSet);
    ASSERT_TRUE(panel && panel->stage());
    tap(middle(*panel->editBtn));
    frames(45);
    auto& field = *panel->textInput1;
    tap(middle(field));
    frames(3);
    ASSERT_TRUE(field.hasFocus());
    field.setText("");
    frames(2);
    dynamic_cast<ui::controls::text::TextFieldTextEditor&>(*field.textEditor()).textField()->typeText("12.5");
    frames(3);
    ASSERT_EQ(field.text(), "12.5");

    // The hint grey of the forms' empty fields.
    constexpr uint32_t HINT_GREY = 0x999999;
    const auto channel = [](uint32_t c, int shift) { return static_cast<int>(c >> shift & 0xFF); };
    const auto distance = [&](uint32_t a, uint32_t b) {
        int d = 0;
        for (const int shift : {0, 8, 16})
            d = std::max(d, std::abs(channel(a, shift) - channel(b, shift)));
        return d;
    };
    const auto check = [&](const char* name, bool caret) {
        SCOPED_TRACE(name);
        const auto picture = shot(name);
        ASSERT_TRUE(picture);
        // The well inside its edge, in window pixels.
        const auto box = field.getBounds(field.stage());
        const Point from = pixel({box.x, box.y}), to = pixel({box.right(), box.bottom()});
        const int left = int(std::ceil(from.x)) + 3, right = int(std::floor(to.x)) - 3;
        const int top = int(std::ceil(from.y)) + 3, bottom = int(std::floor(to.y)) - 3;
        const uint32_t well = picture->getPixel32(right - 2, (top + bottom) / 2) & 0xFFFFFF;
        int inkLeft = right, inkRight = left, inkTop = bottom, inkBottom = top, brightest = 0;
        uint32_t brightestColour = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const uint32_t c = picture->getPixel32(x, y) & 0xFFFFFF;
                if (distance(c, well) < 60) continue;
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
                const int low = std::min({channel(c, 0), channel(c, 8), channel(c, 16)});
                if (low > brightest) brightest = low, brightestColour = c;
            }
        }
        ASSERT_LT(inkLeft, inkRight) << "the digits are drawn";
        EXPECT_GE(brightest, 0xE0) << std::hex << brightestColour << " is not the captions' white";
        EXPECT_GT(distance(brightestColour, HINT_GREY), 64) << std::hex << brightestColour;
        // A column and a row of well around the digits: none is cut by an edge.
        EXPECT_GT(inkLeft, left) << "the first digit reaches the field's left edge";
        EXPECT_LT(inkRight, right);
        // The caret runs the line's whole height; without it the digits stand clear.
        if (caret) return;
        EXPECT_GT(inkTop, top);
        EXPECT_LT(inkBottom, bottom);
    };
    check("laboratory-editor-typing.png", true);
    // A tap on the bubble beside the field takes the keyboard from it.
    tap(panel->localToGlobal({200, 30}));
    frames(3);
    ASSERT_FALSE(field.hasFocus());
    ASSERT_TRUE(panel->stage());
    check("laboratory-editor-typed.png", false);
}

// The supply's knob answers a drag wherever it is drawn, near its hub or out
// on its rim, and the supply stays where it stands.
TEST_F(LaboratoryWindow, TheSupplysKnobTurnsFromAnywhereOnIt) {
    auto supply = pullOut<electricity::ElecPowerStudent>("ElecPowerStudent", {900, 800});
    ASSERT_TRUE(supply);
    frames(10);
    auto shell = supply->realer();
    for (const double radius : {8.0, 30.0, 45.0, 52.0}) {
        SCOPED_TRACE(radius);
        const Point hub = supply->localToGlobal(Point(supply->ros->x(), supply->ros->y()));
        const double before = supply->ros->rotation();
        const double x = shell->x(), y = shell->y();
        auto at = [&](double degrees) {
            const double a = degrees * std::numbers::pi / 180;
            return Point(hub.x - radius * std::cos(a), hub.y - radius * std::sin(a));
        };
        // The pointer comes over the knob before it is pressed.
        push(SDL_MOUSEMOTION, {hub.x - 200, hub.y + 150});
        push(SDL_MOUSEMOTION, at(0));
        frames(2);
        push(SDL_MOUSEBUTTONDOWN, at(0));
        for (int d = 10; d <= 60; d += 10)
            push(SDL_MOUSEMOTION, at(d));
        push(SDL_MOUSEBUTTONUP, at(60));
        frames(2);
        EXPECT_EQ(shell->x(), x);
        EXPECT_EQ(shell->y(), y);
        EXPECT_GT(supply->ros->rotation(), before + 0.5) << "turned clockwise";
        supply->ros->setRotation(supply->lowLimit);
    }
}

TEST_F(LaboratoryWindow, TheSoundToggleSilencesEveryApparatusAndTheLogoSlidesTheBlackboard) {
    for (const char* kind : {"DryBattery", "ElecLamp", "ElecSinglePloeSingleThrowSwitch"}) {
        tap(tileOf(kind));
        frames(10);
    }
    const auto all = shells();
    ASSERT_EQ(all.size(), 3u);
    auto volumes = [&] {
        std::vector<double> v;
        for (const auto& s : all)
            v.push_back(
                std::dynamic_pointer_cast<circuit::experimentalapparatus::BASEElectricity>(s->component())
                    ->volume);
        return v;
    };
    EXPECT_EQ(volumes(), std::vector<double>(3, 1.0));
    tap(middle(*header->muteToggleButton()));
    frames(2);
    EXPECT_EQ(volumes(), std::vector<double>(3, 0.0)) << "silenced";
    tap(middle(*header->muteToggleButton()));
    frames(2);
    EXPECT_EQ(volumes(), std::vector<double>(3, 1.0)) << "sounding again";

    // The logo: the blackboard below the header, then up out of view, then back.
    const auto& board = body->circuitDiagramView;
    ASSERT_TRUE(board);
    const double shown = shell::AppStr::HEADER_VIEW_HEIGHT + 30, hidden = -board->height();
    const double first = board->y();
    tap(middle(*header->logoButton()));
    frames(30);
    const double second = board->y();
    EXPECT_TRUE((first == shown && second == hidden) || (first == hidden && second == shown))
        << first << " then " << second;
    tap(middle(*header->logoButton()));
    frames(30);
    EXPECT_EQ(board->y(), first);
}

TEST_F(LaboratoryWindow, TheStudentsRoadACellASwitchALampAndAVoltmeterWiredAndTheSwitchClosed) {
    auto cell = pullOut<electricity::DryBattery>("DryBattery", {300, 700});
    auto knife =
        pullOut<electricity::ElecSinglePloeSingleThrowSwitch>("ElecSinglePloeSingleThrowSwitch", {650, 420});
    auto lamp = pullOut<electricity::ElecLamp>("ElecLamp", {1100, 420});
    auto meter = pullOut<electricity::ElecVoltmeter>("ElecVoltmeter", {1100, 900});
    ASSERT_TRUE(cell && knife && lamp && meter) << !!cell << !!knife << !!lamp << !!meter;
    std::array<std::shared_ptr<electricity::ElecWire>, 5> wires;
    for (size_t i = 0; i < wires.size(); ++i) {
        wires[i] = pullOut<electricity::ElecWire>("ElecWire", {250 + 240 * static_cast<double>(i), 1200});
        ASSERT_TRUE(wires[i]) << i;
    }
    join(*wires[0]->h1_mc, *cell->bposter0);
    join(*wires[0]->h2_mc, *knife->bposter0);
    join(*wires[1]->h1_mc, *knife->bposter1);
    join(*wires[1]->h2_mc, *lamp->lightPoster0);
    join(*wires[2]->h1_mc, *lamp->lightPoster1);
    join(*wires[2]->h2_mc, *cell->bposter1);
    join(*wires[3]->h1_mc, *meter->bposter0);
    join(*wires[3]->h2_mc, *lamp->lightPoster0);
    join(*wires[4]->h1_mc, *meter->bposter1);
    join(*wires[4]->h2_mc, *lamp->lightPoster1);
    for (const auto& w : wires) {
        EXPECT_FALSE(w->h1_mc->bindinger.lock()->friendPostersArr.empty());
        EXPECT_FALSE(w->h2_mc->bindinger.lock()->friendPostersArr.empty());
    }
    frames(30);
    EXPECT_TRUE(knife->isBreak) << "a new switch stands open";
    EXPECT_EQ(lamp->lamp->currentFrame(), 0);

    tap(knife->ganMc->localToGlobal(Point(207, 15)));
    frames(40);
    ASSERT_FALSE(knife->isBreak);

    // Nodes: cell +, switch in, switch out, lamp in, lamp out, cell - (the reference).
    auto ohms = [](const electricity::ElecWire& w) { return w.Resistance; };
    const auto v = apptest::nodeVoltages<6>({{0, 5, cell->Resistance, cell->Power},
                                             {0, 1, ohms(*wires[0]), 0},
                                             {1, 2, knife->Resistance, 0},
                                             {2, 3, ohms(*wires[1]), 0},
                                             {3, 4, lamp->myR, 0},
                                             {4, 5, ohms(*wires[2]), 0},
                                             {3, 4, ohms(*wires[3]) + 1e6 + ohms(*wires[4]), 0}});
    const double volts = v[3] - v[4];
    EXPECT_NEAR(lampVolts(*lamp), volts, 1e-6);
    const int frame = static_cast<int>(lamp->lamp->numFrames() * std::fabs(volts) / lamp->myU / 1.2 - 1);
    ASSERT_GT(frame, 0) << "lit";
    EXPECT_EQ(lamp->lamp->currentFrame(), frame);
    // The meter's branch drops nothing across its wires worth a thousandth of a volt.
    const double read = electricity::NeedleMeter::atThreeDecimals(volts);
    EXPECT_EQ(*meter->title->text(), electricity::NeedleMeter::reading(read, "V"));
    EXPECT_NEAR(meter->line->rotation(), meter->maxAngle * read / meter->powerV + meter->qsR, 1e-9);

    EXPECT_TRUE(shot("laboratory-students-road.png"));
}

// The toolbox below the header ends at the window's bottom edge: each list
// dragged to its end shows its last row with the names whole, also after the
// window is resized, and its hide tab keeps its place through a slide out and in.
TEST_F(LaboratoryWindow, EachListDraggedToItsEndShowsItsLastRowWholeAlsoAfterAResize) {
    auto& toolbox = *body->equipmentToolView;
    const auto endRowInWindow = [&](laboratory::view::equipment_tool::EquipmentToolNavigationAbstract& list,
                                    const std::string& what) {
        for (int i = 0; i < 12 && list.verticalScrollPosition() < list.maxVerticalScrollPosition(); ++i) {
            drag({1800, shell::AppStr::H - 150.0}, {1800, 400}, 10);
            frames(60);
        }
        EXPECT_EQ(list.verticalScrollPosition(), list.maxVerticalScrollPosition()) << what;
        const auto& tiles = list.equipmentIconVector;
        ASSERT_GE(tiles.size(), 2u);
        for (size_t i = tiles.size() - 2; i < tiles.size(); ++i)
            for (const auto& part : {tiles[i]->getBounds(tiles[i]->stage()),
                                     tiles[i]->nameTextField->getBounds(tiles[i]->stage())})
                EXPECT_LE(part.bottom(), shell::AppStr::H + 0.01) << what << " " << i;
    };
    const auto bothLists = [&](const std::string& when) {
        const auto box = toolbox.getBounds(toolbox.stage());
        EXPECT_NEAR(box.bottom(), shell::AppStr::H, 0.01) << when;
        endRowInWindow(*toolbox.equipmentToolNavigationBasic, when + ", basic list");
        toolbox.showSeniorNavi();
        frames(30);
        endRowInWindow(*toolbox.equipmentToolNavigationSenior, when + ", senior list");
        toolbox.showBasicNavi();
        frames(30);
    };
    bothLists("at start");
    EXPECT_TRUE(shot("laboratory-toolbox-end.png"));

    const double hideTabY = toolbox.hideButton->y();
    toolbox.toggleHideButton();
    frames(40);
    toolbox.toggleHideButton();
    frames(40);
    EXPECT_EQ(toolbox.hideButton->y(), hideTabY);

    SDL_SetWindowSize(runtime->window()->sdlWindow(), 1280, 800);
    frames(5);
    ASSERT_EQ(shell::AppStr::H, 1280);
    // NOTE: no picture here: the off-screen window keeps its first drawable size.
    bothLists("after a resize to 1280 x 800");
}

// A wire end clipped to an apparatus comes off it by the pointer after every
// kind of touch of the apparatus (its panel and an option chosen there, the
// supply's knob and power button, a move, an undo and a redo), and the
// apparatus stays where it stands.
TEST_F(LaboratoryWindow, AWireEndComesOffItsApparatusAfterEveryKindOfTouchOfIt) {
    auto supply = pullOut<electricity::ElecPowerStudent>("ElecPowerStudent", {900, 800});
    auto resistor = pullOut<circuit::experimentalapparatus::BASEElectricity>("ElecResistance", {500, 450});
    auto wire = pullOut<electricity::ElecWire>("ElecWire", {500, 1250});
    ASSERT_TRUE(supply && resistor && wire);
    join(*wire->h1_mc, *supply->bposter0);
    join(*wire->h2_mc, *resistor->posterMember("bposter1").sprite);
    ASSERT_TRUE(wire->h1_mc->bound() && wire->h2_mc->bound());
    // A point of the apparatus's case, on none of its controls.
    auto onCase = [&](const scene::display::DisplayObjectContainer& apparatus) {
        const auto b = apparatus.getBounds(apparatus.stage());
        for (double fy = 0.9; fy > 0.3; fy -= 0.05)
            for (double fx = 0.3; fx < 0.7; fx += 0.05) {
                const Point p(b.x + b.width * fx, b.y + b.height * fy);
                auto* hit = apparatus.stage()->hitTest(p, true);
                if (hit && apparatus.contains(hit) && hit != supply->ros.get() &&
                    hit->name().find("button") == std::string::npos &&
                    hit->name().find("oster") == std::string::npos)
                    return p;
            }
        ADD_FAILURE() << "no point of the case";
        return middle(apparatus);
    };
    struct Step {
        const char* name;
        std::function<void()> touch;
    };
    const Step steps[] = {
        {"the resistor's panel, an option chosen there",
         [&] {
             tap(onCase(*resistor));
             frames(20);
             auto panel = std::dynamic_pointer_cast<laboratory::view::property::PropertySet>(body->minSet);
             ASSERT_TRUE(panel && panel->stage());
             const std::string before = resistor->getData()->get("numIndex").toString();
             tap(middle(*panel->rightBtn));
             frames(20);
             EXPECT_NE(resistor->getData()->get("numIndex").toString(), before);
             tap({700, 1300}); // the empty bench closes it
             frames(20);
         }},
        {"the supply's panel",
         [&] {
             tap(onCase(*supply));
             frames(20);
             ASSERT_TRUE(body->minSet);
             tap({700, 1300});
             frames(20);
         }},
        {"the supply's knob",
         [&] {
             const Point hub = supply->localToGlobal(Point(supply->ros->x(), supply->ros->y()));
             drag({hub.x - 40, hub.y}, {hub.x, hub.y - 40}, 6);
         }},
        {"the supply's power button",
         [&] { tap(supply->localToGlobal(Point(supply->powobM->x() + 46, supply->powobM->y() + 32))); }},
        {"a move of each",
         [&] {
             for (const scene::display::DisplayObjectContainer* a :
                  {static_cast<scene::display::DisplayObjectContainer*>(supply.get()),
                   static_cast<scene::display::DisplayObjectContainer*>(resistor.get())}) {
                 const Point p = onCase(*a);
                 drag(p, {p.x + 120, p.y + 80});
             }
         }},
        {"an undo and a redo",
         [&] {
             tap(middle(*body->settingToolView->undoButton));
             frames(10);
             tap(middle(*body->settingToolView->restoreButton));
             frames(10);
             // The bench is built anew.
             for (const auto& shell : shells()) {
                 const auto component = shell->component();
                 if (auto s = std::dynamic_pointer_cast<electricity::ElecPowerStudent>(component))
                     supply = s;
                 else if (auto w = std::dynamic_pointer_cast<electricity::ElecWire>(component))
                     wire = w;
                 else if (auto r = std::dynamic_pointer_cast<circuit::experimentalapparatus::BASEElectricity>(
                              component))
                     resistor = r;
             }
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.touch();
        frames(4);
        for (const bool first : {true, false}) {
            SCOPED_TRACE(first ? "on the supply" : "on the resistor");
            auto& end = first ? *wire->h1_mc : *wire->h2_mc;
            auto shell = (first ? static_cast<scene::display::DisplayObject&>(*supply)
                                : static_cast<scene::display::DisplayObject&>(*resistor))
                             .parent();
            ASSERT_TRUE(end.bound());
            const double x = shell->x(), y = shell->y();
            const Point from = pointOn(end);
            const Point to(first ? 400 : 1300, 1100);
            push(SDL_MOUSEBUTTONDOWN, from);
            EXPECT_FALSE(end.bound()) << "the press takes the end off its post";
            for (int i = 1; i <= 4; ++i) {
                const Point p(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
                push(SDL_MOUSEMOTION, p);
                const Point at = wire->localToGlobal(Point(end.x(), end.y()));
                EXPECT_NEAR(at.x, p.x, 3) << "the end follows the pointer";
                EXPECT_NEAR(at.y, p.y, 3);
            }
            push(SDL_MOUSEBUTTONUP, to);
            frames(2);
            EXPECT_FALSE(end.bound());
            EXPECT_EQ(shell->x(), x) << "the apparatus stays where it stands";
            EXPECT_EQ(shell->y(), y);
            join(end, first ? *supply->bposter0 : *resistor->posterMember("bposter1").sprite);
            ASSERT_TRUE(end.bound());
        }
    }
}
