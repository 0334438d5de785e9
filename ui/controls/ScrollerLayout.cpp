// The steps of the scroller's drawing: bars, background, the listeners of the
// interaction mode, the view port's bounds and the room fixed bars take, the
// measured size, the scroll bounds, steps and pages, placement, bar values and
// the clip rectangle.
#include "platform/lang/Error.h"
#include "platform/lang/ScopeGuard.h"
#include "platform/lang/Value.h"
#include "scene/animation/Juggler.h"
#include "scene/animation/Tween.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Quad.h"
#include "scene/events/Event.h"
#include "scene/events/TouchEvent.h"
#include "ui/controls/IDirectionalScrollBar.h"
#include "ui/controls/Scroller.h"
#include "ui/core/TokenList.h"
#include "ui/events/UIEventType.h"
#include "ui/utils/math/roundToNearest.h"

#include <cmath>

namespace ui::controls {

using platform::lang::Value;
using scene::display::DisplayObject;
using scene::display::DisplayObjectPtr;

namespace {

// The runtime's int(): truncation modulo 2^32, 0 for NaN and the infinities.
int32_t toInt(double value) {
    return Value(value).toInt32();
}

} // namespace

// --- scroll bars ---

void Scroller::destroyScrollBar(bool horizontal) {
    // The reference names the member itself, so setting bar to nullptr at the end empties the
    // scroller's own field. A direction without a bar returns at once, so the call can be
    // repeated.
    IScrollBarPtr& bar = horizontal ? horizontalScrollBar : verticalScrollBar;
    if (!bar) return;
    DisplayObject* display = asDisplay(bar);
    display->removeEventListener(events::UIEventType::BEGIN_INTERACTION,
                                 horizontal ? mHorizontalBeginHandler : mVerticalBeginHandler);
    display->removeEventListener(events::UIEventType::END_INTERACTION,
                                 horizontal ? mHorizontalEndHandler : mVerticalEndHandler);
    display->removeEventListener(scene::events::Event::CHANGE,
                                 horizontal ? mHorizontalChangeHandler : mVerticalChangeHandler);
    // makeScrollBar does not add this listener. refreshInteractionModeEvents adds it for some
    // modes, and it has to come off here with the others.
    display->removeEventListener(scene::events::TouchEvent::TOUCH,
                                 horizontal ? mHorizontalBarTouchHandler : mVerticalBarTouchHandler);
    // display is a raw pointer kept alive through bar, so the child is taken out first and the
    // pointer let go after that.
    removeRawChildInternal(display, true);
    bar = nullptr;
}

// Builds one direction's bar, or leaves the member as it was when the display mode, the policy or
// a missing factory rules a bar out. Code that uses the bars therefore has to test each one for
// null. An existing bar is not removed here; createScrollBars does that beforehand.
void Scroller::makeScrollBar(bool horizontal) {
    const std::string& policy = horizontal ? _horizontalScrollPolicy : _verticalScrollPolicy;
    const platform::lang::FunctionPtr& factory =
        horizontal ? _horizontalScrollBarFactory : _verticalScrollBarFactory;
    if (_scrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_NONE || policy == SCROLL_POLICY_OFF || !factory)
        return;
    DisplayObjectPtr display = factory->call().asNative<DisplayObject>();
    // The cast shares ownership with display and gives null both for a null display and for an
    // object of another type, so one test covers the two cases. The throw comes before the member
    // is set or a listener added.
    auto bar = std::dynamic_pointer_cast<IScrollBar>(display);
    if (!bar) throw platform::lang::TypeError("A scroll bar factory must return an IScrollBar.");
    if (auto* directional = dynamic_cast<IDirectionalScrollBar*>(bar.get()))
        directional->setDirection(horizontal ? "horizontal" : "vertical");
    // A custom style name replaces the default one for this direction; the two are not added
    // together.
    const std::string& custom = horizontal ? _customHorizontalScrollBarName : _customVerticalScrollBarName;
    bar->styleNameList()->add(
        !custom.empty() ? custom : (horizontal ? horizontalScrollBarName : verticalScrollBarName));
    // The handlers added here must match those removed in destroyScrollBar, or an old bar would
    // keep calling into the scroller.
    display->addEventListener(scene::events::Event::CHANGE,
                              horizontal ? mHorizontalChangeHandler : mVerticalChangeHandler);
    display->addEventListener(events::UIEventType::BEGIN_INTERACTION,
                              horizontal ? mHorizontalBeginHandler : mVerticalBeginHandler);
    display->addEventListener(events::UIEventType::END_INTERACTION,
                              horizontal ? mHorizontalEndHandler : mVerticalEndHandler);
    (horizontal ? horizontalScrollBar : verticalScrollBar) = bar;
    // The member already shares the bar at this point, so display can be moved from; nothing below
    // reads it.
    addRawChildInternal(std::move(display));
}

// Both old bars go before either new one is made. A new bar has no touch listener, and none of the
// alpha, touchable or enabled values that refreshInteractionModeEvents, refreshScrollBarStyles and
// refreshEnabled give, so those steps have to follow a rebuild.
void Scroller::createScrollBars() {
    destroyScrollBar(true);
    destroyScrollBar(false);
    makeScrollBar(true);
    makeScrollBar(false);
}

void Scroller::refreshScrollBarStyles() {
    // Floating bars start fully transparent and stay in the child list; showOrHideChildren leaves
    // them visible, so alpha alone hides them.
    const bool floating = _scrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FLOAT;
    const bool touchable = _interactionMode == INTERACTION_MODE_MOUSE ||
                           _interactionMode == INTERACTION_MODE_TOUCH_AND_SCROLL_BARS;
    for (bool horizontal : {true, false}) {
        const IScrollBarPtr& bar = horizontal ? horizontalScrollBar : verticalScrollBar;
        if (!bar) continue;
        DisplayObject* display = asDisplay(bar);
        const core::PropertyProxyPtr& proxy =
            horizontal ? _horizontalScrollBarProperties : _verticalScrollBarProperties;
        // The caller's properties go on first, so the alpha and touchable values set below win
        // over entries of the same name.
        if (proxy) proxy->applyTo(*display);
        // A hide tween still under way is stopped before alpha is set, so that it cannot go on
        // changing the bar afterwards.
        removeFromJuggler(horizontal ? _horizontalScrollBarHideTween : _verticalScrollBarHideTween);
        display->setAlpha(floating ? 0 : 1);
        display->setTouchable(touchable);
    }
}

// Each branch also undoes what the other one set up, so the method can run after any change of
// mode without leaving a listener or a blocker from the earlier mode behind.
void Scroller::refreshInteractionModeEvents() {
    if (_interactionMode == INTERACTION_MODE_TOUCH ||
        _interactionMode == INTERACTION_MODE_TOUCH_AND_SCROLL_BARS) {
        addEventListener(scene::events::TouchEvent::TOUCH, mTouchHandler);
        if (!_touchBlocker) {
            // The blocker is only created here, not added as a child. Its colour does not show at
            // alpha 0, and layoutChildren replaces the size of 100 by 100 with that of the visible
            // window.
            _touchBlocker = std::make_shared<scene::display::Quad>(100, 100, 0xFF00FF);
            _touchBlocker->setAlpha(0);
        }
    } else {
        removeEventListener(scene::events::TouchEvent::TOUCH, mTouchHandler);
        if (_touchBlocker) {
            // Disposed only when it is a child at this moment (a scroll runs).
            if (_touchBlocker->parent() == this) removeRawChildInternal(_touchBlocker.get(), true);
            _touchBlocker = nullptr;
        }
    }
    // The bars get the touch handler only when they float and the mode lets them be touched. In
    // the other combinations the loop takes it off again, which matters when the display mode
    // changes while the bars stay.
    const bool barsTakeTouches = (_interactionMode == INTERACTION_MODE_MOUSE ||
                                  _interactionMode == INTERACTION_MODE_TOUCH_AND_SCROLL_BARS) &&
                                 _scrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FLOAT;
    for (bool horizontal : {true, false}) {
        const IScrollBarPtr& bar = horizontal ? horizontalScrollBar : verticalScrollBar;
        if (!bar) continue;
        const auto& handler = horizontal ? mHorizontalBarTouchHandler : mVerticalBarTouchHandler;
        if (barsTakeTouches)
            asDisplay(bar)->addEventListener(scene::events::TouchEvent::TOUCH, handler);
        else
            asDisplay(bar)->removeEventListener(scene::events::TouchEvent::TOUCH, handler);
    }
}

void Scroller::refreshEnabled() {
    if (_viewPort) _viewPort->setIsEnabled(_isEnabled);
    if (horizontalScrollBar) horizontalScrollBar->setIsEnabled(_isEnabled);
    if (verticalScrollBar) verticalScrollBar->setIsEnabled(_isEnabled);
}

void Scroller::refreshBackgroundSkin() {
    // A disabled scroller without a disabled skin falls back to the normal one. The result may be
    // null, which means no background at all.
    const DisplayObjectPtr& skin =
        !_isEnabled && _backgroundDisabledSkin ? _backgroundDisabledSkin : _backgroundSkin;
    if (skin != currentBackgroundSkin) {
        // Unlike a bar, the old skin is removed without the dispose argument: its own field may
        // still hold it, and it can come back when the enabled state flips.
        if (currentBackgroundSkin) removeRawChildInternal(currentBackgroundSkin.get());
        currentBackgroundSkin = skin;
        if (currentBackgroundSkin) addRawChildAtInternal(currentBackgroundSkin, 0);
    }
    if (!currentBackgroundSkin) return;
    // The index is set even when the skin has not changed, because children added in the meantime
    // may have moved it away from the back.
    setRawChildIndexInternal(currentBackgroundSkin.get(), 0);
    // NaN means not measured yet. The size must be read before layoutChildren stretches the skin
    // to the scroller; a later reading would feed the stretched size into autoSizeIfNeeded, and
    // the scroller could no longer shrink.
    if (std::isnan(originalBackgroundWidth)) originalBackgroundWidth = currentBackgroundSkin->width();
    if (std::isnan(originalBackgroundHeight)) originalBackgroundHeight = currentBackgroundSkin->height();
}

// --- offsets and fixed bars ---

void Scroller::calculateViewPortOffsets(bool forceScrollBars, bool useActualBounds) {
    // The offsets restart from the padding on each pass because the fixed-bar steps add to them.
    // With a bottom padding of 10 and a bar 12 high the offset becomes 22; without the reset a
    // second pass would make it 34.
    _topViewPortOffset = mPadding.top;
    _rightViewPortOffset = mPadding.right;
    _bottomViewPortOffset = mPadding.bottom;
    _leftViewPortOffset = mPadding.left;
    if (_scrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FIXED) {
        // One bar can make the other necessary. Take a 200 by 200 scroller with no padding, bars
        // 15 thick, no limiting maximum and content of 195 by 300. The horizontal test fails at
        // first (195 fits), the vertical one succeeds and takes 15 of the width, and the repeated
        // horizontal test sees 210 against 200 and succeeds. The repeat runs only while no
        // horizontal bar is set, so its height is not added twice.
        calculateViewPortOffsetsForFixedHorizontalScrollBar(forceScrollBars, useActualBounds);
        calculateViewPortOffsetsForFixedVerticalScrollBar(forceScrollBars, useActualBounds);
        // The vertical bar has narrowed the window.
        if (_hasVerticalScrollBar && !_hasHorizontalScrollBar)
            calculateViewPortOffsetsForFixedHorizontalScrollBar(forceScrollBars, useActualBounds);
    } else {
        // Bars that are not fixed take no room, so the offsets stay at the padding. Here the flags
        // mean that the direction is moving right now, by a drag or a tween; layoutChildren uses
        // them to keep the two bars apart.
        _hasHorizontalScrollBar = _isDraggingHorizontally || isHorizontalTweenRunning();
        _hasVerticalScrollBar = _isDraggingVertically || isVerticalTweenRunning();
    }
}

void Scroller::calculateViewPortOffsetsForFixedHorizontalScrollBar(bool forceScrollBars,
                                                                   bool useActualBounds) {
    // This early return also overrides forceScrollBars: a direction for which no bar exists never
    // reserves room.
    if (!horizontalScrollBar || !(_measureViewPort || useActualBounds)) {
        _hasHorizontalScrollBar = false;
        return;
    }
    // explicitWidth may be NaN while the scroller still has to be measured. A comparison with NaN
    // is false, so then only the maximum can call for a bar: content 500 wide with a maximum of
    // 400 gets one, content 300 wide does not.
    const double scrollerWidth = useActualBounds ? actualWidth : explicitWidth;
    const double totalWidth = mViewPortControl->width() + _leftViewPortOffset + _rightViewPortOffset;
    if (forceScrollBars || _horizontalScrollPolicy == SCROLL_POLICY_ON ||
        ((scrollerWidth < totalWidth || totalWidth > _maxWidth) &&
         _horizontalScrollPolicy != SCROLL_POLICY_OFF)) {
        _hasHorizontalScrollBar = true;
        // A horizontal bar uses up height, so it adds to the bottom offset, which the vertical
        // test reads next.
        _bottomViewPortOffset += asDisplay(horizontalScrollBar)->height();
    } else {
        _hasHorizontalScrollBar = false;
    }
}

void Scroller::calculateViewPortOffsetsForFixedVerticalScrollBar(bool forceScrollBars, bool useActualBounds) {
    if (!verticalScrollBar || !(_measureViewPort || useActualBounds)) {
        _hasVerticalScrollBar = false;
        return;
    }
    // The bottom offset may already hold the horizontal bar. With a height of 200, content of 190
    // and a bar 15 high the total is 205, so the vertical bar is needed too. A NaN explicit height
    // again leaves only the maximum to decide.
    const double scrollerHeight = useActualBounds ? actualHeight : explicitHeight;
    const double totalHeight = mViewPortControl->height() + _topViewPortOffset + _bottomViewPortOffset;
    if (forceScrollBars || _verticalScrollPolicy == SCROLL_POLICY_ON ||
        ((scrollerHeight < totalHeight || totalHeight > _maxHeight) &&
         _verticalScrollPolicy != SCROLL_POLICY_OFF)) {
        _hasVerticalScrollBar = true;
        // The room is taken on the side where layoutChildren will place the bar.
        if (_verticalScrollBarPosition == VERTICAL_SCROLL_BAR_POSITION_LEFT)
            _leftViewPortOffset += asDisplay(verticalScrollBar)->width();
        else
            _rightViewPortOffset += asDisplay(verticalScrollBar)->width();
    } else {
        _hasVerticalScrollBar = false;
    }
}

// --- view-port bounds ---

void Scroller::refreshViewPortBoundsWithoutFixedScrollBars() {
    const double horizontalOffset = _leftViewPortOffset + _rightViewPortOffset;
    const double verticalOffset = _topViewPortOffset + _bottomViewPortOffset;
    // A NaN explicit size stays NaN after the subtraction. The view port is thus left without a
    // visible size from here, and autoSizeIfNeeded reads back what it has after validation.
    _viewPort->setVisibleWidth(explicitWidth - horizontalOffset);
    _viewPort->setVisibleHeight(explicitHeight - verticalOffset);
    // Padding can be larger than the minimum: a minimum of 20 with offsets of 30 gives 0 here and
    // not -10.
    _viewPort->setMinVisibleWidth(std::max(0.0, _minWidth - horizontalOffset));
    _viewPort->setMaxVisibleWidth(_maxWidth - horizontalOffset);
    _viewPort->setMinVisibleHeight(std::max(0.0, _minHeight - verticalOffset));
    _viewPort->setMaxVisibleHeight(_maxHeight - verticalOffset);
    _viewPort->setHorizontalScrollPosition(_horizontalScrollPosition);
    _viewPort->setVerticalScrollPosition(_verticalScrollPosition);
    // With fixed bars this pass may only be a measurement, with the final size set by
    // refreshViewPortBoundsWithFixedScrollBars, so resizes of the view port during it are to be
    // ignored.
    const bool oldIgnoreViewPortResizing = ignoreViewPortResizing;
    if (_scrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FIXED) ignoreViewPortResizing = true;
    {
        // The guard puts back the earlier value, not plain false, so an outer caller that had set
        // the flag keeps it. It also does so when validate throws.
        platform::lang::ScopeGuard restore([&] { ignoreViewPortResizing = oldIgnoreViewPortResizing; });
        _viewPort->validate();
    }
}

// Works from the actual size, so that size and the offsets of the fixed bars must be settled
// before this runs.
void Scroller::refreshViewPortBoundsWithFixedScrollBars() {
    const double horizontalOffset = _leftViewPortOffset + _rightViewPortOffset;
    const double verticalOffset = _topViewPortOffset + _bottomViewPortOffset;
    const bool needsMeasurement = std::isnan(explicitWidth) || std::isnan(explicitHeight);
    // When the view port was measured for a missing explicit size, its limits and scroll positions
    // stay as they are and only the visible size below is replaced.
    if (!(_measureViewPort && needsMeasurement)) {
        _viewPort->setMinVisibleWidth(std::max(0.0, _minWidth - horizontalOffset));
        _viewPort->setMaxVisibleWidth(_maxWidth - horizontalOffset);
        _viewPort->setMinVisibleHeight(std::max(0.0, _minHeight - verticalOffset));
        _viewPort->setMaxVisibleHeight(_maxHeight - verticalOffset);
        _viewPort->setHorizontalScrollPosition(_horizontalScrollPosition);
        _viewPort->setVerticalScrollPosition(_verticalScrollPosition);
    }
    _viewPort->setVisibleWidth(actualWidth - horizontalOffset);
    _viewPort->setVisibleHeight(actualHeight - verticalOffset);
    _viewPort->validate();
}

// --- measured size ---

bool Scroller::autoSizeIfNeeded() {
    // NaN marks a size that was not set. Only such a size is worked out here; an explicit one is
    // passed on unchanged, and with both set there is nothing to do.
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;
    double newWidth = explicitWidth;
    if (needsWidth) {
        newWidth = 0;
        if (_measureViewPort) {
            const double visible = _viewPort->visibleWidth();
            // If the view port reports no visible width, the full width of its control is used
            // instead.
            newWidth = (std::isnan(visible) ? mViewPortControl->width() : visible) +
                       (_rightViewPortOffset + _leftViewPortOffset);
        }
        // The background's original size is a lower bound. A visible width of 80 with offsets of
        // 10 and 10 gives 100, and a skin 120 wide raises it to 120.
        if (!std::isnan(originalBackgroundWidth)) newWidth = std::max(newWidth, originalBackgroundWidth);
    }
    double newHeight = explicitHeight;
    if (needsHeight) {
        newHeight = 0;
        if (_measureViewPort) {
            const double visible = _viewPort->visibleHeight();
            newHeight = (std::isnan(visible) ? mViewPortControl->height() : visible) +
                        (_bottomViewPortOffset + _topViewPortOffset);
        }
        if (!std::isnan(originalBackgroundHeight)) newHeight = std::max(newHeight, originalBackgroundHeight);
    }
    return setSizeInternal(newWidth, newHeight, false);
}

// --- scroll values ---

void Scroller::refreshScrollValues() {
    // The order matters below: the bounds step also sets the page size, the page count needs
    // bounds and page size, and the page indices need the count.
    refreshScrollSteps();
    const double oldMaxHorizontalScrollPosition = _maxHorizontalScrollPosition;
    const double oldMaxVerticalScrollPosition = _maxVerticalScrollPosition;
    refreshMinAndMaxScrollPositions();
    const bool maximaChanged = _maxHorizontalScrollPosition != oldMaxHorizontalScrollPosition ||
                               _maxVerticalScrollPosition != oldMaxVerticalScrollPosition;
    // Positions are corrected only when a maximum has moved and no touch is held, so the content
    // does not jump under a finger.
    if (maximaChanged && _touchPointID < 0) clampScrollPositions();
    refreshPageCount();
    refreshPageIndices();
    // The content shrank while a tween was heading past the new end. The target moves back by the
    // same amount: with the maximum going from 500 to 400, a target of 500 becomes 400. The new
    // throw gets only the time the old one had left, so 0.2 of 0.5 seconds played leaves 0.3.
    if (maximaChanged && _horizontalAutoScrollTween &&
        _maxHorizontalScrollPosition < _targetHorizontalScrollPosition &&
        oldMaxHorizontalScrollPosition > _maxHorizontalScrollPosition) {
        _targetHorizontalScrollPosition -= oldMaxHorizontalScrollPosition - _maxHorizontalScrollPosition;
        throwTo(_targetHorizontalScrollPosition, NaN,
                _horizontalAutoScrollTween->totalTime() - _horizontalAutoScrollTween->currentTime());
    }
    if (maximaChanged && _verticalAutoScrollTween &&
        _maxVerticalScrollPosition < _targetVerticalScrollPosition &&
        oldMaxVerticalScrollPosition > _maxVerticalScrollPosition) {
        _targetVerticalScrollPosition -= oldMaxVerticalScrollPosition - _maxVerticalScrollPosition;
        throwTo(NaN, _targetVerticalScrollPosition,
                _verticalAutoScrollTween->totalTime() - _verticalAutoScrollTween->currentTime());
    }
}

void Scroller::refreshScrollSteps() {
    // An explicit step wins over the one the view port suggests; without a view port the step is
    // 1.
    if (!std::isnan(explicitHorizontalScrollStep))
        actualHorizontalScrollStep = explicitHorizontalScrollStep;
    else
        actualHorizontalScrollStep = _viewPort ? _viewPort->horizontalScrollStep() : 1;
    if (!std::isnan(explicitVerticalScrollStep))
        actualVerticalScrollStep = explicitVerticalScrollStep;
    else
        actualVerticalScrollStep = _viewPort ? _viewPort->verticalScrollStep() : 1;
}

void Scroller::refreshMinAndMaxScrollPositions() {
    const double visibleWidth = actualWidth - (_leftViewPortOffset + _rightViewPortOffset);
    const double visibleHeight = actualHeight - (_topViewPortOffset + _bottomViewPortOffset);
    // A page without an explicit size is as large as the visible window. This is set before the
    // return below, so the page size is up to date without a view port too.
    if (std::isnan(explicitPageWidth)) actualPageWidth = visibleWidth;
    if (std::isnan(explicitPageHeight)) actualPageHeight = visibleHeight;
    if (!_viewPort) {
        _minHorizontalScrollPosition = _maxHorizontalScrollPosition = 0;
        _minVerticalScrollPosition = _maxVerticalScrollPosition = 0;
        return;
    }
    _minHorizontalScrollPosition = _viewPort->contentX();
    // The content need not start at 0. With contentX at -50, a width of 500 and a window of 200
    // the range runs from -50 to 250.
    _maxHorizontalScrollPosition = (_minHorizontalScrollPosition + mViewPortControl->width()) - visibleWidth;
    // Content smaller than the window would put the maximum below the minimum: 100 in a window of
    // 200 gives -100, which is raised to 0. Equal ends mean that this direction cannot scroll.
    if (_maxHorizontalScrollPosition < _minHorizontalScrollPosition)
        _maxHorizontalScrollPosition = _minHorizontalScrollPosition;
    _minVerticalScrollPosition = _viewPort->contentY();
    _maxVerticalScrollPosition = (_minVerticalScrollPosition + mViewPortControl->height()) - visibleHeight;
    if (_maxVerticalScrollPosition < _minVerticalScrollPosition)
        _maxVerticalScrollPosition = _minVerticalScrollPosition;
    // Rounding comes after the maximum has been raised, so equal ends remain equal;
    // refreshClipRect compares them exactly.
    if (_snapScrollPositionsToPixels) {
        _minHorizontalScrollPosition = nearest(_minHorizontalScrollPosition);
        _minVerticalScrollPosition = nearest(_minVerticalScrollPosition);
        _maxHorizontalScrollPosition = nearest(_maxHorizontalScrollPosition);
        _maxVerticalScrollPosition = nearest(_maxVerticalScrollPosition);
    }
}

void Scroller::clampScrollPositions() {
    // While a tween runs it decides the position, so that direction is left alone.
    if (!_horizontalAutoScrollTween) {
        // Snapping comes before clamping because the last page may be a partial one. With pages of
        // 100 and a maximum of 250, position 260 snaps to 300 and is then held at 250.
        if (_snapToPages)
            _horizontalScrollPosition =
                utils::math::roundToNearest(_horizontalScrollPosition, actualPageWidth);
        double position = _horizontalScrollPosition;
        if (position < _minHorizontalScrollPosition)
            position = _minHorizontalScrollPosition;
        else if (position > _maxHorizontalScrollPosition)
            position = _maxHorizontalScrollPosition;
        setHorizontalScrollPosition(position);
    }
    if (!_verticalAutoScrollTween) {
        if (_snapToPages)
            _verticalScrollPosition = utils::math::roundToNearest(_verticalScrollPosition, actualPageHeight);
        double position = _verticalScrollPosition;
        if (position < _minVerticalScrollPosition)
            position = _minVerticalScrollPosition;
        else if (position > _maxVerticalScrollPosition)
            position = _maxVerticalScrollPosition;
        setVerticalScrollPosition(position);
    }
}

void Scroller::refreshPageCount() {
    if (_snapToPages) {
        // ceil counts a partial last page, and the 1 added is the page at the minimum. A range of
        // 250 with pages of 100 gives 3 + 1 = 4 pages, starting at 0, 100, 200 and 250. A page
        // size of 0 makes the quotient NaN or infinite, which toInt turns into 0, leaving one
        // page.
        _horizontalPageCount = toInt(std::ceil((_maxHorizontalScrollPosition - _minHorizontalScrollPosition) /
                                               actualPageWidth)) +
                               1;
        _verticalPageCount =
            toInt(std::ceil((_maxVerticalScrollPosition - _minVerticalScrollPosition) / actualPageHeight)) +
            1;
    } else {
        _horizontalPageCount = 1;
        _verticalPageCount = 1;
    }
}

namespace {

// A position at or past the maximum is on the last page, so an overshoot past
// the end reports the last page and never a page beyond it.
int32_t pageIndexOf(bool snapToPages, double position, double minimum, double maximum, double pageSize,
                    int32_t pageCount) {
    int32_t index = 0;
    if (snapToPages) {
        // The last page may start off the page grid. With a maximum of 250, pages of 100 and 4
        // pages, position 250 is page 3, where the floor alone would give 2.
        if (position >= maximum)
            index = pageCount - 1;
        else
            index = toInt(std::floor((position - minimum) / pageSize));
        // A pull past the start gives a negative index: -30 with pages of 100 floors to -1, which
        // is reported as page 0.
        if (index < 0) index = 0;
    }
    if (index > pageCount - 1) index = pageCount - 1;
    return index;
}

} // namespace

void Scroller::refreshPageIndices() {
    // The index is held while a tween runs or a page change is pending, so the pages passed on the
    // way are not reported from here.
    if (!_horizontalAutoScrollTween && pendingHorizontalPageIndex < 0)
        _horizontalPageIndex =
            pageIndexOf(_snapToPages, _horizontalScrollPosition, _minHorizontalScrollPosition,
                        _maxHorizontalScrollPosition, actualPageWidth, _horizontalPageCount);
    if (!_verticalAutoScrollTween && pendingVerticalPageIndex < 0)
        _verticalPageIndex = pageIndexOf(_snapToPages, _verticalScrollPosition, _minVerticalScrollPosition,
                                         _maxVerticalScrollPosition, actualPageHeight, _verticalPageCount);
}

// --- placement ---

void Scroller::showOrHideChildren() {
    const bool fixed = _scrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FIXED;
    const int count = numRawChildrenInternal();
    if (verticalScrollBar) {
        DisplayObject* display = asDisplay(verticalScrollBar);
        display->setVisible(fixed ? _hasVerticalScrollBar : true);
        // The vertical bar goes to the top and the horizontal bar directly below it. Moving the
        // horizontal bar to count - 2 afterwards leaves the vertical one in the last place, and
        // both stay above the content.
        setRawChildIndexInternal(display, count - 1);
    }
    if (horizontalScrollBar) {
        DisplayObject* display = asDisplay(horizontalScrollBar);
        display->setVisible(fixed ? _hasHorizontalScrollBar : true);
        setRawChildIndexInternal(display, verticalScrollBar ? count - 2 : count - 1);
    }
    if (currentBackgroundSkin) {
        // With automatic hiding the background is shown only where it could be seen: when the
        // content is smaller than the scroller in some direction, or when the position is below 0
        // or beyond the maximum and uncovers an edge.
        if (_autoHideBackground) {
            currentBackgroundSkin->setVisible(
                mViewPortControl->width() < actualWidth || mViewPortControl->height() < actualHeight ||
                _horizontalScrollPosition < 0 || _horizontalScrollPosition > _maxHorizontalScrollPosition ||
                _verticalScrollPosition < 0 || _verticalScrollPosition > _maxVerticalScrollPosition);
        } else {
            currentBackgroundSkin->setVisible(true);
        }
    }
}

void Scroller::layoutChildren() {
    if (currentBackgroundSkin) {
        currentBackgroundSkin->setWidth(actualWidth);
        currentBackgroundSkin->setHeight(actualHeight);
    }
    // The bars are validated first because their width and height are read below to place them and
    // to shorten each other.
    if (horizontalScrollBar) horizontalScrollBar->validate();
    if (verticalScrollBar) verticalScrollBar->validate();
    const double visibleWidth = _viewPort->visibleWidth();
    const double visibleHeight = _viewPort->visibleHeight();
    if (_touchBlocker) {
        _touchBlocker->setX(_leftViewPortOffset);
        _touchBlocker->setY(_topViewPortOffset);
        _touchBlocker->setWidth(visibleWidth);
        _touchBlocker->setHeight(visibleHeight);
    }
    // Scrolling moves the content the opposite way: an offset of 10 and a position of 40 give x =
    // -30. refreshClipRect starts its rectangle at 40 in the content's own coordinates, so the
    // visible part begins at 10 again.
    mViewPortControl->setX(_leftViewPortOffset - _horizontalScrollPosition);
    mViewPortControl->setY(_topViewPortOffset - _verticalScrollPosition);
    const bool fixed = _scrollBarDisplayMode == SCROLL_BAR_DISPLAY_MODE_FIXED;
    DisplayObject* horizontalBar = horizontalScrollBar ? asDisplay(horizontalScrollBar) : nullptr;
    DisplayObject* verticalBar = verticalScrollBar ? asDisplay(verticalScrollBar) : nullptr;
    if (horizontalBar) {
        horizontalBar->setX(_leftViewPortOffset);
        // The bar starts directly below the window. A fixed bar stays there, in the room reserved
        // by the bottom offset; the other modes pull it up by its own height to lie over the
        // content. With a top offset of 0, a window of 200 and a bar of 15 that gives y = 200 or y
        // = 185.
        horizontalBar->setY(_topViewPortOffset + visibleHeight);
        if (fixed) {
            horizontalBar->setWidth(visibleWidth);
        } else {
            horizontalBar->setY(horizontalBar->y() - horizontalBar->height());
            double width = visibleWidth;
            // The bar is shortened so that the two do not overlap in the corner. A vertical bar
            // with a hide tween still counts, although its flag may already be false.
            if (verticalBar && (_hasVerticalScrollBar || _verticalScrollBarHideTween))
                width -= verticalBar->width();
            horizontalBar->setWidth(width);
        }
    }
    if (verticalBar) {
        const bool left = _verticalScrollBarPosition == VERTICAL_SCROLL_BAR_POSITION_LEFT;
        // A bar at the left sits at the padding in every mode: inside the window
        // and inside the scroller.
        verticalBar->setX(left ? mPadding.left : _leftViewPortOffset + visibleWidth);
        verticalBar->setY(_topViewPortOffset);
        if (fixed) {
            verticalBar->setHeight(visibleHeight);
        } else {
            // A bar at the right is moved inside the window by its own width; one at the left
            // already starts at the inner edge.
            if (!left) verticalBar->setX(verticalBar->x() - verticalBar->width());
            double height = visibleHeight;
            if (horizontalBar && (_hasHorizontalScrollBar || _horizontalScrollBarHideTween))
                height -= horizontalBar->height();
            verticalBar->setHeight(height);
        }
    }
}

// An empty view port gives a page of 0: 0 / 0 would give the bar NaN.
void Scroller::refreshScrollBarValues() {
    // The page is the scroll range scaled by the share of the content that one page shows. A range
    // of 300, a page of 200 and content of 500 give 120. The finiteness test covers division by 0
    // with a non-zero numerator as well.
    auto pageOf = [](double minimum, double maximum, double pageSize, double contentSize) {
        const double page = (maximum - minimum) * pageSize / contentSize;
        return std::isfinite(page) ? page : 0.0;
    };
    if (horizontalScrollBar) {
        horizontalScrollBar->setMinimum(_minHorizontalScrollPosition);
        horizontalScrollBar->setMaximum(_maxHorizontalScrollPosition);
        horizontalScrollBar->setValue(_horizontalScrollPosition);
        horizontalScrollBar->setPage(pageOf(_minHorizontalScrollPosition, _maxHorizontalScrollPosition,
                                            actualPageWidth, mViewPortControl->width()));
        horizontalScrollBar->setStep(actualHorizontalScrollStep);
    }
    if (verticalScrollBar) {
        verticalScrollBar->setMinimum(_minVerticalScrollPosition);
        verticalScrollBar->setMaximum(_maxVerticalScrollPosition);
        verticalScrollBar->setValue(_verticalScrollPosition);
        verticalScrollBar->setPage(pageOf(_minVerticalScrollPosition, _maxVerticalScrollPosition,
                                          actualPageHeight, mViewPortControl->height()));
        verticalScrollBar->setStep(actualVerticalScrollStep);
    }
}

void Scroller::refreshClipRect() {
    auto* viewPort = dynamic_cast<scene::display::Sprite*>(mViewPortControl.get());
    // With elastic edges a touch can pull even content that fits beyond its place, so clipping is
    // needed although there is no scroll range.
    const bool elasticTouch =
        _hasElasticEdges && (_interactionMode == INTERACTION_MODE_TOUCH ||
                             _interactionMode == INTERACTION_MODE_TOUCH_AND_SCROLL_BARS);
    const bool scrollable = _minHorizontalScrollPosition != _maxHorizontalScrollPosition ||
                            _minVerticalScrollPosition != _maxVerticalScrollPosition;
    if (_clipContent && (elasticTouch || scrollable)) {
        // The rectangle is in the coordinates of the moved content, so it starts at the scroll
        // position and must be renewed whenever that changes. A width of 300 with offsets of 10
        // and 25 leaves 265; offsets larger than the scroller give 0 and not a negative size.
        const platform::geom::Rectangle rect(
            _horizontalScrollPosition, _verticalScrollPosition,
            std::max(0.0, actualWidth - _leftViewPortOffset - _rightViewPortOffset),
            std::max(0.0, actualHeight - _topViewPortOffset - _bottomViewPortOffset));
        viewPort->setClipRect(&rect);
    } else {
        // Clears a rectangle set on an earlier pass, which would otherwise go on cutting the
        // content after clipping is turned off or no longer needed.
        viewPort->setClipRect(nullptr);
    }
}

} // namespace ui::controls
