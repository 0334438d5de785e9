#include "laboratory/view/BodyView.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/BenchWalker.h"
#include "circuit/experimentalapparatus/EABase.h"
#include "circuit/experimentalapparatus/SolveHold.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/control/EquipmentToolViewDragDropControl.h"
#include "laboratory/view/CircuitDiagramView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/equipment/BenchContainer.h"
#include "laboratory/view/equipment/BenchPlacement.h"
#include "laboratory/view/equipment/ShellComponent.h"
#include "laboratory/view/equipment/StayingApparatus.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "model/data/UserData.h"
#include "model/utils/AnalyticsEvent.h"
#include "platform/Trace.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/lang/Verify.h"
#include "platform/media/Sound.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/UnderLevelContainer.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "shell/AppStr.h"
#include "shell/SoundStr.h"
#include "shell/base/BaseEquipment.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/Notifier.h"
#include "tween/FullTween.h"
#include "ui/core/IValidating.h"

#include <algorithm>
#include <limits>

namespace laboratory::view {

using equipment::EquipmentShell;
using equipment::EquipmentShellPtr;
using platform::lang::Value;

namespace {

using circuit::experimentalapparatus::BenchWalker;

bool isWire(const EquipmentShell& shell) {
    const circuit::experimentalapparatus::EABasePtr apparatus = shell.component();
    return apparatus && apparatus->isWrie();
}

// Validates every control inside `object`, parents first, as the next frame
// would: an apparatus's labels take their size only then, and a place
// reckoned before would leave the text of a rating where no one sees it.
void layOut(scene::display::DisplayObject& object) {
    ui::core::validateIfValidating(&object);
    if (auto* container = dynamic_cast<scene::display::DisplayObjectContainer*>(&object))
        for (int i = 0; i < container->numChildren(); ++i)
            layOut(*container->getChildAt(i));
}

// The shell on the bench that holds the touched object, if any.
EquipmentShellPtr shellHolding(const scene::display::DisplayObject& bench, scene::display::DisplayObject* o) {
    for (; o; o = o->parent())
        if (o->parent() == &bench) return std::dynamic_pointer_cast<EquipmentShell>(o->shared_from_this());
    return nullptr;
}

} // namespace

BodyView::BodyView(BenchOnly) : equipmentContainer(std::make_shared<equipment::BenchContainer>()) {
    addEquipmentShellSound = getSound(ADD_SOUND);
    addChild(equipmentContainer);
}

BodyView::BodyView() : BodyView(BenchOnly{}) {
    const int H = std::max(shell::AppStr::H, 1);
    // Invisible, yet a touch target: a touch on empty bench space has a target
    // on this screen, which the bench handler then leaves alone.
    mBackdrop = std::make_shared<scene::display::Quad>(shell::AppStr::WW, H, 0xFFFFFF);
    mBackdrop->setAlpha(0);
    addChildAt(mBackdrop, 0);

    circuitDiagramView = std::make_shared<CircuitDiagramView>();
    circuitDiagramView->setX(0);
    circuitDiagramView->setY(shell::AppStr::HEADER_VIEW_HEIGHT + 30);
    circuitDiagramView->fitGridLeftOf(TOOLBOX_X);
    addChild(circuitDiagramView);

    equipmentToolView = equipment_tool::EquipmentToolView::create();
    equipmentToolView->setY(0);
    equipmentToolView->setHeight(H);
    equipmentToolView->setX(TOOLBOX_X);
    addChild(equipmentToolView);
    equipmentToolView->addEventListener(control::EquipmentToolViewDragDropControl::SLIDING_IN,
                                        platform::lang::Function::bind(this, &BodyView::toolboxSlidingIn));

    settingToolView = std::make_shared<SettingToolView>();
    addChild(settingToolView);

    const platform::geom::Rectangle clip(0, 0, shell::AppStr::WW, H);
    setClipRect(&clip);

    // The layer hears every touch of the screen, also those on the toolbox,
    // the tool bar and the blackboard; the handler keeps to the bench's.
    if (auto layer = popups::view::ModalLayers::under())
        layer->addEventListener("touch", platform::lang::Function::bind(this, &BodyView::thisTouch));
    if (auto stage = shell::AppStr::sceneStage.lock())
        stage->addEventListener(scene::events::Event::RESIZE,
                                platform::lang::Function::bind(this, &BodyView::stageResized));
}

void BodyView::stageResized(const scene::events::EventPtr&) {
    fitStageHeight();
    keepAllInSight();
}

void BodyView::toolboxSlidingIn(const scene::events::EventPtr&) {
    keepAllInSight();
}

void BodyView::fitStageHeight() {
    if (!mBackdrop) return;
    const int H = std::max(shell::AppStr::H, 1);
    mBackdrop->setHeight(H);
    const platform::geom::Rectangle clip(0, 0, shell::AppStr::WW, H);
    setClipRect(&clip);
    equipmentToolView->fitStageHeight();
    settingToolView->fitStageHeight();
}

BodyView::~BodyView() = default;

platform::lang::ClassInfo& BodyView::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view::BodyView",
                                          &shell::base::BaseSprite::staticClassInfo());
    return info;
}

int BodyView::apparatusCount() const {
    return BenchWalker(*equipmentContainer).places();
}

circuit::experimentalapparatus::BASEElectricity* BodyView::apparatusAt(int topmostFirst) const {
    const BenchWalker bench(*equipmentContainer);
    return bench.electricalAt(bench.fromTop(topmostFirst));
}

platform::geom::Point BodyView::moveIntoReach(const platform::geom::Rectangle& r) const {
    return reachArea().shortestMove(r);
}

bool BodyView::holds(const circuit::experimentalapparatus::BASEElectricity& apparatus) const {
    return BenchWalker(*equipmentContainer).holds(apparatus);
}

EquipmentShellPtr BodyView::addEquipmentShell(const std::string& classType,
                                              std::optional<platform::geom::Point> footholdGlobalPoint,
                                              double dragDistance) {
    circuit::experimentalapparatus::EABasePtr apparatus =
        circuit::experimentalapparatus::EABase::create(classType);
    if (!apparatus) return nullptr;
    auto shell = std::make_shared<EquipmentShell>();
    shell->setName("component");
    apparatus->setContainer(equipmentContainer);
    shell->setComponent(apparatus);
    apparatus->setRealer(shell);
    if (auto* e = dynamic_cast<circuit::experimentalapparatus::BASEElectricity*>(apparatus.get())) {
        e->volume = shell::AppStr::VOLUME;
        e->setSolver(mSolver);
        // The apparatus keep the bench weakly: the screen is always owned.
        auto self = std::dynamic_pointer_cast<BodyView>(weak_from_this().lock());
        VERIFY(self);
        e->setBench(self);
    }
    if (dragDistance == -1) {
        if (auto preferred = equipment::ShellComponent::footholdGlobalPoint(*apparatus))
            footholdGlobalPoint = preferred;
    }
    shell->addChild(apparatus);
    equipmentContainer->addChild(shell);
    // Centred and brought into reach by its size as it will be drawn.
    layOut(*shell);
    // A new apparatus comes in under the wires, as a raised one stays.
    if (!isWire(*shell)) upToTop(*shell);
    bool merged = false;
    if (footholdGlobalPoint) {
        const platform::geom::Point at = equipmentContainer->globalToLocal(*footholdGlobalPoint);
        shell->setX(at.x - shell->width() / 2);
        shell->setY(at.y - shell->height() / 2);
        if (shell::AppStr::VOLUME == 1 && addEquipmentShellSound) addEquipmentShellSound->play(0, 0);
        // A tap's apparatus goes into nothing: only a drop aims at a holder.
        const bool dropped = dragDistance != -1;
        if (isWire(*shell))
            placeNewWire(*shell);
        else if (dropped && mergeDropped(*shell))
            merged = true;
        else
            placeClear(*shell);
    }
    auto body = platform::lang::Object::make();
    body->set("command", Value(model::utils::AnalyticsEvent::DRAG_ELEC));
    platform::lang::ObjectPtr record = model::data::UserData::getXmlDataFromClassType(classType);
    body->set("label", record ? record->get("name") : Value());
    shell::mvc::Facade::getInstance()->sendNotification(shell::AppStr::SEND_ANALYTICS, Value(body));
    return merged ? nullptr : shell;
}

void BodyView::updateEquipmentContainer(const Value& equipmentShellDataArray, OwnMotion ownMotion) {
    platform::trace("updateLaboratoryDiyView");
    platform::trace("ary:" + equipmentShellDataArray.toString());
    // Every apparatus removed or restored asks for a recompute; the bench is
    // solved once, as a whole, when it is complete.
    const circuit::experimentalapparatus::SolveHold solveOnce(mSolver);
    const equipment::StayingApparatus staying =
        ownMotion == OwnMotion::runsOn
            ? equipment::StayingApparatus(*equipmentContainer, equipmentShellDataArray)
            : equipment::StayingApparatus();
    equipmentRemoveChildren();
    if (!equipmentShellDataArray.isArray()) return;
    const auto& items = equipmentShellDataArray.asArray();
    std::vector<Value> wires;
    auto build = [this, &staying](const Value& item) {
        const std::string classType = item.get("classType").toString();
        EquipmentShellPtr shell = addEquipmentShell(classType);
        // A damaged file or a class that is gone: that apparatus is lost, the rest of the bench is not.
        if (!shell) {
            platform::trace("updateLaboratoryDiyView: no apparatus kind " + classType);
            return;
        }
        shell->setData(item);
        if (const auto apparatus = shell->component()) staying.handOn(item, *apparatus);
    };
    for (uint32_t i = 0; i < items->length(); ++i) {
        const Value item = items->get(i);
        if (!item.isObject()) continue;
        if (circuit::experimentalapparatus::electricity::ElecWire::isWireClass(
                item.get("classType").toString()))
            wires.push_back(item);
        else
            build(item);
    }
    for (const Value& item : wires)
        build(item);
    // Laid out for another window, or under a blackboard slid away then.
    keepAllInSight();
}

platform::lang::ArrayPtr BodyView::getEquipmentShellArray() const {
    auto list = platform::lang::Array::make();
    const BenchWalker bench(*equipmentContainer);
    const int count = bench.places();
    for (int place = 0; place < count; ++place)
        if (auto shell = bench.shellAs<EquipmentShell>(place)) list->push(Value(shell));
    return list;
}

platform::lang::ArrayPtr BodyView::getEquipmentShellDataArray() const {
    auto list = platform::lang::Array::make();
    const BenchWalker bench(*equipmentContainer);
    const int count = bench.places();
    for (int place = 0; place < count; ++place)
        if (auto shell = bench.shellAs<EquipmentShell>(place)) {
            platform::lang::ObjectPtr item = shell->getData();
            list->push(item ? Value(item) : Value::null());
        }
    return list;
}

bool BodyView::deleteEquipment(const scene::display::DisplayObjectPtr& equ) {
    if (!equ) return false;
    auto shell = std::dynamic_pointer_cast<EquipmentShell>(equ);
    if (!shell && equ->parent())
        shell = std::dynamic_pointer_cast<EquipmentShell>(equ->parent()->shared_from_this());
    if (!shell || !shell->parent()) return false;
    shell->removeFromParent();
    shell->dispose();
    if (auto sound = getSound(shell::SoundStr::DELETE_SOUND)) sound->play(0, 0);
    return true;
}

void BodyView::equipmentRemoveChildren() {
    while (equipmentContainer->numChildren() > 0)
        equipmentContainer->removeChildAt(0, true);
}

void BodyView::hideCircuitDiagramView(bool boo) {
    if (!circuitDiagramView) return;
    const double y = boo ? shell::AppStr::HEADER_VIEW_HEIGHT + 30 : -circuitDiagramView->height();
    tween::FullTween::to(Value(circuitDiagramView), BLACKBOARD_SLIDE_SECONDS,
                         Value(platform::lang::Object::make({{"y", Value(y)}})));
    mBoardShown = boo;
    // What was put where the board comes back steps out of its way.
    if (boo) keepAllInSight();
}

void BodyView::thisTouch(const scene::events::EventPtr& e) {
    auto* event = dynamic_cast<scene::events::TouchEvent*>(e.get());
    if (!event) return;
    scene::events::TouchPtr touch = event->getTouch(equipmentContainer.get());
    if (!touch) return;
    const std::string& phase = touch->phase();
    if (phase == scene::events::TouchPhase::BEGAN) {
        // A touch beginning on the bench covers the blackboard's grid.
        if (circuitDiagramView) circuitDiagramView->touch(Value(e));
        isDragEquipmentShell = false;
        mHeld = shellHolding(*equipmentContainer, touch->target().get());
        EquipmentShellPtr picked = getMouseUpper(platform::geom::Point(touch->globalX(), touch->globalY()));
        if (picked && isWire(*picked)) picked.reset();
        currentSelectEquipmentShell = picked;
        dragOffX = touch->globalX();
        dragOffY = touch->globalY();
    } else if (phase == scene::events::TouchPhase::MOVED) {
        EquipmentShellPtr shell = currentSelectEquipmentShell.lock();
        if (shell) dragStep(*shell, *touch);
    } else if (phase == scene::events::TouchPhase::ENDED) {
        EquipmentShellPtr shell = currentSelectEquipmentShell.lock();
        const EquipmentShellPtr moved = isDragEquipmentShell ? shell : nullptr;
        if (shell && isDragEquipmentShell) mergeDropped(*shell);
        isDragEquipmentShell = false;
        // Let go: what the finger held, an apparatus or a wire's end, comes to
        // rest in reach, before the bench is recorded.
        if (EquipmentShellPtr held = mHeld.lock()) {
            mHeld.reset();
            if (held != moved) keepInSight(*held);
        }
        // Put down where the finger left it, it takes its place among the others.
        if (moved) placeClear(*moved);
        shell::mvc::Notifier().sendNotification(shell::AppStr::UNDO_RESTORE_COMMAND,
                                                Value(getEquipmentShellDataArray()),
                                                std::string(shell::AppStr::SAVE_RESTORE_UNDO));
    }
}

void BodyView::dragStep(EquipmentShell& shell, const scene::events::Touch& touch) {
    circuit::experimentalapparatus::EABasePtr apparatus = shell.component();
    if (!apparatus || apparatus->refusesBenchDrag()) {
        currentSelectEquipmentShell.reset();
        return;
    }
    shell.setX(shell.x() + touch.globalX() - dragOffX);
    shell.setY(shell.y() + touch.globalY() - dragOffY);
    dragOffX = touch.globalX();
    dragOffY = touch.globalY();
    const double W = shell::AppStr::WW;
    const double H = shell::AppStr::H;
    if (auto rect = equipment::ShellComponent::dragrect(*apparatus)) {
        rect->x += shell.x();
        rect->y += shell.y();
        if (rect->x <= 0)
            shell.setX(shell.x() - rect->x);
        else if (rect->x >= W - rect->width)
            shell.setX(shell.x() + W - rect->width - rect->x);
        if (rect->y <= 0)
            shell.setY(shell.y() - rect->y);
        else if (rect->y >= H - rect->height)
            shell.setY(shell.y() + H - rect->height - rect->y);
    } else {
        const double w = apparatus->width();
        const double h = apparatus->height();
        if (shell.x() <= 0)
            shell.setX(0);
        else if (shell.x() >= W - w)
            shell.setX(W - w);
        if (shell.y() <= 0)
            shell.setY(0);
        else if (shell.y() >= H - h)
            shell.setY(H - h);
    }
    isDragEquipmentShell = true;
    shell.updateWireXY(touch.globalX() - touch.previousGlobalX(), touch.globalY() - touch.previousGlobalY());
}

equipment::ReachArea BodyView::reachArea() const {
    using platform::geom::Rectangle;
    const double header = shell::AppStr::HEADER_VIEW_HEIGHT;
    // Before the window first gave its size there is no bottom edge to keep to.
    const double bottom = shell::AppStr::H > header ? shell::AppStr::H : std::numeric_limits<double>::max();
    equipment::ReachArea area(Rectangle(0, header, shell::AppStr::WW, bottom - header));
    const auto* bench = equipmentContainer.get();
    // Each part where it comes to rest, not where a slide has taken it so far.
    // Where nothing is clear of all, the blackboard is let go of first, then
    // the toolbox: the student can slide either away.
    if (settingToolView) area.keepClearOf(settingToolView->buttonRowBounds(bench));
    if (equipmentToolView && equipmentToolView->parent() == this) {
        using control::EquipmentToolViewDragDropControl;
        const bool in = equipmentToolView->equipmentToolViewDragDropControl->toolScrollContainerIsShow;
        // Its background spans it whole; slid out, only its hide button stays
        // on the screen.
        Rectangle part = equipmentToolView->hideButton->getBounds(bench);
        const auto background = equipmentToolView->getChildByName(equipment_tool::EquipmentToolView::BG_NAME);
        if (in && background) part = part.unionWith(background->getBounds(bench));
        part.offset(
            (in ? EquipmentToolViewDragDropControl::SHOWN_X : EquipmentToolViewDragDropControl::HIDDEN_X) -
                equipmentToolView->x(),
            0);
        area.keepClearOf(part);
    }
    if (mBoardShown && circuitDiagramView && circuitDiagramView->currentCircuitDiagramBg &&
        circuitDiagramView->parent() == this) {
        Rectangle board = circuitDiagramView->currentCircuitDiagramBg->getBounds(bench);
        board.offset(0, header + 30 - circuitDiagramView->y());
        area.keepClearOf(board);
    }
    return area;
}

bool BodyView::standsInReach(EquipmentShell& shell) {
    layOut(shell);
    return equipment::BenchPlacement(*equipmentContainer, reachArea()).standsInReach(shell);
}

void BodyView::placeClear(EquipmentShell& shell, const std::vector<EquipmentShell*>& pending) {
    if (shell.parent() != equipmentContainer.get() || isWire(shell)) return;
    layOut(shell);
    const platform::geom::Point move =
        equipment::BenchPlacement(*equipmentContainer, reachArea()).clearMove(shell, pending);
    if (move.x == 0 && move.y == 0) return;
    shell.setX(shell.x() + move.x);
    shell.setY(shell.y() + move.y);
    shell.updateWireXY(move.x, move.y);
}

bool BodyView::mergeDropped(EquipmentShell& shell) {
    auto* e = dynamic_cast<circuit::experimentalapparatus::BASEElectricity*>(shell.component().get());
    if (!e || !e->bindEquipment()) return false;
    // NOTE: the bench's own hold on the shell goes here; callers keep theirs.
    shell.removeFromParent();
    shell.dispose();
    return true;
}

void BodyView::placeNewWire(EquipmentShell& shell) {
    if (shell.parent() != equipmentContainer.get() || !isWire(shell)) return;
    const platform::geom::Point move =
        equipment::BenchPlacement(*equipmentContainer, reachArea()).newWireMove(shell);
    shell.setX(shell.x() + move.x);
    shell.setY(shell.y() + move.y);
    // Each end on its own, should the span between them lie under a part.
    keepInSight(shell);
}

void BodyView::keepInSight(EquipmentShell& shell) {
    if (shell.parent() != equipmentContainer.get()) return;
    auto* wire =
        dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire*>(shell.component().get());
    if (!wire) {
        if (!standsInReach(shell)) placeClear(shell);
        return;
    }
    // An end on a terminal goes where its apparatus goes.
    for (const auto& end : {wire->h1_mc, wire->h2_mc}) {
        const auto terminal = end->bindinger.lock();
        if (!terminal || terminal->friendPostersArr.empty()) wire->endIntoReach(*end);
    }
}

void BodyView::keepAllInSight() {
    const EquipmentShellPtr held = mHeld.lock();
    const BenchWalker bench(*equipmentContainer);
    // What stands in reach stays; what does not steps out of the way, each
    // clear of what stays and of those placed before it. The wire ends bound
    // to them go along, and only the free ends are left to place.
    std::vector<EquipmentShellPtr> away;
    for (int place = 0; place < bench.places(); ++place) {
        EquipmentShellPtr shell = bench.shellAs<EquipmentShell>(place);
        if (shell && shell != held && !isWire(*shell) && !standsInReach(*shell)) away.push_back(shell);
    }
    std::vector<EquipmentShell*> pending;
    for (const auto& shell : away)
        pending.push_back(shell.get());
    for (const auto& shell : away) {
        pending.erase(pending.begin());
        placeClear(*shell, pending);
    }
    for (int place = 0; place < bench.places(); ++place) {
        EquipmentShellPtr shell = bench.shellAs<EquipmentShell>(place);
        if (shell && shell != held && isWire(*shell)) keepInSight(*shell);
    }
}

EquipmentShellPtr BodyView::getMouseUpper(const platform::geom::Point& touchP) {
    const BenchWalker bench(*equipmentContainer);
    // A control drawn over the wires takes the touch before them.
    int controlPlace = -1;
    equipmentContainer->globalToLocal(touchP, mLocal);
    if (bench.raisedControlAt(mLocal, false, controlPlace))
        if (auto shell = bench.shellAs<EquipmentShell>(controlPlace)) return pickApparatus(shell);
    for (int place = bench.places() - 1; place >= 0; --place) {
        auto shell = bench.shellAs<EquipmentShell>(place);
        if (!shell) continue;
        shell->globalToLocal(touchP, mLocal);
        if (!shell->hitTest(mLocal, false)) continue;
        circuit::experimentalapparatus::EABasePtr apparatus = shell->component();
        auto* wire = dynamic_cast<circuit::experimentalapparatus::BASEElectricity*>(apparatus.get());
        if (wire && wire->isWrie()) {
            for (const char* end : {"h1_mc", "h2_mc"}) {
                auto member = wire->posterMember(end);
                if (!member.sprite) continue;
                member.sprite->globalToLocal(touchP, mLocal);
                if (member.sprite->hitTest(mLocal, false)) return shell;
            }
        }
        return pickApparatus(shell);
    }
    return nullptr;
}

EquipmentShellPtr BodyView::pickApparatus(const EquipmentShellPtr& shell) {
    circuit::experimentalapparatus::EABasePtr apparatus = shell->component();
    if (apparatus && equipment::ShellComponent::checkCannotDragFun(*apparatus)) return nullptr;
    const bool cantToTop = apparatus && equipment::ShellComponent::cantToTop(*apparatus);
    if (apparatus && apparatus->refusesBenchDrag()) {
        if (!cantToTop) upToTop(*shell);
        return nullptr;
    }
    if (cantToTop) return shell;
    upToTop(*shell);
    return shell;
}

// Wires lie over every apparatus, as a rebuilt bench lays them: an apparatus
// comes in front of the other apparatus, never over a wire. Raised over its
// own wires, it would hide their ends up to its edge and take the touches
// meant for them, and no wire could be unplugged from it.
void BodyView::upToTop(EquipmentShell& omc) {
    const int own = equipmentContainer->getChildIndex(&omc);
    int top = equipmentContainer->numChildren() - 1;
    if (!isWire(omc)) {
        const BenchWalker bench(*equipmentContainer);
        for (int place = 0; place < bench.places(); ++place) {
            const circuit::experimentalapparatus::EABasePtr apparatus = bench.apparatusAt(place);
            if (!apparatus || !apparatus->isWrie()) continue;
            // Just under the lowest wire, counted once the shell has left its place.
            top = place < own ? place : place - 1;
            break;
        }
    }
    equipmentContainer->setChildIndex(&omc, top);
}

} // namespace laboratory::view
