// The scroller's interaction engine: a finger is tracked, drags the content once
// it has moved far enough along an axis that can scroll (with resistance past an
// edge), and throws it with a weighted recent velocity when lifted. Also what
// every animated scroll shares: the scrolling state and its events, the position
// tweens, the early stop of a throw past an edge and the floating bars.
#include "platform/utils/Timing.h"
#include "scene/animation/Juggler.h"
#include "scene/animation/Tween.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "ui/controls/Scroller.h"
#include "ui/events/ExclusiveTouch.h"
#include "ui/events/UIEventType.h"
#include "ui/system/DeviceCapabilities.h"
#include "ui/utils/math/roundDownToNearest.h"
#include "ui/utils/math/roundToNearest.h"
#include "ui/utils/math/roundUpToNearest.h"

#include <cmath>

namespace ui::controls {

using platform::lang::Value;
using scene::animation::Tween;
using scene::animation::TweenPtr;
using scene::events::TouchEvent;
using scene::events::TouchPhase;

namespace {

// ON lets an axis scroll even with no room to move, while AUTO asks for a range. With 0 to 0, ON
// gives true and AUTO false; with 0 to 300 both give true.
bool canScroll(const std::string& policy, double minimum, double maximum) {
    return policy == Scroller::SCROLL_POLICY_ON ||
           (policy == Scroller::SCROLL_POLICY_AUTO && minimum != maximum);
}

double clampTo(double value, double minimum, double maximum) {
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return value;
}

// The latest sample joins a history of at most four; the oldest leaves first.
void saveSample(std::vector<double>& history, double sample, size_t limit) {
    history.push_back(sample);
    if (history.size() > limit) history.erase(history.begin());
}

} // namespace

double Scroller::pixelsPerInch() {
    return system::DeviceCapabilities::dpi() / scene::core::CurrentDriver::contentScaleFactor();
}

// The registry is remembered weakly when the listener is added, and removal goes to that same one
// rather than to the current stage's, so it also works once the scroller has left the stage. A
// second removal does nothing.
void Scroller::listenToExclusiveTouch(bool listen) {
    if (listen) {
        scene::display::Stage* stage = this->stage();
        if (!stage) return;
        auto registry = events::ExclusiveTouch::forStage(stage);
        registry->addEventListener(scene::events::Event::CHANGE, mExclusiveTouchChangeHandler);
        mExclusiveTouch = registry;
    } else if (auto registry = mExclusiveTouch.lock()) {
        registry->removeEventListener(scene::events::Event::CHANGE, mExclusiveTouchChangeHandler);
        mExclusiveTouch.reset();
    }
}

// --- touch begin ---

void Scroller::scroller_touchHandler(const scene::events::EventPtr& event) {
    if (!_isEnabled) {
        _touchPointID = -1;
        return;
    }
    if (_touchPointID >= 0) return;
    auto* touchEvent = dynamic_cast<TouchEvent*>(event.get());
    if (!touchEvent) return;
    scene::events::TouchPtr touch = touchEvent->getTouch(this, TouchPhase::BEGAN);
    if (!touch) return;
    // In this mode the bars take their own touches; without the test, dragging a bar would drag
    // the content as well.
    if (_interactionMode == INTERACTION_MODE_TOUCH_AND_SCROLL_BARS &&
        ((horizontalScrollBar && touchEvent->interactsWith(asDisplay(horizontalScrollBar))) ||
         (verticalScrollBar && touchEvent->interactsWith(asDisplay(verticalScrollBar)))))
        return;
    touch->getLocation(*this, HELPER_POINT);
    const double x = HELPER_POINT.x;
    const double y = HELPER_POINT.y;
    if (!isInsideViewPort(x, y)) return;
    scene::display::Stage* stage = this->stage();
    if (!stage) return;
    auto exclusiveTouch = events::ExclusiveTouch::forStage(stage);
    if (exclusiveTouch->getClaim(touch->id())) return;

    // Catching a moving content: the throw stops where it is.
    if (_horizontalAutoScrollTween && _horizontalScrollPolicy != SCROLL_POLICY_OFF) {
        // A content still scrolling goes straight on as a drag, without crossing the minimum
        // distance again. An axis whose policy is off keeps its tween.
        removeFromJuggler(_horizontalAutoScrollTween);
        if (_isScrolling) _isDraggingHorizontally = true;
    }
    if (_verticalAutoScrollTween && _verticalScrollPolicy != SCROLL_POLICY_OFF) {
        removeFromJuggler(_verticalAutoScrollTween);
        if (_isScrolling) _isDraggingVertically = true;
    }

    _touchPointID = touch->id();
    _velocityX = 0;
    _velocityY = 0;
    _previousVelocityX.clear();
    _previousVelocityY.clear();
    _previousTouchTime = platform::utils::getTimer();
    _previousTouchX = _startTouchX = _currentTouchX = x;
    _previousTouchY = _startTouchY = _currentTouchY = y;
    _startHorizontalScrollPosition = _horizontalScrollPosition;
    _startVerticalScrollPosition = _verticalScrollPosition;
    _isScrollingStopped = false;

    addEventListener(scene::events::Event::ENTER_FRAME, mEnterFrameHandler);
    // The stage is listened to rather than the scroller, so moves and the release still arrive
    // when the finger has left its area.
    stage->addEventListener(TouchEvent::TOUCH, mStageTouchHandler);
    mTouchStage = std::static_pointer_cast<scene::display::Stage>(stage->shared_from_this());
    // A caught content owns the touch from the start. Otherwise the touch stays open, and
    // exclusiveTouch_changeHandler lets go if another owner claims it before a drag begins.
    if (_isScrolling && (_isDraggingHorizontally || _isDraggingVertically))
        exclusiveTouch->claimTouch(_touchPointID, this);
    else
        listenToExclusiveTouch(true);
}

// --- every frame while tracking ---

void Scroller::scroller_enterFrameHandler(const scene::events::EventPtr&) {
    if (_isScrollingStopped) return;
    const int32_t now = platform::utils::getTimer();
    const int32_t elapsed = now - _previousTouchTime;
    // Two calls in the same millisecond would divide by zero, so the sample waits for a later
    // frame. Velocities are in points per millisecond: 12 points in 16 ms give 0.75. The previous
    // velocity is saved before it is replaced, which keeps the history in order from the oldest.
    if (elapsed > 0) {
        saveSample(_previousVelocityX, _velocityX, MAXIMUM_SAVED_VELOCITY_COUNT);
        saveSample(_previousVelocityY, _velocityY, MAXIMUM_SAVED_VELOCITY_COUNT);
        _velocityX = (_currentTouchX - _previousTouchX) / elapsed;
        _velocityY = (_currentTouchY - _previousTouchY) / elapsed;
        _previousTouchTime = now;
        _previousTouchX = _currentTouchX;
        _previousTouchY = _currentTouchY;
    }
    const double inch = pixelsPerInch();
    if (canScroll(_horizontalScrollPolicy, _minHorizontalScrollPosition, _maxHorizontalScrollPosition) &&
        !_isDraggingHorizontally && std::abs(_currentTouchX - _startTouchX) / inch >= _minimumDragDistance) {
        if (horizontalScrollBar) revealHorizontalScrollBar();
        // Anchored where the threshold was crossed: the content does not jump.
        _startTouchX = _currentTouchX;
        _startHorizontalScrollPosition = _horizontalScrollPosition;
        _isDraggingHorizontally = true;
        // The first axis past the threshold opens the interaction, claims the touch and starts the
        // scroll; a second axis joining later finds the other flag set and adds no second set of
        // events.
        if (!_isDraggingVertically) {
            dispatchEventWith(events::UIEventType::BEGIN_INTERACTION);
            listenToExclusiveTouch(false);
            if (scene::display::Stage* stage = this->stage())
                events::ExclusiveTouch::forStage(stage)->claimTouch(_touchPointID, this);
            startScroll();
        }
    }
    if (canScroll(_verticalScrollPolicy, _minVerticalScrollPosition, _maxVerticalScrollPosition) &&
        !_isDraggingVertically && std::abs(_currentTouchY - _startTouchY) / inch >= _minimumDragDistance) {
        if (verticalScrollBar) revealVerticalScrollBar();
        _startTouchY = _currentTouchY;
        _startVerticalScrollPosition = _verticalScrollPosition;
        _isDraggingVertically = true;
        if (!_isDraggingHorizontally) {
            listenToExclusiveTouch(false);
            if (scene::display::Stage* stage = this->stage())
                events::ExclusiveTouch::forStage(stage)->claimTouch(_touchPointID, this);
            dispatchEventWith(events::UIEventType::BEGIN_INTERACTION);
            startScroll();
        }
    }
    // While a tween owns an axis, for example after a scroll was requested during the drag, the
    // finger does not write to it; two writers would pull the content back and forth.
    if (_isDraggingHorizontally && !_horizontalAutoScrollTween)
        updateHorizontalScrollFromTouchPosition(_currentTouchX);
    if (_isDraggingVertically && !_verticalAutoScrollTween)
        updateVerticalScrollFromTouchPosition(_currentTouchY);
}

// The content follows the finger, so moving left raises the position: from 100, a finger going
// from 200 to 150 gives 150. Past an edge the excess is scaled by the elasticity, or cut off
// without elastic edges: with a minimum of 0 and an elasticity of 0.5, -40 becomes -20.
void Scroller::updateHorizontalScrollFromTouchPosition(double touchX) {
    double position = _startHorizontalScrollPosition + (_startTouchX - touchX);
    if (position < _minHorizontalScrollPosition)
        position = _hasElasticEdges ? _minHorizontalScrollPosition +
                                          (position - _minHorizontalScrollPosition) * _elasticity
                                    : _minHorizontalScrollPosition;
    else if (position > _maxHorizontalScrollPosition)
        position = _hasElasticEdges ? _maxHorizontalScrollPosition +
                                          (position - _maxHorizontalScrollPosition) * _elasticity
                                    : _maxHorizontalScrollPosition;
    setHorizontalScrollPosition(position);
}

// Moving up raises the position. With a maximum of 300 and an elasticity of 0.5, a raw 360 becomes
// 330; without elastic edges it becomes 300.
void Scroller::updateVerticalScrollFromTouchPosition(double touchY) {
    double position = _startVerticalScrollPosition + (_startTouchY - touchY);
    if (position < _minVerticalScrollPosition)
        position = _hasElasticEdges
                       ? _minVerticalScrollPosition + (position - _minVerticalScrollPosition) * _elasticity
                       : _minVerticalScrollPosition;
    else if (position > _maxVerticalScrollPosition)
        position = _hasElasticEdges
                       ? _maxVerticalScrollPosition + (position - _maxVerticalScrollPosition) * _elasticity
                       : _maxVerticalScrollPosition;
    setVerticalScrollPosition(position);
}

// --- moves and release ---

namespace {

// The release velocity: the latest sample weighs 2.33, the saved ones 1, 1.33,
// 1.66 and 2 from the oldest; the history is empty afterwards.
double weightedVelocity(double current, std::vector<double>& history, const double* weights,
                        double currentWeight) {
    double sum = current * currentWeight;
    double totalWeight = currentWeight;
    // The weights must have at least as many entries as the history. A short history takes its
    // weights from the front: one saved sample of 0.5 and a current 1 give (2.33 + 0.5) / 3.33,
    // about 0.85. Dividing by the weights in use keeps this a true average at each length, and an
    // empty history returns the current velocity.
    for (size_t i = 0; i < history.size(); ++i) {
        sum += history[i] * weights[i];
        totalWeight += weights[i];
    }
    history.clear();
    return sum / totalWeight;
}

} // namespace

void Scroller::stage_touchHandler(const scene::events::EventPtr& event) {
    auto* touchEvent = dynamic_cast<TouchEvent*>(event.get());
    if (!touchEvent || _touchPointID < 0) return;
    auto stage = mTouchStage.lock();
    if (!stage) return;
    scene::events::TouchPtr touch = touchEvent->getTouch(stage.get(), std::nullopt, _touchPointID);
    if (!touch) return;
    // A move just records the point. The enter-frame handler applies it, so several moves between
    // two frames cost one update and velocity is measured per frame.
    if (touch->phase() == TouchPhase::MOVED) {
        touch->getLocation(*this, HELPER_POINT);
        _currentTouchX = HELPER_POINT.x;
        _currentTouchY = HELPER_POINT.y;
        return;
    }
    if (touch->phase() != TouchPhase::ENDED) return;
    if (!_isDraggingHorizontally && !_isDraggingVertically) listenToExclusiveTouch(false);
    removeEventListener(scene::events::Event::ENTER_FRAME, mEnterFrameHandler);
    stage->removeEventListener(TouchEvent::TOUCH, mStageTouchHandler);
    mTouchStage.reset();
    _touchPointID = -1;
    dispatchEventWith(events::UIEventType::END_INTERACTION);

    bool isFinishingHorizontally = false;
    bool isFinishingVertically = false;
    // A content released past an edge settles back instead of being thrown, whatever its speed.
    if (_horizontalScrollPosition < _minHorizontalScrollPosition ||
        _horizontalScrollPosition > _maxHorizontalScrollPosition) {
        isFinishingHorizontally = true;
        finishScrollingHorizontally();
    }
    if (_verticalScrollPosition < _minVerticalScrollPosition ||
        _verticalScrollPosition > _maxVerticalScrollPosition) {
        isFinishingVertically = true;
        finishScrollingVertically();
    }
    if (isFinishingHorizontally && isFinishingVertically) return;
    // The drag flag stays up during a throw until finishScrollingAlong clears it when the axis
    // settles; an axis that was not dragged just lets its bar fade.
    if (!isFinishingHorizontally && _isDraggingHorizontally)
        throwHorizontally(
            weightedVelocity(_velocityX, _previousVelocityX, VELOCITY_WEIGHTS, CURRENT_VELOCITY_WEIGHT));
    else
        hideHorizontalScrollBar(0);
    if (!isFinishingVertically && _isDraggingVertically)
        throwVertically(
            weightedVelocity(_velocityY, _previousVelocityY, VELOCITY_WEIGHTS, CURRENT_VELOCITY_WEIGHT));
    else
        hideVerticalScrollBar(0);
}

void Scroller::exclusiveTouch_changeHandler(const scene::events::EventPtr&, int32_t touchID) {
    if (_touchPointID < 0 || touchID != _touchPointID || _isDraggingHorizontally || _isDraggingVertically)
        return;
    auto registry = mExclusiveTouch.lock();
    if (registry && registry->getClaim(touchID).get() == this) return;
    // Another owner has the finger now: tracking is undone as on release, but nothing is thrown.
    _touchPointID = -1;
    removeEventListener(scene::events::Event::ENTER_FRAME, mEnterFrameHandler);
    if (auto stage = mTouchStage.lock()) stage->removeEventListener(TouchEvent::TOUCH, mStageTouchHandler);
    mTouchStage.reset();
    listenToExclusiveTouch(false);
    dispatchEventWith(events::UIEventType::END_INTERACTION);
}

void Scroller::nativeStage_orientationChangeHandler(const std::shared_ptr<platform::events::Event>&) {
    if (_touchPointID < 0) return;
    // Turning the screen changes where the same finger lies. Anchoring the drag anew at the
    // present point and position keeps the content from jumping, and equal previous and current
    // points leave the earlier movement out of the next velocity sample.
    _startTouchX = _previousTouchX = _currentTouchX;
    _startTouchY = _previousTouchY = _currentTouchY;
    _startHorizontalScrollPosition = _horizontalScrollPosition;
    _startVerticalScrollPosition = _verticalScrollPosition;
}

// --- throws ---

double Scroller::calculateDynamicThrowDuration(double pixelsPerMS) {
    // The time an exponentially slowing speed needs to fall to the minimum, in milliseconds and
    // then seconds. With a rate of -0.002 and a minimum of 0.02, a speed of 2 gives ln(0.01) /
    // -0.002, about 2303 ms or 2.3 s. The sign of the speed makes no difference.
    return (std::log(MINIMUM_VELOCITY / std::abs(pixelsPerMS)) / _logDecelerationRate) / 1000;
}

// The minimum velocity comes off the signed value, so flicks towards either
// end travel slightly differently: kept as it is.
double Scroller::calculateThrowDistance(double pixelsPerMS) {
    // With a rate of -0.002 and a minimum of 0.02, a speed of 2 gives -990 and a speed of -2 gives
    // 1010: a finger flicked right or down lowers the scroll position.
    return (pixelsPerMS - MINIMUM_VELOCITY) / _logDecelerationRate;
}

void Scroller::throwHorizontally(double pixelsPerMS) {
    throwAlong(true, pixelsPerMS);
}

void Scroller::throwVertically(double pixelsPerMS) {
    throwAlong(false, pixelsPerMS);
}

void Scroller::throwAlong(bool horizontal, double pixelsPerMS) {
    const double position = horizontal ? _horizontalScrollPosition : _verticalScrollPosition;
    const double minimum = horizontal ? _minHorizontalScrollPosition : _minVerticalScrollPosition;
    const double maximum = horizontal ? _maxHorizontalScrollPosition : _maxVerticalScrollPosition;
    if (!_snapToPages) {
        // Too slow for a throw, so the axis settles instead. This also keeps a speed of 0 out of
        // the division in the dynamic duration.
        if (std::abs(pixelsPerMS) <= MINIMUM_VELOCITY) {
            finishScrollingAlong(horizontal);
            return;
        }
        const double duration =
            _useFixedThrowDuration ? _fixedThrowDuration : calculateDynamicThrowDuration(pixelsPerMS);
        const double target = position + calculateThrowDistance(pixelsPerMS);
        if (horizontal) {
            throwTo(target, NaN, duration);
            // Must follow throwTo, which records the start and target and creates the tween that
            // the end ratio is worked out from and attached to.
            refreshHorizontalAutoScrollTweenEndRatio();
        } else {
            throwTo(NaN, target, duration);
            refreshVerticalAutoScrollTweenEndRatio();
        }
        return;
    }
    const double pageSize = horizontal ? actualPageWidth : actualPageHeight;
    const double inchesPerSecond = pixelsPerMS * 1000 / pixelsPerInch();
    double snapped;
    // A fast finger towards the right or bottom goes back to the start of the page in view, a fast
    // one the other way goes on to the next: at 420 with pages of 300, the results are 300 and
    // 600.
    if (inchesPerSecond > _minimumPageThrowVelocity) {
        snapped = utils::math::roundDownToNearest(position, pageSize);
    } else if (inchesPerSecond < -_minimumPageThrowVelocity) {
        snapped = utils::math::roundUpToNearest(position, pageSize);
    } else {
        // The range may not divide evenly into pages, so a slow release near its end chooses
        // between the last full page start and the maximum. With a maximum of 700 and pages of
        // 300, last is 100 and lastPageStart 600: 640 settles at 600 and 660 at 700.
        const double last = std::fmod(maximum, pageSize);
        const double lastPageStart = maximum - last;
        if (last < pageSize && position >= lastPageStart)
            snapped = lastPageStart + utils::math::roundToNearest(position - lastPageStart, last);
        else
            snapped = utils::math::roundToNearest(position, pageSize);
    }
    // Rounding up can pass the end: 660 becomes 900 and is brought back to 700.
    snapped = clampTo(snapped, minimum, maximum);
    const int32_t pageCount = horizontal ? _horizontalPageCount : _verticalPageCount;
    // At the maximum the division would come out a page short when the last step is partial: 700 /
    // 300 truncates to 2, while the last of four pages is 3.
    const int32_t index =
        snapped == maximum ? pageCount - 1 : Value((snapped - minimum) / pageSize).toInt32();
    if (horizontal)
        throwToPage(index, -1, _pageThrowDuration);
    else
        throwToPage(-1, index, _pageThrowDuration);
}

TweenPtr Scroller::makePositionTween(std::string_view property, double target, double duration,
                                     const platform::lang::FunctionPtr& onComplete) {
    // shared_from_this needs the scroller to be held by a shared_ptr; otherwise it throws. The
    // property to move is given by name, so the strings the callers pass must match the scroller's
    // property names.
    auto tween = std::make_shared<Tween>(Value(shared_from_this()), duration, _throwEase);
    tween->animate(property, target);
    tween->setOnComplete(onComplete);
    return tween;
}

void Scroller::throwTo(double targetHorizontalScrollPosition, double targetVerticalScrollPosition,
                       double duration) {
    scene::animation::Juggler* juggler = scene::core::CurrentDriver::juggler();
    // Without a running driver nothing would advance a tween: the move is made at once.
    if (!juggler) duration = 0;
    bool changedPosition = false;
    // NaN leaves an axis alone, along with a tween already running on it. A number first removes
    // that axis's old tween, so two do not move the same position.
    if (!std::isnan(targetHorizontalScrollPosition)) {
        removeFromJuggler(_horizontalAutoScrollTween);
        if (targetHorizontalScrollPosition != _horizontalScrollPosition) {
            revealHorizontalScrollBar();
            startScroll();
            if (duration != 0) {
                _startHorizontalScrollPosition = _horizontalScrollPosition;
                _targetHorizontalScrollPosition = targetHorizontalScrollPosition;
                _horizontalAutoScrollTween =
                    makePositionTween("horizontalScrollPosition", targetHorizontalScrollPosition, duration,
                                      mHorizontalTweenComplete);
                juggler->add(_horizontalAutoScrollTween);
            } else {
                setHorizontalScrollPosition(targetHorizontalScrollPosition);
            }
            changedPosition = true;
        } else {
            // Already there: no tween will report its end, so the axis settles here, which also
            // clears its drag flag.
            finishScrollingHorizontally();
        }
    }
    if (!std::isnan(targetVerticalScrollPosition)) {
        removeFromJuggler(_verticalAutoScrollTween);
        if (targetVerticalScrollPosition != _verticalScrollPosition) {
            revealVerticalScrollBar();
            startScroll();
            if (duration != 0) {
                _startVerticalScrollPosition = _verticalScrollPosition;
                _targetVerticalScrollPosition = targetVerticalScrollPosition;
                _verticalAutoScrollTween = makePositionTween(
                    "verticalScrollPosition", targetVerticalScrollPosition, duration, mVerticalTweenComplete);
                juggler->add(_verticalAutoScrollTween);
            } else {
                setVerticalScrollPosition(targetVerticalScrollPosition);
            }
            changedPosition = true;
        } else {
            finishScrollingVertically();
        }
    }
    // A move made at once has no tween to report completion, so the scroll is ended here.
    // completeScroll still holds back if the other axis is moving.
    if (changedPosition && duration == 0) completeScroll();
}

void Scroller::throwToPage(int32_t targetHorizontalPageIndex, int32_t targetVerticalPageIndex,
                           double duration) {
    double targetHorizontalScrollPosition = _horizontalScrollPosition;
    // A negative index keeps the axis at its present position. A page start past the range is
    // clamped: page 3 at a width of 300 gives 900, held to a maximum of 700.
    if (targetHorizontalPageIndex >= 0)
        targetHorizontalScrollPosition = actualPageWidth * targetHorizontalPageIndex;
    targetHorizontalScrollPosition =
        clampTo(targetHorizontalScrollPosition, _minHorizontalScrollPosition, _maxHorizontalScrollPosition);
    double targetVerticalScrollPosition = _verticalScrollPosition;
    if (targetVerticalPageIndex >= 0)
        targetVerticalScrollPosition = actualPageHeight * targetVerticalPageIndex;
    targetVerticalScrollPosition =
        clampTo(targetVerticalScrollPosition, _minVerticalScrollPosition, _maxVerticalScrollPosition);
    if (duration > 0) {
        throwTo(targetHorizontalScrollPosition, targetVerticalScrollPosition, duration);
    } else {
        setHorizontalScrollPosition(targetHorizontalScrollPosition);
        setVerticalScrollPosition(targetVerticalScrollPosition);
    }
    // The index is set to the destination here, without waiting for the throw to arrive;
    // scrollToPageIndex compares new requests with it.
    if (targetHorizontalPageIndex >= 0) _horizontalPageIndex = targetHorizontalPageIndex;
    if (targetVerticalPageIndex >= 0) _verticalPageIndex = targetVerticalPageIndex;
}

// --- a throw past an edge ---

void Scroller::refreshAutoScrollTweenEndRatio(bool horizontal) {
    const double target = horizontal ? _targetHorizontalScrollPosition : _targetVerticalScrollPosition;
    const double start = horizontal ? _startHorizontalScrollPosition : _startVerticalScrollPosition;
    const double minimum = horizontal ? _minHorizontalScrollPosition : _minVerticalScrollPosition;
    const double maximum = horizontal ? _maxHorizontalScrollPosition : _maxVerticalScrollPosition;
    // The end ratio is the share of the throw to run before it is cut off. From 100 to a target of
    // 500 with a maximum of 400, a quarter lies outside, so the ratio is 0.75. Elastic edges add a
    // part back: a throw elasticity of 0.2 makes it 0.8, which stops at 420, 20 past the edge.
    const double distance = std::abs(target - start);
    double ratioOutOfBounds = 0;
    if (target > maximum)
        ratioOutOfBounds = (target - maximum) / distance;
    else if (target < minimum)
        ratioOutOfBounds = (minimum - target) / distance;
    double& endRatio = horizontal ? _horizontalAutoScrollTweenEndRatio : _verticalAutoScrollTweenEndRatio;
    if (ratioOutOfBounds > 0)
        endRatio = 1 - ratioOutOfBounds + (_hasElasticEdges ? ratioOutOfBounds * _throwElasticity : 0);
    else
        endRatio = 1;
    const TweenPtr& tween = horizontal ? _horizontalAutoScrollTween : _verticalAutoScrollTween;
    // A throw that stays in range runs to its end without the update callback.
    if (tween)
        tween->setOnUpdate(endRatio < 1 ? (horizontal ? mHorizontalTweenUpdate : mVerticalTweenUpdate)
                                        : nullptr);
}

void Scroller::refreshHorizontalAutoScrollTweenEndRatio() {
    refreshAutoScrollTweenEndRatio(true);
}

void Scroller::refreshVerticalAutoScrollTweenEndRatio() {
    refreshAutoScrollTweenEndRatio(false);
}

void Scroller::onHorizontalAutoScrollTweenUpdate() {
    if (!_horizontalAutoScrollTween) return;
    const Tween& tween = *_horizontalAutoScrollTween;
    // Progress is compared after easing, since the end ratio measures distance, not time: an eased
    // throw can have covered much of its way early on.
    const double ratio = tween.transitionFunc()(tween.currentTime() / tween.totalTime());
    if (ratio < _horizontalAutoScrollTweenEndRatio) return;
    // A frame can land beyond the point of the cut, so without elastic edges the position is put
    // back on the edge directly. With them it is left outside, and finishing starts the snap back.
    if (!_hasElasticEdges)
        _horizontalScrollPosition =
            clampTo(_horizontalScrollPosition, _minHorizontalScrollPosition, _maxHorizontalScrollPosition);
    removeFromJuggler(_horizontalAutoScrollTween);
    finishScrollingHorizontally();
}

void Scroller::onVerticalAutoScrollTweenUpdate() {
    if (!_verticalAutoScrollTween) return;
    const Tween& tween = *_verticalAutoScrollTween;
    const double ratio = tween.transitionFunc()(tween.currentTime() / tween.totalTime());
    if (ratio < _verticalAutoScrollTweenEndRatio) return;
    if (!_hasElasticEdges)
        _verticalScrollPosition =
            clampTo(_verticalScrollPosition, _minVerticalScrollPosition, _maxVerticalScrollPosition);
    // The tween is taken out before finishing, so that it no longer writes the position while the
    // axis settles.
    removeFromJuggler(_verticalAutoScrollTween);
    finishScrollingVertically();
}

// --- settling ---

void Scroller::startScroll() {
    // Calls made during a scroll change nothing, so drags, bars and tweens on both axes share one
    // SCROLL_START.
    if (_isScrolling) return;
    _isScrolling = true;
    if (_touchBlocker) addRawChildInternal(_touchBlocker);
    dispatchEventWith(events::UIEventType::SCROLL_START);
}

void Scroller::finishScrollingAlong(bool horizontal) {
    const double position = horizontal ? _horizontalScrollPosition : _verticalScrollPosition;
    const double minimum = horizontal ? _minHorizontalScrollPosition : _minVerticalScrollPosition;
    const double maximum = horizontal ? _maxHorizontalScrollPosition : _maxVerticalScrollPosition;
    double target = NaN;
    if (position < minimum)
        target = minimum;
    else if (position > maximum)
        target = maximum;
    (horizontal ? _isDraggingHorizontally : _isDraggingVertically) = false;
    // Inside the range the scroll may end. Outside, a throw brings the content back to the edge,
    // and its completion leads here again, this time within the range.
    if (std::isnan(target))
        completeScroll();
    else if (horizontal)
        throwTo(target, NaN, _elasticSnapDuration);
    else
        throwTo(NaN, target, _elasticSnapDuration);
}

void Scroller::finishScrollingHorizontally() {
    finishScrollingAlong(true);
}

void Scroller::finishScrollingVertically() {
    finishScrollingAlong(false);
}

void Scroller::horizontalAutoScrollTween_onComplete() {
    // Cleared first, since completeScroll takes a tween still set as an axis still moving and
    // would return without ending the scroll.
    _horizontalAutoScrollTween = nullptr;
    finishScrollingHorizontally();
}

void Scroller::verticalAutoScrollTween_onComplete() {
    _verticalAutoScrollTween = nullptr;
    finishScrollingVertically();
}

void Scroller::completeScroll() {
    // Each participant calls in as it finishes. While a tween, a drag or a held bar remains the
    // call is turned away, and the last to finish ends the scroll.
    if (!_isScrolling || _verticalAutoScrollTween || _horizontalAutoScrollTween || _isDraggingHorizontally ||
        _isDraggingVertically || _horizontalScrollBarIsScrolling || _verticalScrollBarIsScrolling)
        return;
    // Down before validate and the event, so a nested call returns at once and a listener of
    // SCROLL_COMPLETE can start a new scroll.
    _isScrolling = false;
    if (_touchBlocker && _touchBlocker->parent()) removeRawChildInternal(_touchBlocker.get());
    hideHorizontalScrollBar(0);
    hideVerticalScrollBar(0);
    // Pending "scroll" events come before the end of the scroll.
    validate();
    dispatchEventWith(events::UIEventType::SCROLL_COMPLETE);
}

// --- floating bars ---

void Scroller::revealScrollBar(bool horizontal) {
    const IScrollBarPtr& bar = horizontal ? horizontalScrollBar : verticalScrollBar;
    if (!bar || _scrollBarDisplayMode != SCROLL_BAR_DISPLAY_MODE_FLOAT) return;
    // A fade in progress has to be removed first, or it would go on lowering the alpha set below.
    removeFromJuggler(horizontal ? _horizontalScrollBarHideTween : _verticalScrollBarHideTween);
    asDisplay(bar)->setAlpha(1);
}

void Scroller::hideScrollBar(bool horizontal, double delay) {
    const IScrollBarPtr& bar = horizontal ? horizontalScrollBar : verticalScrollBar;
    if (!bar || _scrollBarDisplayMode != SCROLL_BAR_DISPLAY_MODE_FLOAT) return;
    TweenPtr& hideTween = horizontal ? _horizontalScrollBarHideTween : _verticalScrollBarHideTween;
    scene::display::DisplayObject* display = asDisplay(bar);
    // A bar already fading or hidden is left as it is, so a later hide does not change the delay
    // of an earlier one.
    if (hideTween || display->alpha() == 0) return;
    scene::animation::Juggler* juggler = scene::core::CurrentDriver::juggler();
    if ((_hideScrollBarAnimationDuration == 0 && delay == 0) || !juggler) {
        display->setAlpha(0);
        return;
    }
    hideTween = std::make_shared<Tween>(Value(display->shared_from_this()), _hideScrollBarAnimationDuration,
                                        _hideScrollBarAnimationEase);
    hideTween->animate("alpha", 0);
    hideTween->setDelay(delay);
    hideTween->setOnComplete(horizontal ? mHorizontalHideComplete : mVerticalHideComplete);
    juggler->add(hideTween);
}

void Scroller::revealHorizontalScrollBar() {
    revealScrollBar(true);
}

void Scroller::revealVerticalScrollBar() {
    revealScrollBar(false);
}

void Scroller::hideHorizontalScrollBar(double delay) {
    hideScrollBar(true, delay);
}

void Scroller::hideVerticalScrollBar(double delay) {
    hideScrollBar(false, delay);
}

void Scroller::horizontalScrollBarHideTween_onComplete() {
    // Until this is cleared, hideScrollBar takes a fade to be under way and ignores new requests.
    _horizontalScrollBarHideTween = nullptr;
}

void Scroller::verticalScrollBarHideTween_onComplete() {
    _verticalScrollBarHideTween = nullptr;
}

} // namespace ui::controls
