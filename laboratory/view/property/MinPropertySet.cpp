/*
 * Builds a bubble with two captions and turns touches on it into the deletion or repair of one
 * apparatus. Setting the apparatus shows or hides repair by its damage flag; shortly after the
 * panel reaches the stage, a delayed check corrects that by the burnt-out marker. While on stage
 * the panel also listens to the stage itself, to close on outside touches. Leaving the stage drops
 * the apparatus, so it must be set again for the next showing.
 */
#include "laboratory/view/property/MinPropertySet.h"

#include "laboratory/view/property/BubblePointer.h"
#include "laboratory/view/property/BurntRepair.h"
#include "laboratory/view/property/CaptionRow.h"
#include "laboratory/view/property/TouchBeganOutside.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/media/Sound.h"
#include "platform/utils/Timing.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "shell/AppStr.h"
#include "shell/SoundStr.h"
#include "shell/mvc/Facade.h"

namespace laboratory::view::property {

using equipment::EquipmentShell;
using platform::lang::Function;
using platform::lang::Value;

MinPropertySet::MinPropertySet() {
    bg = getImage("textureAtlas1", "toolset_pop_small_body");
    // The pivot lies about at the pointer's tip: the pointer's picture starts at 106 - 3 = 103 and
    // its tip is 31 further down, at 134. So the panel's x and y name the spot it points at.
    setPivotX(135);
    setPivotY(135);
    addChild(bg);
    pointer = std::make_unique<BubblePointer>(getImage("textureAtlas1", "tool_set_pop_pointer"), bg->width(),
                                              bg->height(), BUBBLE_EDGE_Y);
    addChild(pointer->image);
    delBtn = std::make_shared<shell::base::ZvLabel>();
    delBtn->setText(getLocaleString("delete"));
    delBtn->setColor(0xFF0000);
    delBtn->setSize(40);
    delBtn->setY(50);
    delBtn->setIsQuickHitAreaEnabled(true);
    addChild(delBtn);
    repairBtn = std::make_shared<shell::base::ZvLabel>();
    repairBtn->setText(getLocaleString("repair"));
    repairBtn->setSize(40);
    repairBtn->setY(50);
    repairBtn->setIsQuickHitAreaEnabled(true);
    repairBtn->setVisible(false);
    addChild(repairBtn);
    layoutCaptions();
    // Laid out again as each label reports its creation. The callback holds a bare `this`, and the
    // labels are shared and may outlive the panel, hence the check of `life`.
    for (const auto& label : {delBtn, repairBtn})
        label->addEventListener("creationComplete",
                                Function::make(0, [this, life = std::weak_ptr<void>(lifeToken())](auto) {
                                    if (!life.expired()) layoutCaptions();
                                    return Value();
                                }));
    // The captions lie beside bg in the panel, not inside it, so each gets a listener of its own.
    delBtn->addEventListener("touch", Function::bind(this, &MinPropertySet::delClick));
    bg->addEventListener("touch", Function::bind(this, &MinPropertySet::bgClick));
    repairBtn->addEventListener("touch", Function::bind(this, &MinPropertySet::repairClick));
    repairSound = getSound(shell::SoundStr::XIU_FU);
    addEventListener("addedToStage", Function::bind(this, &MinPropertySet::addToStageHandler));
}

MinPropertySet::~MinPropertySet() {
    // The pending callback points into this object, at mMarkerTimer.
    if (mMarkerTimer) platform::utils::clearTimeout(mMarkerTimer);
}

void MinPropertySet::layoutCaptions() {
    // A lone caption stands in the middle; captions added beside it share the
    // line without overlapping.
    CaptionRow::layout({delBtn, repairBtn}, CAPTION_MARGIN, bg->width() - CAPTION_MARGIN, 40, 24);
}

platform::lang::ClassInfo& MinPropertySet::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.view.property::MinPropertySet",
                                          &shell::base::BaseSprite::staticClassInfo());
    return info;
}

void MinPropertySet::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<MinPropertySet>(); });
}

void MinPropertySet::setCurrentEquipmentShell(const Value& shell) {
    _currentTarget = shell.asNative<EquipmentShell>();
    auto target = _currentTarget.lock();
    // Without a target repair is hidden and delete stands alone in the middle.
    showRepair(target && target->isDamage());
}

void MinPropertySet::showRepair(bool shown) {
    repairBtn->setVisible(shown);
    layoutCaptions();
}

// An apparatus that has lost its child counts as none, and a deletion then sends null.
Value MinPropertySet::currentEquipmentShell() const {
    auto shell = _currentTarget.lock();
    return shell && shell->child() ? Value(shell) : Value::null();
}

double MinPropertySet::bgW() {
    return bg->width();
}

double MinPropertySet::bgH() {
    return bg->height();
}

// A scale of -1 draws the body upwards from its y, so y moves to the full height to keep it in
// place. The captions go down by 20, away from the pointer, which is now at the top.
void MinPropertySet::direction(bool boo) {
    bg->setScaleY(boo ? 1 : -1);
    bg->setY(boo ? 0 : bg->height());
    delBtn->setY(boo ? 50 : 70);
    repairBtn->setY(delBtn->y());
    pointer->direction(boo);
}

void MinPropertySet::pointAt(double x) {
    pointer->pointAt(x);
}

void MinPropertySet::delClick(const scene::events::EventPtr& e) {
    auto* event = dynamic_cast<scene::events::TouchEvent*>(e.get());
    if (!event || !event->getTouch(this, scene::events::TouchPhase::ENDED)) return;
    if (shell::AppStr::VOLUME == 1)
        if (auto sound = getSound(shell::SoundStr::DELETE_SOUND)) sound->play(0, 0);
    // Sent before the target is dropped, because the message reads it through
    // currentEquipmentShell.
    shell::mvc::Facade::getInstance()->sendNotification(shell::AppStr::DEL_ONE_EQUIPMENT,
                                                        currentEquipmentShell());
    _currentTarget.reset();
    removeFromParent();
}

void MinPropertySet::bgClick(const scene::events::EventPtr& e) {
    // While repair is offered beside it, a tap that misses both captions
    // must not delete the apparatus the student meant to mend.
    if (!repairBtn->visible()) delClick(e);
}

void MinPropertySet::repairClick(const scene::events::EventPtr& e) {
    auto* event = dynamic_cast<scene::events::TouchEvent*>(e.get());
    if (!event || !event->getTouch(this, scene::events::TouchPhase::ENDED)) return;
    auto target = _currentTarget.lock();
    if (!target) return;
    // The panel stays open after a repair; the caption goes once the apparatus is no longer
    // damaged.
    if (!BurntRepair::repair(target, repairSound)) showRepair(false);
}

void MinPropertySet::checkMarker() {
    auto target = _currentTarget.lock();
    if (!target) return;
    // While the burn-out still plays, the marker is not up yet: repair waits for it.
    if (const auto shown = BurntRepair::markerShown(*target)) showRepair(*shown);
}

void MinPropertySet::addToStageHandler(const scene::events::EventPtr&) {
    mStage =
        std::dynamic_pointer_cast<scene::display::Stage>(stage() ? stage()->shared_from_this() : nullptr);
    // removeStageHandler names the same object and method to take this listener off, so the two
    // bindings must stay alike.
    if (auto s = mStage.lock())
        s->addEventListener("touch", Function::bind(this, &MinPropertySet::stageTouchHandler));
    addEventListener("removedFromStage", Function::bind(this, &MinPropertySet::removeStageHandler));
    BurntRepair::checkSoon(mMarkerTimer, lifeToken(), [this] { checkMarker(); });
}

void MinPropertySet::stageTouchHandler(const scene::events::EventPtr& e) {
    if (touchBeganOutside(*this, e, mStage.lock().get())) removeFromParent();
}

// Undoes what addToStageHandler added, while the addedToStage listener stays for the next showing.
// A marker check still pending finds no target and returns.
void MinPropertySet::removeStageHandler(const scene::events::EventPtr&) {
    _currentTarget.reset();
    if (auto stage = mStage.lock())
        stage->removeEventListener("touch", Function::bind(this, &MinPropertySet::stageTouchHandler));
    removeEventListener("removedFromStage", Function::bind(this, &MinPropertySet::removeStageHandler));
}

} // namespace laboratory::view::property
