/*
 * Declares the scrolling control and keeps the state that its layout, touch and request code
 * share. Settings come in through public setters; results such as limits, page counts and offsets
 * are written during validation and read through getters. Fields often come in sets: an explicit
 * value the caller chose, an actual value in use, and a pending value that waits for the next
 * draw. NaN marks an unset number and -1 an unset index or touch ID. The protected virtual steps
 * are the points a subclass extends, and draw() fixes the order in which its share of them runs.
 */
#pragma once

#include "platform/geom/Point.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "scene/animation/Forward.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"
#include "ui/controls/IScrollBar.h"
#include "ui/controls/supportClasses/IViewPort.h"
#include "ui/core/Padded.h"
#include "ui/core/PropertyProxy.h"
#include "ui/core/UIControl.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::events {
// Names are enough here, because this header uses these types only through references and smart
// pointers; the source files include the definitions they need.
class Event;
}
namespace platform::display {
class Stage;
}
namespace scene::display {
class Stage;
class Quad;
} // namespace scene::display
namespace ui::events {
class ExclusiveTouch;
}

namespace ui::controls {

// Shows one child, its view port, through a window of its own size and moves
// that child to scroll it: by touch drag with throw, deceleration and elastic
// edges, optionally snapping to pages, by the mouse wheel, by scroll bars and by
// calls. Requests to scroll wait for the next validation; every animated scroll
// is a tween of the scroll position on the current driver's juggler.
//
// The code comes in horizontal and vertical twins that differ only in the axis.
// Its files split by concern: this class's properties, drawing and raw children
// (Scroller.cpp), bounds, bars and placement (ScrollerLayout.cpp), touch drags
// and throws (ScrollerTouch.cpp), requests, bar handlers and the wheel
// (ScrollerRequests.cpp).
class Scroller : public core::UIControl, public core::Padded<Scroller> {
  public:
    // Flags added to those inherited from the base control. draw() reads them all at its start:
    // the bar flag leads to new bars, the clipping flag to a new clip rectangle, and the two
    // pending flags to the requests handled at the very end.
    static constexpr std::string_view INVALIDATION_FLAG_SCROLL_BAR_RENDERER = "scrollBarRenderer";
    static constexpr std::string_view INVALIDATION_FLAG_PENDING_SCROLL = "pendingScroll";
    static constexpr std::string_view INVALIDATION_FLAG_PENDING_REVEAL_SCROLL_BARS =
        "pendingRevealScrollBars";
    static constexpr std::string_view INVALIDATION_FLAG_CLIPPING = "clipping";
    // Each axis keeps its own policy text, and both start at auto. Changing one marks the scroll
    // values and the bars for a refresh together.
    static constexpr std::string_view SCROLL_POLICY_AUTO = "auto";
    static constexpr std::string_view SCROLL_POLICY_ON = "on";
    static constexpr std::string_view SCROLL_POLICY_OFF = "off";
    // The display mode is a style: changing it makes draw() run refreshScrollBarStyles() and work
    // out the view port bounds again, but it does not create new bars by itself.
    static constexpr std::string_view SCROLL_BAR_DISPLAY_MODE_FLOAT = "float";
    static constexpr std::string_view SCROLL_BAR_DISPLAY_MODE_FIXED = "fixed";
    static constexpr std::string_view SCROLL_BAR_DISPLAY_MODE_NONE = "none";
    static constexpr std::string_view VERTICAL_SCROLL_BAR_POSITION_RIGHT = "right";
    static constexpr std::string_view VERTICAL_SCROLL_BAR_POSITION_LEFT = "left";
    // A change of mode raises the styles flag, and draw() answers with
    // refreshInteractionModeEvents(), so listeners are switched at the next draw and not inside
    // the setter.
    static constexpr std::string_view INTERACTION_MODE_TOUCH = "touch";
    static constexpr std::string_view INTERACTION_MODE_MOUSE = "mouse";
    static constexpr std::string_view INTERACTION_MODE_TOUCH_AND_SCROLL_BARS = "touchAndScrollBars";
    // The closer the rate is to 1, the slower a throw loses speed. setDecelerationRate raises it
    // to the power 1000/60, about 16.67: 0.998 then leaves about 0.967 and 0.99 about 0.846.
    static constexpr double DECELERATION_RATE_NORMAL = 0.998;
    static constexpr double DECELERATION_RATE_FAST = 0.99;
    static constexpr std::string_view DEFAULT_CHILD_NAME_HORIZONTAL_SCROLL_BAR =
        "ui-scroller-horizontal-scroll-bar";
    static constexpr std::string_view DEFAULT_CHILD_NAME_VERTICAL_SCROLL_BAR =
        "ui-scroller-vertical-scroll-bar";
    // The text of the IllegalOperationError that draw() throws, so a scroller without a view port
    // fails when it is validated and not when it is created.
    static constexpr const char* NO_VIEW_PORT_ERROR = "A Scroller cannot be validated without a viewPort.";

    // One provider for the whole class, null until someone assigns it. defaultStyleProvider()
    // hands it out as it is, so a subclass that wants its own look overrides that method and
    // leaves this one alone.
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    // A new SimpleScrollBar: the default of both bar factories.
    static const platform::lang::FunctionPtr& defaultScrollBarFactory();

    Scroller();
    ~Scroller() override;

    // Reports the class of the object at run time; a subclass with its own class information has
    // to override it, or it will be described as a plain scroller.
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    // Adds the scriptable properties to staticClassInfo(). Until it has run, the class information
    // carries only the name and parent given there.
    static void registerClass();

    const supportclasses::IViewPortPtr& viewPort() const { return _viewPort; }
    // TypeError when the view port is not a control of the display list.
    void setViewPort(supportclasses::IViewPortPtr value);
    // When this is false, draw() skips the extra measuring step even if the scroller has no
    // explicit size, and the view port gets only the final bounds refresh.
    bool measureViewPort() const { return _measureViewPort; }
    void setMeasureViewPort(bool value);
    bool snapToPages() const { return _snapToPages; }
    void setSnapToPages(bool value);
    // The setter raises the bar flag, so a new factory takes effect when draw() next calls
    // createScrollBars(); until then the old bar stays in place.
    const platform::lang::FunctionPtr& horizontalScrollBarFactory() const {
        return _horizontalScrollBarFactory;
    }
    void setHorizontalScrollBarFactory(platform::lang::FunctionPtr value);
    const std::string& customHorizontalScrollBarName() const { return _customHorizontalScrollBarName; }
    void setCustomHorizontalScrollBarName(std::string_view value);
    // Not const, because the proxy is created on the first call. The reference is to the member
    // itself, so copy the pointer if it must outlive a later call of the setter.
    const core::PropertyProxyPtr& horizontalScrollBarProperties();
    void setHorizontalScrollBarProperties(const platform::lang::Value& value);
    const std::string& verticalScrollBarPosition() const { return _verticalScrollBarPosition; }
    void setVerticalScrollBarPosition(std::string_view value);
    const platform::lang::FunctionPtr& verticalScrollBarFactory() const { return _verticalScrollBarFactory; }
    void setVerticalScrollBarFactory(platform::lang::FunctionPtr value);
    const std::string& customVerticalScrollBarName() const { return _customVerticalScrollBarName; }
    void setCustomVerticalScrollBarName(std::string_view value);
    const core::PropertyProxyPtr& verticalScrollBarProperties();
    void setVerticalScrollBarProperties(const platform::lang::Value& value);

    // Returns the step in use, while the setter writes the explicit step and asks for a refresh. A
    // value just set may therefore not show here until the next draw.
    double horizontalScrollStep() const { return actualHorizontalScrollStep; }
    void setHorizontalScrollStep(double value);
    // May lie outside the minimum and maximum while content is pulled past an edge, so do not use
    // it as an index or offset without checking the limits.
    double horizontalScrollPosition() const { return _horizontalScrollPosition; }
    // ArgumentError "horizontalScrollPosition cannot be NaN."; positions past
    // the edges are legal (elastic edges) and are not clamped here.
    void setHorizontalScrollPosition(double value);
    double minHorizontalScrollPosition() const { return _minHorizontalScrollPosition; }
    double maxHorizontalScrollPosition() const { return _maxHorizontalScrollPosition; }
    // A waiting page request wins over the current page, so callers see the page they just asked
    // for. With current page 2 and a pending index of 5 this returns 5; with -1 pending it returns
    // 2. Page 0 is a real request, hence the test for zero or more.
    int32_t horizontalPageIndex() const {
        return pendingHorizontalPageIndex >= 0 ? pendingHorizontalPageIndex : _horizontalPageIndex;
    }
    int32_t horizontalPageCount() const { return _horizontalPageCount; }
    const std::string& horizontalScrollPolicy() const { return _horizontalScrollPolicy; }
    void setHorizontalScrollPolicy(std::string_view value);

    // Follows the same split as the horizontal step: the actual value is read, the explicit one is
    // written.
    double verticalScrollStep() const { return actualVerticalScrollStep; }
    void setVerticalScrollStep(double value);
    double verticalMouseWheelScrollStep() const { return _verticalMouseWheelScrollStep; }
    void setVerticalMouseWheelScrollStep(double value);
    double verticalScrollPosition() const { return _verticalScrollPosition; }
    // Keeps the rules of the horizontal twin: rounds first when snapping is on, ignores an
    // unchanged value, and throws ArgumentError for NaN.
    void setVerticalScrollPosition(double value);
    double minVerticalScrollPosition() const { return _minVerticalScrollPosition; }
    double maxVerticalScrollPosition() const { return _maxVerticalScrollPosition; }
    int32_t verticalPageIndex() const {
        return pendingVerticalPageIndex >= 0 ? pendingVerticalPageIndex : _verticalPageIndex;
    }
    int32_t verticalPageCount() const { return _verticalPageCount; }
    const std::string& verticalScrollPolicy() const { return _verticalScrollPolicy; }
    void setVerticalScrollPolicy(std::string_view value);

    bool clipContent() const { return _clipContent; }
    void setClipContent(bool value);
    // Returns the width in use. Setting NaN drops the explicit width, and this reads 0 until a
    // width is known again.
    double pageWidth() const { return actualPageWidth; }
    void setPageWidth(double value);
    double pageHeight() const { return actualPageHeight; }
    void setPageHeight(double value);
    bool hasElasticEdges() const { return _hasElasticEdges; }
    // The setters written inline in this class only store their value and raise no flag, so
    // changing one starts no draw by itself; the value counts from the next time it is read.
    void setHasElasticEdges(bool value) { _hasElasticEdges = value; }
    double elasticity() const { return _elasticity; }
    void setElasticity(double value) { _elasticity = value; }
    double throwElasticity() const { return _throwElasticity; }
    void setThrowElasticity(double value) { _throwElasticity = value; }
    const std::string& scrollBarDisplayMode() const { return _scrollBarDisplayMode; }
    void setScrollBarDisplayMode(std::string_view value);
    const std::string& interactionMode() const { return _interactionMode; }
    void setInteractionMode(std::string_view value);
    const scene::display::DisplayObjectPtr& backgroundSkin() const { return _backgroundSkin; }
    // Removes the old skin from the children at once if it is on display; the new one is added by
    // the next draw. The scroller shares ownership of both skins.
    void setBackgroundSkin(scene::display::DisplayObjectPtr value);
    const scene::display::DisplayObjectPtr& backgroundDisabledSkin() const { return _backgroundDisabledSkin; }
    void setBackgroundDisabledSkin(scene::display::DisplayObjectPtr value);
    bool autoHideBackground() const { return _autoHideBackground; }
    // Raises the styles flag, because whether the background shows is settled together with the
    // skin during draw().
    void setAutoHideBackground(bool value);
    double minimumDragDistance() const { return _minimumDragDistance; }
    void setMinimumDragDistance(double value) { _minimumDragDistance = value; }
    double minimumPageThrowVelocity() const { return _minimumPageThrowVelocity; }
    void setMinimumPageThrowVelocity(double value) { _minimumPageThrowVelocity = value; }
    void setPaddingTop(double value);
    void setPaddingRight(double value);
    void setPaddingBottom(double value);
    void setPaddingLeft(double value);
    double hideScrollBarAnimationDuration() const { return _hideScrollBarAnimationDuration; }
    void setHideScrollBarAnimationDuration(double value) { _hideScrollBarAnimationDuration = value; }
    // Eases are transition names of the tween engine.
    const std::string& hideScrollBarAnimationEase() const { return _hideScrollBarAnimationEase; }
    void setHideScrollBarAnimationEase(std::string_view value) { _hideScrollBarAnimationEase = value; }
    double elasticSnapDuration() const { return _elasticSnapDuration; }
    void setElasticSnapDuration(double value) { _elasticSnapDuration = value; }
    double decelerationRate() const { return _decelerationRate; }
    // Also renews the logarithm and the fixed throw duration derived from the rate, so assigning
    // the field directly would leave those two out of step.
    void setDecelerationRate(double value);
    bool useFixedThrowDuration() const { return _useFixedThrowDuration; }
    void setUseFixedThrowDuration(bool value) { _useFixedThrowDuration = value; }
    double pageThrowDuration() const { return _pageThrowDuration; }
    void setPageThrowDuration(double value) { _pageThrowDuration = value; }
    double mouseWheelScrollDuration() const { return _mouseWheelScrollDuration; }
    void setMouseWheelScrollDuration(double value) { _mouseWheelScrollDuration = value; }
    const std::string& throwEase() const { return _throwEase; }
    void setThrowEase(std::string_view value) { _throwEase = value; }
    bool snapScrollPositionsToPixels() const { return _snapScrollPositionsToPixels; }
    // Switching this on moves both positions to whole numbers straight away, which can itself
    // invalidate the scroll values; switching it off moves nothing.
    void setSnapScrollPositionsToPixels(bool value);
    bool isScrolling() const { return _isScrolling; }
    double revealScrollBarsDuration() const { return _revealScrollBarsDuration; }
    void setRevealScrollBarsDuration(double value) { _revealScrollBarsDuration = value; }

    // The current bars (null when absent) and the touch blocker, for tests and
    // subclasses.
    const IScrollBarPtr& horizontalScrollBarInstance() const { return horizontalScrollBar; }
    const IScrollBarPtr& verticalScrollBarInstance() const { return verticalScrollBar; }
    const std::shared_ptr<scene::display::Quad>& touchBlocker() const { return _touchBlocker; }

    virtual void stopScrolling();
    // NaN as the default duration can be told apart from every real duration, 0 included. Default
    // arguments of virtual methods come from the type the call is made through, not from the
    // override that runs, so an override should repeat the same defaults.
    virtual void scrollToPosition(double horizontalScrollPosition, double verticalScrollPosition,
                                  double animationDuration = std::numeric_limits<double>::quiet_NaN());
    virtual void scrollToPageIndex(int32_t horizontalPageIndex, int32_t verticalPageIndex,
                                   double animationDuration = std::numeric_limits<double>::quiet_NaN());
    virtual void revealScrollBars();

    // Falls back to the scroller itself when no child is hit inside its hit area. The returned
    // pointer does not own the object.
    scene::display::DisplayObject* hitTest(const platform::geom::Point& localPoint,
                                           bool forTouch = false) override;
    // Takes the stage listeners off and then lets the base class finish; an override must still
    // call this version.
    void dispose() override;

  protected:
    static constexpr double MINIMUM_VELOCITY = 0.02;
    static constexpr double CURRENT_VELOCITY_WEIGHT = 2.33;
    // One weight for each saved velocity, rising through the array. The length has to match
    // MAXIMUM_SAVED_VELOCITY_COUNT: raising the count alone would leave saved samples without a
    // weight.
    static constexpr double VELOCITY_WEIGHTS[4] = {1, 1.33, 1.66, 2};
    static constexpr size_t MAXIMUM_SAVED_VELOCITY_COUNT = 4;
    // Means not set in the number fields below. NaN is unequal to everything, itself included, so
    // test for it with std::isnan; an ordinary comparison with it is false.
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    // Touch locations are read into this one point, shared by every scroller.
    static platform::geom::Point HELPER_POINT;

    // A null result is possible, as the shared provider may never have been assigned.
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    // Throws if there is no view port. Layout may run up to ten times within one call when the
    // view port keeps resizing, so the steps it calls must give the same result when repeated.
    void draw() override;

    // Layout, bars and bounds (ScrollerLayout.cpp). The panel extends the
    // measuring, the offsets and the placement.
    virtual bool autoSizeIfNeeded();
    // Called by draw() before anything touches the bars, and only when the bar flag is set.
    // Afterwards either bar may be null, which the callers check.
    virtual void createScrollBars();
    virtual void refreshBackgroundSkin();
    virtual void refreshScrollBarStyles();
    virtual void refreshEnabled();
    // Used only while measuring, between two calculations of the offsets. The counterpart below it
    // sets the bounds that are kept, once the scroller's size is known.
    virtual void refreshViewPortBoundsWithoutFixedScrollBars();
    virtual void refreshViewPortBoundsWithFixedScrollBars();
    // Runs after the final bounds in each pass and leaves the new limits behind. draw() compares
    // them with the limits from before the loop to see whether a running tween needs adjusting.
    virtual void refreshScrollValues();
    virtual void clampScrollPositions();
    virtual void refreshScrollSteps();
    virtual void refreshMinAndMaxScrollPositions();
    virtual void refreshPageCount();
    virtual void refreshPageIndices();
    virtual void refreshScrollBarValues();
    // Runs in each draw whatever the flags say, and before layoutChildren(), so it has to be cheap
    // and repeatable.
    virtual void showOrHideChildren();
    virtual void calculateViewPortOffsetsForFixedHorizontalScrollBar(bool forceScrollBars = false,
                                                                     bool useActualBounds = false);
    virtual void calculateViewPortOffsetsForFixedVerticalScrollBar(bool forceScrollBars = false,
                                                                   bool useActualBounds = false);
    // draw() calls this in three ways: forced bars without actual bounds for a first measurement,
    // neither for the offsets that sizing uses, and actual bounds without forcing for the offsets
    // that stand.
    virtual void calculateViewPortOffsets(bool forceScrollBars = false, bool useActualBounds = false);
    virtual void refreshInteractionModeEvents();
    virtual void layoutChildren();
    virtual void refreshClipRect();

    // The scroller's own children, which a scroll container keeps apart from its
    // content.
    virtual int numRawChildrenInternal() const;
    virtual scene::display::DisplayObjectPtr addRawChildInternal(scene::display::DisplayObjectPtr child);
    // The index counts raw children. The view port goes in at 0, so a later insertion at 0 would
    // end up beneath it.
    virtual scene::display::DisplayObjectPtr addRawChildAtInternal(scene::display::DisplayObjectPtr child,
                                                                   int index);
    virtual scene::display::DisplayObjectPtr removeRawChildInternal(scene::display::DisplayObject* child,
                                                                    bool dispose = false);
    virtual scene::display::DisplayObjectPtr removeRawChildAtInternal(int index, bool dispose = false);
    virtual void setRawChildIndexInternal(scene::display::DisplayObject* child, int index);

    // Dragging, throwing and animated scrolls (ScrollerTouch.cpp).
    virtual void updateHorizontalScrollFromTouchPosition(double touchX);
    virtual void updateVerticalScrollFromTouchPosition(double touchY);
    // The defaults, NaN here and -1 for pages, are values that no real position or page can have,
    // so one axis can be given without the other.
    virtual void throwTo(double targetHorizontalScrollPosition = NaN,
                         double targetVerticalScrollPosition = NaN, double duration = 0.5);
    virtual void throwToPage(int32_t targetHorizontalPageIndex = -1, int32_t targetVerticalPageIndex = -1,
                             double duration = 0.5);
    virtual double calculateDynamicThrowDuration(double pixelsPerMS);
    virtual double calculateThrowDistance(double pixelsPerMS);
    virtual void finishScrollingHorizontally();
    virtual void finishScrollingVertically();
    virtual void throwHorizontally(double pixelsPerMS);
    virtual void throwVertically(double pixelsPerMS);
    virtual void onHorizontalAutoScrollTweenUpdate();
    virtual void onVerticalAutoScrollTweenUpdate();
    // draw() calls this after the largest position has changed, which can happen whether or not a
    // tween is running, so it has to cope with a null tween.
    virtual void refreshHorizontalAutoScrollTweenEndRatio();
    virtual void refreshVerticalAutoScrollTweenEndRatio();
    virtual void hideHorizontalScrollBar(double delay = 0);
    virtual void hideVerticalScrollBar(double delay = 0);
    virtual void revealHorizontalScrollBar();
    virtual void revealVerticalScrollBar();
    virtual void startScroll();
    virtual void completeScroll();
    // The last steps of draw(), each run only if its pending flag was set when that draw began.
    virtual void handlePendingScroll();
    virtual void handlePendingRevealScrollBars();

    // The handlers from here on are bound to listeners and tweens in the constructor through their
    // virtual names, so overriding one is enough to replace it; no listener has to be changed.
    virtual void viewPort_resizeHandler(const scene::events::EventPtr& event);
    virtual void childProperties_onChange(const core::PropertyProxyPtr& proxy, const std::string& name);
    virtual void verticalScrollBar_changeHandler(const scene::events::EventPtr& event);
    virtual void horizontalScrollBar_changeHandler(const scene::events::EventPtr& event);
    virtual void horizontalScrollBar_beginInteractionHandler(const scene::events::EventPtr& event);
    virtual void horizontalScrollBar_endInteractionHandler(const scene::events::EventPtr& event);
    virtual void verticalScrollBar_beginInteractionHandler(const scene::events::EventPtr& event);
    virtual void verticalScrollBar_endInteractionHandler(const scene::events::EventPtr& event);
    virtual void horizontalAutoScrollTween_onComplete();
    virtual void verticalAutoScrollTween_onComplete();
    virtual void horizontalScrollBarHideTween_onComplete();
    virtual void verticalScrollBarHideTween_onComplete();
    virtual void scroller_touchHandler(const scene::events::EventPtr& event);
    virtual void scroller_enterFrameHandler(const scene::events::EventPtr& event);
    virtual void stage_touchHandler(const scene::events::EventPtr& event);
    virtual void exclusiveTouch_changeHandler(const scene::events::EventPtr& event, int32_t touchID);
    virtual void nativeStage_mouseWheelHandler(const std::shared_ptr<platform::events::Event>& event);
    virtual void nativeStage_orientationChangeHandler(const std::shared_ptr<platform::events::Event>& event);
    virtual void horizontalScrollBar_touchHandler(const scene::events::EventPtr& event);
    virtual void verticalScrollBar_touchHandler(const scene::events::EventPtr& event);
    virtual void scroller_addedToStageHandler(const scene::events::EventPtr& event);
    virtual void scroller_removedFromStageHandler(const scene::events::EventPtr& event);

    // Helpers of our own.
    bool isHorizontalTweenRunning() const { return _horizontalAutoScrollTween != nullptr; }
    bool isVerticalTweenRunning() const { return _verticalAutoScrollTween != nullptr; }
    // A bar is known by its interface, and this finds the display object behind it. The result is
    // null for a null bar or one that is not a display object, and it does not own anything.
    static scene::display::DisplayObject* asDisplay(const IScrollBarPtr& bar);
    // Null when no view port is set.
    scene::display::DisplayObject* viewPortDisplay() const { return mViewPortControl.get(); }
    // Whether the point (in this scroller's space) lies in the view port's window.
    bool isInsideViewPort(double x, double y) const;
    // Scene-graph units per inch at this moment.
    static double pixelsPerInch();
    // Takes the field by reference and sets it to null, even if there is no juggler. Passing a
    // copy would leave the field set and the scroll seemingly running.
    void removeFromJuggler(scene::animation::TweenPtr& tween);
    scene::animation::TweenPtr makePositionTween(std::string_view property, double target, double duration,
                                                 const platform::lang::FunctionPtr& onComplete);
    void throwAlong(bool horizontal, double pixelsPerMS);
    void finishScrollingAlong(bool horizontal);
    void refreshAutoScrollTweenEndRatio(bool horizontal);
    void hideScrollBar(bool horizontal, double delay);
    void revealScrollBar(bool horizontal);
    void scrollBarTouch(bool horizontal, const scene::events::EventPtr& event);
    // Called with false by both dispose() and the destructor, so turning it off twice must be
    // allowed.
    void listenToStage(bool listen);
    void listenToExclusiveTouch(bool listen);

    // Start as the default child names but belong to the instance, so a subclass can give its bars
    // other names without touching the constants.
    std::string horizontalScrollBarName{DEFAULT_CHILD_NAME_HORIZONTAL_SCROLL_BAR};
    std::string verticalScrollBarName{DEFAULT_CHILD_NAME_VERTICAL_SCROLL_BAR};
    IScrollBarPtr horizontalScrollBar;
    IScrollBarPtr verticalScrollBar;
    // The space between the scroller's edges and the view port's window. All four are NaN until
    // the first offset calculation, and until then isInsideViewPort() answers false for any point.
    double _topViewPortOffset = NaN;
    double _rightViewPortOffset = NaN;
    double _bottomViewPortOffset = NaN;
    double _leftViewPortOffset = NaN;
    bool _hasHorizontalScrollBar = false;
    bool _hasVerticalScrollBar = false;
    // -1 marks no touch, which leaves 0 free as a real touch ID. Compare with -1 or test for zero
    // or more; do not test for truth.
    int32_t _horizontalScrollBarTouchPointID = -1;
    int32_t _verticalScrollBarTouchPointID = -1;
    int32_t _touchPointID = -1;
    double _startTouchX = NaN;
    double _startTouchY = NaN;
    double _startHorizontalScrollPosition = NaN;
    double _startVerticalScrollPosition = NaN;
    double _currentTouchX = NaN;
    double _currentTouchY = NaN;
    int32_t _previousTouchTime = 0;
    double _previousTouchX = NaN;
    double _previousTouchY = NaN;
    double _velocityX = 0;
    double _velocityY = 0;
    // Velocity samples for each axis. The constructor reserves one place more than the cap so that
    // adding a sample does not reallocate.
    std::vector<double> _previousVelocityX;
    std::vector<double> _previousVelocityY;
    // The view port size last taken into account, written by draw() after its loop and by the
    // resize handler. It is what tells a real resize from a repeated event.
    double _lastViewPortWidth = 0;
    double _lastViewPortHeight = 0;
    // Carries the news of a resize from the handler to the loop in draw(), which clears it before
    // each pass and stops when it stays false.
    bool _hasViewPortBoundsChanged = false;
    scene::animation::TweenPtr _horizontalAutoScrollTween;
    scene::animation::TweenPtr _verticalAutoScrollTween;
    bool _isDraggingHorizontally = false;
    bool _isDraggingVertically = false;
    // While true, resize events from the view port are dropped without being recorded. It must go
    // back to false afterwards, or real changes of the content size would go unnoticed.
    bool ignoreViewPortResizing = false;
    std::shared_ptr<scene::display::Quad> _touchBlocker;
    supportclasses::IViewPortPtr _viewPort;
    bool _measureViewPort = true;
    bool _snapToPages = false;
    platform::lang::FunctionPtr _horizontalScrollBarFactory;
    std::string _customHorizontalScrollBarName; // empty: none
    core::PropertyProxyPtr _horizontalScrollBarProperties;
    std::string _verticalScrollBarPosition{VERTICAL_SCROLL_BAR_POSITION_RIGHT};
    platform::lang::FunctionPtr _verticalScrollBarFactory;
    std::string _customVerticalScrollBarName;
    core::PropertyProxyPtr _verticalScrollBarProperties;
    double actualHorizontalScrollStep = 1;
    // NaN leaves the choice of step to the scroller; the number beside it is the one in use.
    double explicitHorizontalScrollStep = NaN;
    double _targetHorizontalScrollPosition = NaN;
    double _horizontalScrollPosition = 0;
    double _minHorizontalScrollPosition = 0;
    // Both limits start at 0, so before the first draw there is no range to scroll through.
    double _maxHorizontalScrollPosition = 0;
    int32_t _horizontalPageIndex = 0;
    int32_t _horizontalPageCount = 1;
    std::string _horizontalScrollPolicy{SCROLL_POLICY_AUTO};
    double actualVerticalScrollStep = 1;
    double explicitVerticalScrollStep = NaN;
    double _verticalMouseWheelScrollStep = NaN;
    double _targetVerticalScrollPosition = NaN;
    double _verticalScrollPosition = 0;
    double _minVerticalScrollPosition = 0;
    double _maxVerticalScrollPosition = 0;
    int32_t _verticalPageIndex = 0;
    int32_t _verticalPageCount = 1;
    std::string _verticalScrollPolicy{SCROLL_POLICY_AUTO};
    bool _clipContent = true;
    double actualPageWidth = 0;
    double explicitPageWidth = NaN;
    double actualPageHeight = 0;
    double explicitPageHeight = NaN;
    bool _hasElasticEdges = true;
    double _elasticity = 0.33;
    double _throwElasticity = 0.05;
    std::string _scrollBarDisplayMode{SCROLL_BAR_DISPLAY_MODE_FLOAT};
    std::string _interactionMode{INTERACTION_MODE_TOUCH};
    double originalBackgroundWidth = NaN;
    double originalBackgroundHeight = NaN;
    // Either one of the two skins below or null. The skin setters compare it with the skin being
    // replaced to learn whether that skin is a child at the moment, so it must be cleared whenever
    // the child is removed.
    scene::display::DisplayObjectPtr currentBackgroundSkin;
    scene::display::DisplayObjectPtr _backgroundSkin;
    scene::display::DisplayObjectPtr _backgroundDisabledSkin;
    bool _autoHideBackground = false;
    double _minimumDragDistance = 0.04;
    double _minimumPageThrowVelocity = 5;
    scene::animation::TweenPtr _horizontalScrollBarHideTween;
    scene::animation::TweenPtr _verticalScrollBarHideTween;
    double _hideScrollBarAnimationDuration = 0.2;
    std::string _hideScrollBarAnimationEase{"easeOut"};
    double _elasticSnapDuration = 0.5;
    // The natural logarithm of 0.998, and it has to agree with the default rate on the next line:
    // setDecelerationRate returns early for an equal rate, so setting 0.998 on a new scroller
    // would not correct a wrong start value.
    double _logDecelerationRate = -0.0020020026706730793;
    double _decelerationRate = DECELERATION_RATE_NORMAL;
    // The value that setDecelerationRate works out for 0.998: -0.1 divided by 16.67 times the
    // logarithm above. Changing the default rate means changing this number and the logarithm too.
    double _fixedThrowDuration = 2.996998998998728;
    bool _useFixedThrowDuration = true;
    double _pageThrowDuration = 0.5;
    double _mouseWheelScrollDuration = 0.35;
    std::string _throwEase{"easeOut"};
    bool _snapScrollPositionsToPixels = false;
    bool _horizontalScrollBarIsScrolling = false;
    bool _verticalScrollBarIsScrolling = false;
    bool _isScrolling = false;
    bool _isScrollingStopped = false;
    // A request waiting for the next draw. NaN positions and -1 page indexes mean nothing is
    // waiting on that axis, so the two axes can be requested separately.
    double pendingHorizontalScrollPosition = NaN;
    double pendingVerticalScrollPosition = NaN;
    int32_t pendingHorizontalPageIndex = -1;
    int32_t pendingVerticalPageIndex = -1;
    double pendingScrollDuration = NaN;
    bool isScrollBarRevealPending = false;
    double _revealScrollBarsDuration = 1;
    double _horizontalAutoScrollTweenEndRatio = 1;
    double _verticalAutoScrollTweenEndRatio = 1;

  private:
    // Pixel snapping rounds halves up, towards the end of the content.
    static double nearest(double value) { return std::floor(value + 0.5); }

    // The reference must be to one of the sides in mPadding, as the setter writes through it.
    void setPaddingSide(double& side, double value);
    void setPolicy(std::string& policy, std::string_view value);
    // Moves the change callback to the new proxy but does not store it; the caller assigns the
    // result and raises the styles flag.
    core::PropertyProxyPtr proxyFrom(const platform::lang::Value& value,
                                     const core::PropertyProxyPtr& current);
    void destroyScrollBar(bool horizontal);
    void makeScrollBar(bool horizontal);

    // The same object as _viewPort, seen as a control, and written only by setViewPort. Both
    // pointers share ownership, so clearing one alone would keep the view port alive and the two
    // views out of step.
    std::shared_ptr<core::UIControl> mViewPortControl;
    // Where the listeners went, so they come off the same objects.
    std::weak_ptr<platform::display::Stage> mNativeStage;
    // Weak pointers, so a scroller does not keep a stage alive; once the stage is gone, lock()
    // gives null and there is nothing left to detach from.
    std::weak_ptr<scene::display::Stage> mTouchStage;
    std::weak_ptr<events::ExclusiveTouch> mExclusiveTouch;

    // The bound handlers, filled in by the constructor and kept unchanged. Pass these members to
    // both the add and the remove call; binding a method again for the removal would make a
    // different Function object.
    platform::lang::FunctionPtr mViewPortResizeHandler;
    platform::lang::FunctionPtr mChildPropertiesChange;
    platform::lang::FunctionPtr mHorizontalChangeHandler;
    platform::lang::FunctionPtr mVerticalChangeHandler;
    platform::lang::FunctionPtr mHorizontalBeginHandler;
    platform::lang::FunctionPtr mHorizontalEndHandler;
    platform::lang::FunctionPtr mVerticalBeginHandler;
    platform::lang::FunctionPtr mVerticalEndHandler;
    platform::lang::FunctionPtr mHorizontalTweenComplete;
    platform::lang::FunctionPtr mVerticalTweenComplete;
    platform::lang::FunctionPtr mHorizontalTweenUpdate;
    platform::lang::FunctionPtr mVerticalTweenUpdate;
    platform::lang::FunctionPtr mHorizontalHideComplete;
    platform::lang::FunctionPtr mVerticalHideComplete;
    platform::lang::FunctionPtr mTouchHandler;
    platform::lang::FunctionPtr mEnterFrameHandler;
    platform::lang::FunctionPtr mStageTouchHandler;
    platform::lang::FunctionPtr mExclusiveTouchChangeHandler;
    platform::lang::FunctionPtr mMouseWheelHandler;
    platform::lang::FunctionPtr mOrientationChangeHandler;
    platform::lang::FunctionPtr mHorizontalBarTouchHandler;
    platform::lang::FunctionPtr mVerticalBarTouchHandler;
    platform::lang::FunctionPtr mAddedToStageHandler;
    platform::lang::FunctionPtr mRemovedFromStageHandler;
};

using ScrollerPtr = std::shared_ptr<Scroller>;

} // namespace ui::controls
