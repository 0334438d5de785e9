// The scroller's programmatic and secondary inputs: queued scrolls to a position
// or a page, stopping, the timed reveal of the bars, the bars' own handlers, the
// mouse wheel, and joining and leaving the stage.
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/geom/Rectangle.h"
#include "scene/animation/Juggler.h"
#include "scene/animation/Tween.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "ui/controls/Scroller.h"
#include "ui/events/UIEventType.h"

#include <algorithm>
#include <cmath>

namespace ui::controls {

using scene::events::TouchEvent;
using scene::events::TouchPhase;

// --- queued requests ---

void Scroller::scrollToPosition(double horizontalScrollPosition, double verticalScrollPosition,
                                double animationDuration) {
    if (std::isnan(animationDuration)) {
        // NaN asks for a computed duration: the fixed throw duration when that mode is on,
        // otherwise one derived from how far the content has to travel.
        if (_useFixedThrowDuration) {
            animationDuration = _fixedThrowDuration;
        } else {
            // An axis left alone (NaN) adds no distance: the request travels along
            // the other one, so its duration is a number.
            const double dx = std::isnan(horizontalScrollPosition)
                                  ? 0
                                  : horizontalScrollPosition - _horizontalScrollPosition;
            const double dy =
                std::isnan(verticalScrollPosition) ? 0 : verticalScrollPosition - _verticalScrollPosition;
            // The straight-line distance sets the time, so a diagonal request is not charged for
            // both axes in full: 300 across and 400 down count as 500.
            const double distance = std::sqrt(dx * dx + dy * dy);
            // Reverses calculateThrowDistance: distance * rate + minimum is the speed whose throw
            // would cover that distance, and the duration of such a throw follows from the speed.
            animationDuration =
                calculateDynamicThrowDuration(distance * _logDecelerationRate + MINIMUM_VELOCITY);
        }
    }
    // Position and page requests share pendingScrollDuration and exclude each other, so storing
    // one kind first drops the other; otherwise handlePendingScroll would run both.
    pendingHorizontalPageIndex = -1;
    pendingVerticalPageIndex = -1;
    // An identical request already queued needs no second invalidation. NaN is unequal even to
    // itself, so a request that leaves an axis alone does not match here and is stored again.
    if (pendingHorizontalScrollPosition == horizontalScrollPosition &&
        pendingVerticalScrollPosition == verticalScrollPosition && pendingScrollDuration == animationDuration)
        return;
    pendingHorizontalScrollPosition = horizontalScrollPosition;
    pendingVerticalScrollPosition = verticalScrollPosition;
    pendingScrollDuration = animationDuration;
    invalidate(INVALIDATION_FLAG_PENDING_SCROLL);
}

void Scroller::scrollToPageIndex(int32_t horizontalPageIndex, int32_t verticalPageIndex,
                                 double animationDuration) {
    if (std::isnan(animationDuration)) animationDuration = _pageThrowDuration;
    pendingHorizontalScrollPosition = NaN;
    pendingVerticalScrollPosition = NaN;
    // The page asked for is compared with the queued page if there is one, and with the current
    // page if not. With page 2 current and page 4 queued, a request for page 2 counts as a change
    // and overrides the 4.
    const bool horizontalPageHasChanged =
        (pendingHorizontalPageIndex >= 0 && pendingHorizontalPageIndex != horizontalPageIndex) ||
        (pendingHorizontalPageIndex < 0 && _horizontalPageIndex != horizontalPageIndex);
    const bool verticalPageHasChanged =
        (pendingVerticalPageIndex >= 0 && pendingVerticalPageIndex != verticalPageIndex) ||
        (pendingVerticalPageIndex < 0 && _verticalPageIndex != verticalPageIndex);
    const bool durationHasChanged = (pendingHorizontalPageIndex >= 0 || pendingVerticalPageIndex >= 0) &&
                                    pendingScrollDuration != animationDuration;
    if (!horizontalPageHasChanged && !verticalPageHasChanged && !durationHasChanged) return;
    pendingHorizontalPageIndex = horizontalPageIndex;
    pendingVerticalPageIndex = verticalPageIndex;
    pendingScrollDuration = animationDuration;
    invalidate(INVALIDATION_FLAG_PENDING_SCROLL);
}

void Scroller::handlePendingScroll() {
    if (!std::isnan(pendingHorizontalScrollPosition) || !std::isnan(pendingVerticalScrollPosition)) {
        // The request is copied and cleared before it runs. throwTo can dispatch SCROLL_START, and
        // a listener may queue a new request there; clearing afterwards would wipe that one out.
        const double horizontal = pendingHorizontalScrollPosition;
        const double vertical = pendingVerticalScrollPosition;
        pendingHorizontalScrollPosition = NaN;
        pendingVerticalScrollPosition = NaN;
        throwTo(horizontal, vertical, pendingScrollDuration);
    }
    if (pendingHorizontalPageIndex >= 0 || pendingVerticalPageIndex >= 0) {
        const int32_t horizontal = pendingHorizontalPageIndex;
        const int32_t vertical = pendingVerticalPageIndex;
        pendingHorizontalPageIndex = -1;
        pendingVerticalPageIndex = -1;
        throwToPage(horizontal, vertical, pendingScrollDuration);
    }
}

void Scroller::stopScrolling() {
    removeFromJuggler(_horizontalAutoScrollTween);
    removeFromJuggler(_verticalAutoScrollTween);
    // While this is set, the enter-frame handler returns at once, so a finger still down no longer
    // drags the content. The next touch the scroller begins to track clears it.
    _isScrollingStopped = true;
    _velocityX = 0;
    _velocityY = 0;
    _previousVelocityX.clear();
    _previousVelocityY.clear();
    hideHorizontalScrollBar(0);
    hideVerticalScrollBar(0);
}

void Scroller::revealScrollBars() {
    isScrollBarRevealPending = true;
    invalidate(INVALIDATION_FLAG_PENDING_REVEAL_SCROLL_BARS);
}

void Scroller::handlePendingRevealScrollBars() {
    if (!isScrollBarRevealPending) return;
    if (_scrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FLOAT) {
        // Revealing comes first because hideScrollBar returns early for a bar whose alpha is 0, so
        // a hidden bar would stay hidden. The delay given to the hide is the time the bar remains
        // visible before it fades.
        revealHorizontalScrollBar();
        revealVerticalScrollBar();
        hideHorizontalScrollBar(_revealScrollBarsDuration);
        hideVerticalScrollBar(_revealScrollBarsDuration);
    }
    isScrollBarRevealPending = false;
}

// --- the bars' handlers ---

void Scroller::horizontalScrollBar_changeHandler(const scene::events::EventPtr&) {
    setHorizontalScrollPosition(horizontalScrollBar->value());
}

void Scroller::verticalScrollBar_changeHandler(const scene::events::EventPtr&) {
    setVerticalScrollPosition(verticalScrollBar->value());
}

void Scroller::horizontalScrollBar_beginInteractionHandler(const scene::events::EventPtr&) {
    // The flag goes up before startScroll and keeps completeScroll from ending the scroll while
    // the bar is held, even if a tween finishes in the meantime.
    _horizontalScrollBarIsScrolling = true;
    dispatchEventWith(events::UIEventType::BEGIN_INTERACTION);
    startScroll();
}

void Scroller::horizontalScrollBar_endInteractionHandler(const scene::events::EventPtr&) {
    // Must come down before completeScroll, which returns early while it is set and would leave
    // the scroll open. Listeners get END_INTERACTION ahead of SCROLL_COMPLETE.
    _horizontalScrollBarIsScrolling = false;
    dispatchEventWith(events::UIEventType::END_INTERACTION);
    completeScroll();
}

void Scroller::verticalScrollBar_beginInteractionHandler(const scene::events::EventPtr&) {
    _verticalScrollBarIsScrolling = true;
    dispatchEventWith(events::UIEventType::BEGIN_INTERACTION);
    startScroll();
}

void Scroller::verticalScrollBar_endInteractionHandler(const scene::events::EventPtr&) {
    _verticalScrollBarIsScrolling = false;
    dispatchEventWith(events::UIEventType::END_INTERACTION);
    completeScroll();
}

void Scroller::scrollBarTouch(bool horizontal, const scene::events::EventPtr& event) {
    int32_t& touchPointID = horizontal ? _horizontalScrollBarTouchPointID : _verticalScrollBarTouchPointID;
    if (!_isEnabled) {
        touchPointID = -1;
        return;
    }
    auto* touchEvent = dynamic_cast<TouchEvent*>(event.get());
    auto* bar = dynamic_cast<scene::display::DisplayObject*>(event->currentTargetPointer());
    if (!touchEvent || !bar) return;
    if (touchPointID >= 0) {
        // With a touch in progress, just its own end counts; other fingers and hovering are left
        // aside until then.
        scene::events::TouchPtr touch = touchEvent->getTouch(bar, TouchPhase::ENDED, touchPointID);
        if (!touch) return;
        touchPointID = -1;
        touch->getLocation(*bar, HELPER_POINT);
        // Released off the bar: nothing hovers it any more.
        if (!bar->hitTest(HELPER_POINT, true)) hideScrollBar(horizontal, 0);
        return;
    }
    if (scene::events::TouchPtr touch = touchEvent->getTouch(bar, TouchPhase::BEGAN)) {
        touchPointID = touch->id();
        return;
    }
    if (touchEvent->getTouch(bar, TouchPhase::HOVER)) {
        revealScrollBar(horizontal);
        return;
    }
    // No touch began and none hovers, so the pointer has left the bar.
    hideScrollBar(horizontal, 0);
}

void Scroller::horizontalScrollBar_touchHandler(const scene::events::EventPtr& event) {
    scrollBarTouch(true, event);
}

void Scroller::verticalScrollBar_touchHandler(const scene::events::EventPtr& event) {
    scrollBarTouch(false, event);
}

// --- the mouse wheel ---

void Scroller::nativeStage_mouseWheelHandler(const std::shared_ptr<platform::events::Event>& event) {
    if (!_isEnabled) {
        _touchPointID = -1;
        return;
    }
    if (_maxVerticalScrollPosition == 0 || _verticalScrollPolicy == SCROLL_POLICY_OFF) return;
    auto* wheel = dynamic_cast<platform::events::MouseEvent*>(event.get());
    using scene::core::CurrentDriver;
    if (!wheel || !CurrentDriver::exists()) return;
    // Turns native stage coordinates into scene ones, once the viewport's offset is taken off.
    // With a native factor of 2, a content factor of 4 and the viewport at x 100, a wheel event at
    // x 300 lands at (300 - 100) * 0.5 = 100.
    const double factor = CurrentDriver::nativeScaleFactor() / CurrentDriver::contentScaleFactor();
    const platform::geom::Rectangle viewPort = CurrentDriver::viewPort();
    HELPER_POINT.setTo((wheel->stageX() - viewPort.x) * factor, (wheel->stageY() - viewPort.y) * factor);
    scene::display::Stage* stage = CurrentDriver::stage();
    // The wheel acts on what the hit test finds under the pointer: if that is not inside this
    // scroller, such as a popup drawn over it, the event is ignored.
    if (!stage || !contains(stage->hitTest(HELPER_POINT, true))) return;
    globalToLocal(HELPER_POINT, HELPER_POINT);
    if (!isInsideViewPort(HELPER_POINT.x, HELPER_POINT.y)) return;
    const double step =
        std::isnan(_verticalMouseWheelScrollStep) ? actualVerticalScrollStep : _verticalMouseWheelScrollStep;
    // A positive delta moves towards the minimum: at position 100 with a step of 10, a delta of 3
    // aims at 70. The target is then held within the range, so the wheel does not pull past an
    // edge.
    double target = _verticalScrollPosition - wheel->delta() * step;
    if (target < _minVerticalScrollPosition)
        target = _minVerticalScrollPosition;
    else if (target > _maxVerticalScrollPosition)
        target = _maxVerticalScrollPosition;
    throwTo(NaN, target, _mouseWheelScrollDuration);
}

// --- the stage ---

void Scroller::listenToStage(bool listen) {
    // Earlier listeners are removed first, from the stage they were added to, so joining twice
    // does not leave one behind. The stage is held weakly and may be gone by now.
    if (auto nativeStage = mNativeStage.lock()) {
        nativeStage->removeEventListener(platform::events::MouseEvent::MOUSE_WHEEL, mMouseWheelHandler);
        nativeStage->removeEventListener("orientationChange", mOrientationChangeHandler);
    }
    mNativeStage.reset();
    if (!listen) return;
    auto native = scene::core::CurrentDriver::nativeStage();
    if (!native) return;
    mNativeStage = native;
    native->addEventListener(platform::events::MouseEvent::MOUSE_WHEEL, mMouseWheelHandler, false, 0, true);
    native->addEventListener("orientationChange", mOrientationChangeHandler, false, 0, true);
}

void Scroller::scroller_addedToStageHandler(const scene::events::EventPtr&) {
    listenToStage(true);
}

void Scroller::scroller_removedFromStageHandler(const scene::events::EventPtr&) {
    listenToStage(false);
    if (_touchPointID >= 0) listenToExclusiveTouch(false);
    _touchPointID = -1;
    _horizontalScrollBarTouchPointID = -1;
    _verticalScrollBarTouchPointID = -1;
    _velocityX = 0;
    _velocityY = 0;
    _previousVelocityX.clear();
    _previousVelocityY.clear();
    _horizontalScrollBarIsScrolling = false;
    _verticalScrollBarIsScrolling = false;
    removeEventListener(scene::events::Event::ENTER_FRAME, mEnterFrameHandler);
    if (auto stage = mTouchStage.lock()) stage->removeEventListener(TouchEvent::TOUCH, mStageTouchHandler);
    mTouchStage.reset();
    removeFromJuggler(_verticalAutoScrollTween);
    removeFromJuggler(_horizontalAutoScrollTween);
    const double oldHorizontalScrollPosition = _horizontalScrollPosition;
    const double oldVerticalScrollPosition = _verticalScrollPosition;
    // A content left past an edge is put back at once, with no snap tween: -40 becomes 0 when the
    // minimum is 0. The fields are written directly, so SCROLL is dispatched below if either one
    // moved. std::clamp needs each minimum to be no greater than its maximum.
    _horizontalScrollPosition =
        std::clamp(_horizontalScrollPosition, _minHorizontalScrollPosition, _maxHorizontalScrollPosition);
    _verticalScrollPosition =
        std::clamp(_verticalScrollPosition, _minVerticalScrollPosition, _maxVerticalScrollPosition);
    if (oldHorizontalScrollPosition != _horizontalScrollPosition ||
        oldVerticalScrollPosition != _verticalScrollPosition)
        dispatchEventWith(scene::events::Event::SCROLL);
}

} // namespace ui::controls
