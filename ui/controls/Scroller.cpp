/*
 * Stores the scroller's settings and turns each draw into a settled layout. Most setters compare,
 * store and raise an invalidation flag; draw() reads the flags and rebuilds only what they name,
 * in a fixed order: bars, styles, measuring, scroll limits, layout, clip rectangle and finally
 * waiting scroll requests. A view port that resizes during a draw reports back through
 * viewPort_resizeHandler, which asks the running draw for another pass; outside a draw the same
 * handler invalidates the size. The scroller's own children go through the raw child helpers,
 * which choose between the container interface and the plain child calls. A view port must be set
 * before the first draw.
 */
#include "ui/controls/Scroller.h"

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/lang/Error.h"
#include "scene/animation/Juggler.h"
#include "scene/animation/Tween.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Quad.h"
#include "scene/events/Event.h"
#include "scene/events/TouchEvent.h"
#include "ui/controls/ControlSetters.h"
#include "ui/controls/IScrollContainer.h"
#include "ui/controls/SimpleScrollBar.h"
#include "ui/events/UIEventType.h"

#include <cmath>

namespace ui::controls {

using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::NativeObject;
using platform::lang::Value;
using scene::display::DisplayObject;
using scene::display::DisplayObjectPtr;
using scene::events::Event;

// Scratch storage shared between instances: a value in it lasts only until the next location is
// read, so copy the coordinates out before calling anything that may read another touch.
platform::geom::Point Scroller::HELPER_POINT;

namespace {

using namespace setters;

} // namespace

const FunctionPtr& Scroller::defaultScrollBarFactory() {
    // Built on the first call and shared by all scrollers from then on. Only the factory is
    // shared; each call of it makes a separate bar, so the two axes never hold the same one.
    static const FunctionPtr factory =
        Function::make(0, [](auto) { return Value(std::make_shared<SimpleScrollBar>()); });
    return factory;
}

// Each handler is bound once and kept in a member, because removing a listener needs the same
// Function object that was added; setViewPort relies on this. The member pointers name virtual
// methods, so an override in a subclass is reached even though the binding happens in this base
// constructor.
Scroller::Scroller() {
    _horizontalScrollBarFactory = defaultScrollBarFactory();
    _verticalScrollBarFactory = defaultScrollBarFactory();
    // Room for five samples, one above the cap of four, so a sample can be appended before an old
    // one is dropped without reallocating.
    _previousVelocityX.reserve(MAXIMUM_SAVED_VELOCITY_COUNT + 1);
    _previousVelocityY.reserve(MAXIMUM_SAVED_VELOCITY_COUNT + 1);
    mViewPortResizeHandler = Function::bind(this, &Scroller::viewPort_resizeHandler);
    mChildPropertiesChange = Function::bind(this, &Scroller::childProperties_onChange);
    mHorizontalChangeHandler = Function::bind(this, &Scroller::horizontalScrollBar_changeHandler);
    mVerticalChangeHandler = Function::bind(this, &Scroller::verticalScrollBar_changeHandler);
    mHorizontalBeginHandler = Function::bind(this, &Scroller::horizontalScrollBar_beginInteractionHandler);
    mHorizontalEndHandler = Function::bind(this, &Scroller::horizontalScrollBar_endInteractionHandler);
    mVerticalBeginHandler = Function::bind(this, &Scroller::verticalScrollBar_beginInteractionHandler);
    mVerticalEndHandler = Function::bind(this, &Scroller::verticalScrollBar_endInteractionHandler);
    mHorizontalTweenComplete = Function::bind(this, &Scroller::horizontalAutoScrollTween_onComplete);
    mVerticalTweenComplete = Function::bind(this, &Scroller::verticalAutoScrollTween_onComplete);
    mHorizontalTweenUpdate = Function::bind(this, &Scroller::onHorizontalAutoScrollTweenUpdate);
    mVerticalTweenUpdate = Function::bind(this, &Scroller::onVerticalAutoScrollTweenUpdate);
    mHorizontalHideComplete = Function::bind(this, &Scroller::horizontalScrollBarHideTween_onComplete);
    mVerticalHideComplete = Function::bind(this, &Scroller::verticalScrollBarHideTween_onComplete);
    mTouchHandler = Function::bind(this, &Scroller::scroller_touchHandler);
    mEnterFrameHandler = Function::bind(this, &Scroller::scroller_enterFrameHandler);
    mStageTouchHandler = Function::bind(this, &Scroller::stage_touchHandler);
    mExclusiveTouchChangeHandler = Function::bind(this, &Scroller::exclusiveTouch_changeHandler);
    mMouseWheelHandler = Function::bind(this, &Scroller::nativeStage_mouseWheelHandler);
    mOrientationChangeHandler = Function::bind(this, &Scroller::nativeStage_orientationChangeHandler);
    mHorizontalBarTouchHandler = Function::bind(this, &Scroller::horizontalScrollBar_touchHandler);
    mVerticalBarTouchHandler = Function::bind(this, &Scroller::verticalScrollBar_touchHandler);
    mAddedToStageHandler = Function::bind(this, &Scroller::scroller_addedToStageHandler);
    mRemovedFromStageHandler = Function::bind(this, &Scroller::scroller_removedFromStageHandler);
    // These two listeners are attached for the life of the scroller. The other handlers are only
    // prepared here and are attached when the objects they listen to exist.
    addEventListener(Event::ADDED_TO_STAGE, mAddedToStageHandler);
    addEventListener(Event::REMOVED_FROM_STAGE, mRemovedFromStageHandler);
}

Scroller::~Scroller() {
    // Tweens hold their target weakly; the juggler must still let go of them.
    removeFromJuggler(_horizontalAutoScrollTween);
    removeFromJuggler(_verticalAutoScrollTween);
    removeFromJuggler(_horizontalScrollBarHideTween);
    removeFromJuggler(_verticalScrollBarHideTween);
    // dispose() makes the same call, so for a scroller that was disposed first this is a repeat;
    // listenToStage(false) has to stay harmless when nothing is attached any more.
    listenToStage(false);
}

ClassInfo& Scroller::staticClassInfo() {
    // Holds just the class name and its parent until registerClass() adds the properties to this
    // same object.
    static ClassInfo info("ui.controls::Scroller", &UIControl::staticClassInfo());
    return info;
}

void Scroller::registerClass() {
    using S = Scroller;
    // Wraps a text getter and setter as a pair of Value functions. The setter side converts with
    // toString(), so a value of another type arrives as its text form.
    auto text = [](const std::string& (S::*get)() const, void (S::*set)(std::string_view)) {
        return std::pair([get](const NativeObject& o) { return Value((static_cast<const S&>(o).*get)()); },
                         [set](NativeObject& o, const Value& v) { (static_cast<S&>(o).*set)(v.toString()); });
    };
    ClassInfo& info = staticClassInfo();
    // Properties given with a getter alone, such as the scroll limits, page counts and
    // isScrolling, are results of layout or scrolling and have no setter to pass.
    info.property<S>("horizontalScrollPosition", &S::horizontalScrollPosition,
                     &S::setHorizontalScrollPosition)
        .property<S>("verticalScrollPosition", &S::verticalScrollPosition, &S::setVerticalScrollPosition)
        .property<S>("horizontalScrollStep", &S::horizontalScrollStep, &S::setHorizontalScrollStep)
        .property<S>("verticalScrollStep", &S::verticalScrollStep, &S::setVerticalScrollStep)
        .property<S>("verticalMouseWheelScrollStep", &S::verticalMouseWheelScrollStep,
                     &S::setVerticalMouseWheelScrollStep)
        .property<S>("measureViewPort", &S::measureViewPort, &S::setMeasureViewPort)
        .property<S>("snapToPages", &S::snapToPages, &S::setSnapToPages)
        .property<S>("clipContent", &S::clipContent, &S::setClipContent)
        .property<S>("pageWidth", &S::pageWidth, &S::setPageWidth)
        .property<S>("pageHeight", &S::pageHeight, &S::setPageHeight)
        .property<S>("hasElasticEdges", &S::hasElasticEdges, &S::setHasElasticEdges)
        .property<S>("elasticity", &S::elasticity, &S::setElasticity)
        .property<S>("throwElasticity", &S::throwElasticity, &S::setThrowElasticity)
        .property<S>("autoHideBackground", &S::autoHideBackground, &S::setAutoHideBackground)
        .property<S>("minimumDragDistance", &S::minimumDragDistance, &S::setMinimumDragDistance)
        .property<S>("minimumPageThrowVelocity", &S::minimumPageThrowVelocity,
                     &S::setMinimumPageThrowVelocity)
        .property<S>("padding", &S::padding, &S::setPadding)
        .property<S>("paddingTop", &S::paddingTop, &S::setPaddingTop)
        .property<S>("paddingRight", &S::paddingRight, &S::setPaddingRight)
        .property<S>("paddingBottom", &S::paddingBottom, &S::setPaddingBottom)
        .property<S>("paddingLeft", &S::paddingLeft, &S::setPaddingLeft)
        .property<S>("hideScrollBarAnimationDuration", &S::hideScrollBarAnimationDuration,
                     &S::setHideScrollBarAnimationDuration)
        .property<S>("elasticSnapDuration", &S::elasticSnapDuration, &S::setElasticSnapDuration)
        .property<S>("decelerationRate", &S::decelerationRate, &S::setDecelerationRate)
        .property<S>("useFixedThrowDuration", &S::useFixedThrowDuration, &S::setUseFixedThrowDuration)
        .property<S>("pageThrowDuration", &S::pageThrowDuration, &S::setPageThrowDuration)
        .property<S>("mouseWheelScrollDuration", &S::mouseWheelScrollDuration,
                     &S::setMouseWheelScrollDuration)
        .property<S>("snapScrollPositionsToPixels", &S::snapScrollPositionsToPixels,
                     &S::setSnapScrollPositionsToPixels)
        .property<S>("revealScrollBarsDuration", &S::revealScrollBarsDuration,
                     &S::setRevealScrollBarsDuration)
        .property<S>("minHorizontalScrollPosition", &S::minHorizontalScrollPosition)
        .property<S>("maxHorizontalScrollPosition", &S::maxHorizontalScrollPosition)
        .property<S>("minVerticalScrollPosition", &S::minVerticalScrollPosition)
        .property<S>("maxVerticalScrollPosition", &S::maxVerticalScrollPosition)
        .property<S>("horizontalPageIndex", &S::horizontalPageIndex)
        .property<S>("verticalPageIndex", &S::verticalPageIndex)
        .property<S>("horizontalPageCount", &S::horizontalPageCount)
        .property<S>("verticalPageCount", &S::verticalPageCount)
        .property<S>("isScrolling", &S::isScrolling);
    // The loop works because these entries all have one tuple type: a name, a getter returning a
    // const string reference and a setter taking a string_view. A property with any other
    // signature has to be registered outside this list.
    for (auto [name, get, set] : {
             std::tuple{"horizontalScrollPolicy", &S::horizontalScrollPolicy, &S::setHorizontalScrollPolicy},
             std::tuple{"verticalScrollPolicy", &S::verticalScrollPolicy, &S::setVerticalScrollPolicy},
             std::tuple{"scrollBarDisplayMode", &S::scrollBarDisplayMode, &S::setScrollBarDisplayMode},
             std::tuple{"interactionMode", &S::interactionMode, &S::setInteractionMode},
             std::tuple{"verticalScrollBarPosition", &S::verticalScrollBarPosition,
                        &S::setVerticalScrollBarPosition},
             std::tuple{"throwEase", &S::throwEase, &S::setThrowEase},
             std::tuple{"hideScrollBarAnimationEase", &S::hideScrollBarAnimationEase,
                        &S::setHideScrollBarAnimationEase},
         }) {
        auto [getter, setter] = text(get, set);
        info.addProperty(name, getter, setter);
    }
    // Registered by hand because the getter is not const: it creates the proxy on first use. The
    // const_cast lets a read through the const object do that, so merely reading this property can
    // allocate a proxy.
    info.addProperty(
        "horizontalScrollBarProperties",
        [](const NativeObject& o) {
            return Value(const_cast<S&>(static_cast<const S&>(o)).horizontalScrollBarProperties());
        },
        [](NativeObject& o, const Value& v) { static_cast<S&>(o).setHorizontalScrollBarProperties(v); });
    info.addProperty(
        "verticalScrollBarProperties",
        [](const NativeObject& o) {
            return Value(const_cast<S&>(static_cast<const S&>(o)).verticalScrollBarProperties());
        },
        [](NativeObject& o, const Value& v) { static_cast<S&>(o).setVerticalScrollBarProperties(v); });
}

// --- properties ---

void Scroller::setViewPort(supportclasses::IViewPortPtr value) {
    // Setting the same view port again does nothing, so its listener is not added twice and its
    // place among the children is kept.
    if (_viewPort == value) return;
    std::shared_ptr<core::UIControl> control;
    if (value) {
        // The cast and its check come before the old view port is detached. If the new one is not
        // a UIControl, the exception leaves the scroller with its old view port, listener and
        // child intact.
        control = std::dynamic_pointer_cast<core::UIControl>(value);
        if (!control) throw platform::lang::TypeError("A viewPort must be a UI control.");
    }
    // The old control loses its listener as well as its place; otherwise its later resizes would
    // still invalidate this scroller.
    if (mViewPortControl) {
        mViewPortControl->removeEventListener(events::UIEventType::RESIZE, mViewPortResizeHandler);
        removeRawChildInternal(mViewPortControl.get());
    }
    // Both members change together and refer to the same object, one through the view port
    // interface and one as a control. A null value clears both, after which draw() throws until
    // another view port is set.
    _viewPort = std::move(value);
    mViewPortControl = std::move(control);
    if (mViewPortControl) {
        mViewPortControl->addEventListener(events::UIEventType::RESIZE, mViewPortResizeHandler);
        // Index 0 puts the view port beneath the scroller's other raw children, so bars already
        // present stay on top of it.
        addRawChildAtInternal(mViewPortControl, 0);
    }
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Scroller::setMeasureViewPort(bool value) {
    if (_measureViewPort == value) return;
    _measureViewPort = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Scroller::setSnapToPages(bool value) {
    if (_snapToPages == value) return;
    _snapToPages = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setHorizontalScrollBarFactory(FunctionPtr value) {
    if (Function::same(_horizontalScrollBarFactory, value)) return;
    _horizontalScrollBarFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

void Scroller::setCustomHorizontalScrollBarName(std::string_view value) {
    if (storeText(_customHorizontalScrollBarName, value)) invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

void Scroller::setVerticalScrollBarFactory(FunctionPtr value) {
    if (Function::same(_verticalScrollBarFactory, value)) return;
    _verticalScrollBarFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

void Scroller::setCustomVerticalScrollBarName(std::string_view value) {
    if (storeText(_customVerticalScrollBarName, value)) invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

// Created on first request with the change callback already attached, so editing a property
// through the returned proxy marks the styles invalid without a further setter call.
const core::PropertyProxyPtr& Scroller::horizontalScrollBarProperties() {
    if (!_horizontalScrollBarProperties)
        _horizontalScrollBarProperties = std::make_shared<core::PropertyProxy>(mChildPropertiesChange);
    return _horizontalScrollBarProperties;
}

const core::PropertyProxyPtr& Scroller::verticalScrollBarProperties() {
    if (!_verticalScrollBarProperties)
        _verticalScrollBarProperties = std::make_shared<core::PropertyProxy>(mChildPropertiesChange);
    return _verticalScrollBarProperties;
}

// Takes over a value that is already a proxy as it is, and builds one from any other value. The
// caller stores the result; this method only moves the change callback from the current proxy to
// the new one.
core::PropertyProxyPtr Scroller::proxyFrom(const Value& value, const core::PropertyProxyPtr& current) {
    auto proxy = value.asNative<core::PropertyProxy>();
    if (!proxy) proxy = core::PropertyProxy::fromObject(value);
    // Without this a replaced proxy that someone else still holds would go on invalidating the
    // scroller's styles.
    if (current) current->removeOnChangeCallback(mChildPropertiesChange);
    proxy->addOnChangeCallback(mChildPropertiesChange);
    return proxy;
}

void Scroller::setHorizontalScrollBarProperties(const Value& value) {
    auto proxy = value.asNative<core::PropertyProxy>();
    // Returning early for the proxy already in use avoids taking its callback off and putting it
    // back, and avoids a needless restyle. Any other value, even a plain object with equal
    // contents, is converted and stored.
    if (proxy && proxy == _horizontalScrollBarProperties) return;
    _horizontalScrollBarProperties = proxyFrom(value, _horizontalScrollBarProperties);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setVerticalScrollBarProperties(const Value& value) {
    auto proxy = value.asNative<core::PropertyProxy>();
    if (proxy && proxy == _verticalScrollBarProperties) return;
    _verticalScrollBarProperties = proxyFrom(value, _verticalScrollBarProperties);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setVerticalScrollBarPosition(std::string_view value) {
    if (storeText(_verticalScrollBarPosition, value)) invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setHorizontalScrollStep(double value) {
    if (storeNumber(explicitHorizontalScrollStep, value)) invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setVerticalScrollStep(double value) {
    if (storeNumber(explicitVerticalScrollStep, value)) invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setVerticalMouseWheelScrollStep(double value) {
    if (storeNumber(_verticalMouseWheelScrollStep, value)) invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setHorizontalScrollPosition(double value) {
    // Rounding comes before the comparison, so a move that stays within the same pixel changes
    // nothing. With snapping on and a stored position of 11, a new value of 10.6 becomes 11 and
    // the method returns without invalidating.
    if (_snapScrollPositionsToPixels) value = nearest(value);
    if (_horizontalScrollPosition == value) return;
    // NaN equals nothing, so it always passes the comparison above and is caught here, before it
    // can be stored. Rounding does not hide it, as the floor of NaN is still NaN.
    if (std::isnan(value)) throw platform::lang::ArgumentError("horizontalScrollPosition cannot be NaN.");
    _horizontalScrollPosition = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setVerticalScrollPosition(double value) {
    if (_snapScrollPositionsToPixels) value = nearest(value);
    if (_verticalScrollPosition == value) return;
    if (std::isnan(value)) throw platform::lang::ArgumentError("verticalScrollPosition cannot be NaN.");
    _verticalScrollPosition = value;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

// A policy decides both how far an axis may scroll and whether it has a bar, so two flags are
// raised: one refreshes the scroll values, the other makes draw() create the bars again.
void Scroller::setPolicy(std::string& policy, std::string_view value) {
    if (!storeText(policy, value)) return;
    invalidate(INVALIDATION_FLAG_SCROLL);
    invalidate(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
}

void Scroller::setHorizontalScrollPolicy(std::string_view value) {
    setPolicy(_horizontalScrollPolicy, value);
}

void Scroller::setVerticalScrollPolicy(std::string_view value) {
    setPolicy(_verticalScrollPolicy, value);
}

void Scroller::setClipContent(bool value) {
    if (_clipContent == value) return;
    _clipContent = value;
    // This flag alone leads draw() to refreshClipRect() but not to the view port bounds, the
    // scroll values or the child layout.
    invalidate(INVALIDATION_FLAG_CLIPPING);
}

void Scroller::setPageWidth(double value) {
    // NaN stands for no explicit width, and since NaN never equals itself, the second half is
    // needed to see NaN over NaN as no change.
    if (explicitPageWidth == value || (std::isnan(explicitPageWidth) && std::isnan(value))) return;
    explicitPageWidth = value;
    // Clearing the explicit width resets the actual one to 0 rather than NaN, so pageWidth()
    // always returns a number after this call unless the caller's own value says otherwise.
    actualPageWidth = std::isnan(value) ? 0 : value;
}

void Scroller::setPageHeight(double value) {
    if (explicitPageHeight == value || (std::isnan(explicitPageHeight) && std::isnan(value))) return;
    explicitPageHeight = value;
    actualPageHeight = std::isnan(value) ? 0 : value;
}

void Scroller::setScrollBarDisplayMode(std::string_view value) {
    if (storeText(_scrollBarDisplayMode, value)) invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setInteractionMode(std::string_view value) {
    if (storeText(_interactionMode, value)) invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setBackgroundSkin(DisplayObjectPtr value) {
    if (_backgroundSkin == value) return;
    // A skin is a child only while it is the current one. Replacing the skin that is on display
    // removes it here and clears the pointer; a skin that is not on display needs no removal. The
    // new skin is picked up when draw() calls refreshBackgroundSkin().
    if (_backgroundSkin && currentBackgroundSkin == _backgroundSkin) {
        removeRawChildInternal(_backgroundSkin.get());
        currentBackgroundSkin = nullptr;
    }
    _backgroundSkin = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setBackgroundDisabledSkin(DisplayObjectPtr value) {
    if (_backgroundDisabledSkin == value) return;
    if (_backgroundDisabledSkin && currentBackgroundSkin == _backgroundDisabledSkin) {
        removeRawChildInternal(_backgroundDisabledSkin.get());
        currentBackgroundSkin = nullptr;
    }
    _backgroundDisabledSkin = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setAutoHideBackground(bool value) {
    if (_autoHideBackground == value) return;
    _autoHideBackground = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

// The side is a reference into mPadding, so the four public setters share one store and one flag.
void Scroller::setPaddingSide(double& side, double value) {
    if (storeNumber(side, value)) invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setPaddingTop(double value) {
    setPaddingSide(mPadding.top, value);
}
void Scroller::setPaddingRight(double value) {
    setPaddingSide(mPadding.right, value);
}
void Scroller::setPaddingBottom(double value) {
    setPaddingSide(mPadding.bottom, value);
}
void Scroller::setPaddingLeft(double value) {
    setPaddingSide(mPadding.left, value);
}

void Scroller::setDecelerationRate(double value) {
    if (_decelerationRate == value) return;
    _decelerationRate = value;
    // The logarithm is kept beside the rate so that it need not be taken again whenever a throw is
    // worked out. Both derived values must be renewed with the rate, so change it only through
    // this setter.
    _logDecelerationRate = std::log(_decelerationRate);
    // The logarithm of a power is the exponent times the logarithm, so the divisor is 16.67 times
    // the log of the rate. For 0.998 that is 16.67 * -0.002002 = -0.03337, giving about 2.997; for
    // 0.99 it is -0.1675, giving about 0.597. A rate of exactly 1 would divide by zero.
    _fixedThrowDuration = -0.1 / std::log(std::pow(_decelerationRate, 1000.0 / 60));
}

void Scroller::setSnapScrollPositionsToPixels(bool value) {
    if (_snapScrollPositionsToPixels == value) return;
    _snapScrollPositionsToPixels = value;
    // Turning snapping on rounds the present positions at once; turning it off leaves them where
    // they are. The setters round again, which changes nothing because a whole number rounds to
    // itself.
    if (value) {
        setHorizontalScrollPosition(nearest(_horizontalScrollPosition));
        setVerticalScrollPosition(nearest(_verticalScrollPosition));
    }
}

// --- drawing ---

void Scroller::draw() {
    // The rest of the method uses mViewPortControl without checking it, so this has to come first.
    if (!_viewPort) throw platform::lang::IllegalOperationError(NO_VIEW_PORT_ERROR);
    // The flags are copied once, so each step below works from the same set even if an earlier
    // step invalidates something. Size and scroll are not const because later steps can raise
    // them.
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    bool scrollInvalid = isInvalid(INVALIDATION_FLAG_SCROLL);
    const bool clippingInvalid = isInvalid(INVALIDATION_FLAG_CLIPPING);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool scrollBarInvalid = isInvalid(INVALIDATION_FLAG_SCROLL_BAR_RENDERER);
    const bool pendingScrollInvalid = isInvalid(INVALIDATION_FLAG_PENDING_SCROLL);
    const bool pendingRevealInvalid = isInvalid(INVALIDATION_FLAG_PENDING_REVEAL_SCROLL_BARS);

    // Bars are created before the steps that style, enable and validate them, so new ones go
    // through all three in the same draw.
    if (scrollBarInvalid) createScrollBars();
    if (sizeInvalid || stylesInvalid || stateInvalid) refreshBackgroundSkin();
    if (scrollBarInvalid || stylesInvalid) {
        refreshScrollBarStyles();
        refreshInteractionModeEvents();
    }
    if (scrollBarInvalid || stateInvalid) refreshEnabled();
    // Validating the bars now settles their sizes before the offsets and bounds below are worked
    // out.
    if (horizontalScrollBar) horizontalScrollBar->validate();
    if (verticalScrollBar) verticalScrollBar->validate();

    // An explicit size of NaN means that no size was set on that axis, so one missing side is
    // enough to need measuring.
    const bool needsMeasurement = std::isnan(explicitWidth) || std::isnan(explicitHeight);
    // Kept for comparison after the loop, since refreshScrollValues() may move the limits in any
    // pass.
    const double oldMaxHorizontalScrollPosition = _maxHorizontalScrollPosition;
    const double oldMaxVerticalScrollPosition = _maxVerticalScrollPosition;
    const bool contentChanged = scrollInvalid || dataInvalid;

    // A view port that resizes in answer to its own bounds cannot hold the
    // validation here: the tenth pass's bounds stand.
    for (int pass = 0; pass < 10; ++pass) {
        // Cleared at the start of each pass, so a true value at the end can only come from a
        // resize during this pass.
        _hasViewPortBoundsChanged = false;
        // Measures first with bars forced in and the actual bounds left out, lets the view port
        // size itself on that basis, then works the offsets out again without forcing. The offsets
        // are then ready for autoSizeIfNeeded(), which cannot yet rely on the scroller's own final
        // size.
        if (needsMeasurement && _measureViewPort &&
            (contentChanged || sizeInvalid || stylesInvalid || scrollBarInvalid)) {
            calculateViewPortOffsets(true, false);
            refreshViewPortBoundsWithoutFixedScrollBars();
            calculateViewPortOffsets(false, false);
        }
        // Once raised, this stays true for later passes and for the layout steps after the loop. A
        // scroller that changed its own size therefore also refreshes its view port bounds, bars
        // and clip rectangle.
        if (autoSizeIfNeeded()) sizeInvalid = true;
        // Runs again with the actual bounds, which autoSizeIfNeeded() has just settled; the
        // offsets used for measuring are not the final ones.
        calculateViewPortOffsets(false, true);
        if (contentChanged || sizeInvalid || stylesInvalid || scrollBarInvalid) {
            refreshViewPortBoundsWithFixedScrollBars();
            refreshScrollValues();
        }
        if (!_hasViewPortBoundsChanged) break;
    }
    // Records the settled size, so a later resize event that reports the same numbers is ignored
    // by the handler.
    _lastViewPortWidth = mViewPortControl->width();
    _lastViewPortHeight = mViewPortControl->height();

    // Content that grew or shrank moves the edge a running tween may be heading for, so its end
    // ratio is worked out again. Raising scrollInvalid here also makes the scroll event, layout,
    // bars and clip rectangle follow, even if no position was set.
    if (oldMaxHorizontalScrollPosition != _maxHorizontalScrollPosition) {
        refreshHorizontalAutoScrollTweenEndRatio();
        scrollInvalid = true;
    }
    if (oldMaxVerticalScrollPosition != _maxVerticalScrollPosition) {
        refreshVerticalAutoScrollTweenEndRatio();
        scrollInvalid = true;
    }
    // Sent once the limits are final but before the children are placed, so listeners read the new
    // positions while the view port may still be at its old place.
    if (scrollInvalid) dispatchEventWith(Event::SCROLL);

    showOrHideChildren();
    if (scrollInvalid || sizeInvalid || stylesInvalid || stateInvalid || scrollBarInvalid) layoutChildren();
    if (scrollInvalid || sizeInvalid || stylesInvalid || scrollBarInvalid) refreshScrollBarValues();
    if (scrollInvalid || sizeInvalid || stylesInvalid || scrollBarInvalid || clippingInvalid)
        refreshClipRect();
    // Waiting requests come last, so they meet the limits and page counts of this draw. A request
    // made before the first draw therefore does not run against the initial limits of 0.
    if (pendingScrollInvalid) handlePendingScroll();
    if (pendingRevealInvalid) handlePendingRevealScrollBars();
}

void Scroller::viewPort_resizeHandler(const scene::events::EventPtr&) {
    // Lets the scroller resize the view port itself without taking that as a change from outside.
    if (ignoreViewPortResizing) return;
    const double width = mViewPortControl->width();
    const double height = mViewPortControl->height();
    // Compares with the size last seen, so only a real change costs another pass or another draw.
    if (width == _lastViewPortWidth && height == _lastViewPortHeight) return;
    _lastViewPortWidth = width;
    _lastViewPortHeight = height;
    // During validation the flag asks the loop in draw() for one more pass; at other times a new
    // draw has to be requested.
    if (_isValidating)
        _hasViewPortBoundsChanged = true;
    else
        invalidate(INVALIDATION_FLAG_SIZE);
}

void Scroller::childProperties_onChange(const core::PropertyProxyPtr&, const std::string&) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

// --- raw children ---

int Scroller::numRawChildrenInternal() const {
    // This helper and the ones below ask at run time whether the object is an IScrollContainer,
    // whose ordinary child calls concern its content instead. While the Scroller constructor or
    // destructor runs, the object is not yet or no longer its subclass, so the cast yields null
    // and the plain child calls are used.
    if (auto* container = dynamic_cast<const IScrollContainer*>(this)) return container->numRawChildren();
    return numChildren();
}

DisplayObjectPtr Scroller::addRawChildInternal(DisplayObjectPtr child) {
    if (auto* container = dynamic_cast<IScrollContainer*>(this))
        return container->addRawChild(std::move(child));
    return addChild(std::move(child));
}

DisplayObjectPtr Scroller::addRawChildAtInternal(DisplayObjectPtr child, int index) {
    if (auto* container = dynamic_cast<IScrollContainer*>(this))
        return container->addRawChildAt(std::move(child), index);
    return addChildAt(std::move(child), index);
}

DisplayObjectPtr Scroller::removeRawChildInternal(DisplayObject* child, bool dispose) {
    if (auto* container = dynamic_cast<IScrollContainer*>(this))
        return container->removeRawChild(child, dispose);
    return removeChild(child, dispose);
}

DisplayObjectPtr Scroller::removeRawChildAtInternal(int index, bool dispose) {
    if (auto* container = dynamic_cast<IScrollContainer*>(this))
        return container->removeRawChildAt(index, dispose);
    return removeChildAt(index, dispose);
}

void Scroller::setRawChildIndexInternal(DisplayObject* child, int index) {
    if (auto* container = dynamic_cast<IScrollContainer*>(this))
        return container->setRawChildIndex(child, index);
    setChildIndex(child, index);
}

// --- hit test and disposal ---

DisplayObject* Scroller::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    // Children and the base class answer first, so a control inside the content keeps its own
    // touches.
    if (DisplayObject* found = UIControl::hitTest(localPoint, forTouch)) return found;
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // Gaps in the content still count as the scroller, so a drag can begin on an empty spot. The
    // check above keeps hidden or untouchable scrollers from claiming touches this way.
    return _hitArea.contains(localPoint.x, localPoint.y) ? this : nullptr;
}

void Scroller::dispose() {
    // Listeners on the stage come off before the base class tears the control down, so no stage
    // event reaches a disposed scroller.
    listenToStage(false);
    UIControl::dispose();
}

// --- helpers ---

DisplayObject* Scroller::asDisplay(const IScrollBarPtr& bar) {
    return dynamic_cast<DisplayObject*>(bar.get());
}

// The window includes its left and top edges but not its right and bottom ones. With a width of
// 200, a left offset of 0 and a right offset of 12, x may run from 0 up to but not including 188.
// Offsets that are still NaN make every comparison false, so the answer is no.
bool Scroller::isInsideViewPort(double x, double y) const {
    return x >= _leftViewPortOffset && y >= _topViewPortOffset && x < actualWidth - _rightViewPortOffset &&
           y < actualHeight - _bottomViewPortOffset;
}

void Scroller::removeFromJuggler(scene::animation::TweenPtr& tween) {
    if (!tween) return;
    // The driver may have no juggler, for example during shutdown; the tween is let go of all the
    // same.
    if (scene::animation::Juggler* juggler = scene::core::CurrentDriver::juggler()) juggler->remove(tween);
    // The argument is a reference to the member, so this clears the caller's field, which is also
    // what the running checks look at.
    tween = nullptr;
}

} // namespace ui::controls
