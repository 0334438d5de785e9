/*
 * Slides the toolbox in and out, either by a direct call or by a nearly level swipe on the layer
 * under the popups. A touch passes through sceneRootTouch: "began" decides whether it may swipe at
 * all, and "moved" measures the direction and calls the same show and hide methods that callers
 * use. One flag holds whether the toolbox is out, another whether the present touch has already
 * done its slide. The view is held weakly, so each method first checks that it still exists.
 */
#include "laboratory/control/EquipmentToolViewDragDropControl.h"

#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/UnderLevelContainer.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "tween/FullTween.h"

#include <cmath>
#include <numbers>

namespace laboratory::control {

using platform::lang::Function;
using platform::lang::Object;
using platform::lang::Value;

platform::lang::ClassInfo& EquipmentToolViewDragDropControl::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.control::EquipmentToolViewDragDropControl",
                                          &platform::lang::NativeObject::staticClassInfo());
    return info;
}

void EquipmentToolViewDragDropControl::addDragDrop(
    const std::shared_ptr<view::equipment_tool::EquipmentToolView>& view) {
    equipmentToolView = view;
    // Without that layer no swipe is heard, but the show and hide methods still work when called.
    if (auto layer = popups::view::ModalLayers::under())
        layer->addEventListener("touch",
                                Function::bind(this, &EquipmentToolViewDragDropControl::sceneRootTouch));
}

void EquipmentToolViewDragDropControl::showToolScrollContainer() {
    auto view = equipmentToolView.lock();
    if (toolScrollContainerIsShow || !view) return;
    // Set before the tween starts, so a second call during the slide returns early and does not
    // start another one.
    toolScrollContainerIsShow = true;
    view->hideBtnShow(1);
    tween::FullTween::to(Value(view), SLIDE_SECONDS, Value(Object::make({{"x", Value(SHOWN_X)}})));
    view->dispatchEventWith(SLIDING_IN);
}

void EquipmentToolViewDragDropControl::hideToolScrollContainer() {
    auto view = equipmentToolView.lock();
    if (!toolScrollContainerIsShow || !view) return;
    toolScrollContainerIsShow = false;
    // The callback holds the view weakly, so it does not keep it alive by itself and does nothing
    // once the view is gone.
    std::weak_ptr<view::equipment_tool::EquipmentToolView> weak = view;
    // The button changes only when the slide out has ended, whereas showing changes it at the
    // start.
    auto done = Function::make(0, [weak](auto) {
        if (auto alive = weak.lock()) alive->hideBtnShow(2);
        return Value();
    });
    tween::FullTween::to(Value(view), SLIDE_SECONDS,
                         Value(Object::make({{"x", Value(HIDDEN_X)}, {"onComplete", Value(done)}})));
}

void EquipmentToolViewDragDropControl::sceneRootTouch(const Value& e) {
    auto event = e.asNative<scene::events::TouchEvent>();
    auto layer = popups::view::ModalLayers::under();
    auto view = equipmentToolView.lock();
    if (!event || !layer || !view) return;
    auto touch = event->getTouch(layer.get());
    if (!touch) return;
    const auto& phase = touch->phase();
    if (phase == "began") {
        // Each touch starts with its one slide still unused.
        toolScrollContainerHideOrShow = false;
        beganPoint = touch->getLocation(*layer);
        auto target = touch->target();
        // Only a touch on the bench background (anything covering the whole
        // layer) or on the toolbox's own background may swipe the toolbox.
        toolBoxAllowHide = target && (target->bounds().equals(layer->bounds()) ||
                                      target->name() == view::equipment_tool::EquipmentToolView::BG_NAME);
    } else if (phase == "moved") {
        if (!toolBoxAllowHide) return;
        movePoint = touch->getLocation(*layer);
        // These early returns leave beganPoint as it was, so the next step that counts is measured
        // from the older point.
        if (movePoint.x < HIDDEN_X - view->width() || toolScrollContainerHideOrShow) return;
        // The angle between the last step and the positive x axis, 0 to 180 degrees; fabs makes up
        // and down alike. A step of (10, 2) gives about 11 and hides, (-10, 2) about 169 and
        // shows, (10, 10) gives 45 and does neither.
        const double angle = std::fabs(std::atan2(movePoint.y - beganPoint.y, movePoint.x - beganPoint.x)) *
                             180 / std::numbers::pi;
        if (angle < 15) {
            hideToolScrollContainer();
            // Set even when the toolbox was hidden already, so a swipe back within the same touch
            // does nothing.
            toolScrollContainerHideOrShow = true;
        } else if (angle > 165) {
            showToolScrollContainer();
            toolScrollContainerHideOrShow = true;
        }
        // Moves the start along, so the direction is that of the latest step and not of the whole
        // touch.
        beganPoint = movePoint;
    }
}

} // namespace laboratory::control
