/*
 * Gives a display object deferred drawing, sizing, focus state and a touch area. Setters record a
 * flag through invalidate, which hands the control to the validation queue of the current scene
 * driver; validate later runs draw once for the collected flags. Reaching the stage supplies the
 * queue and starts initialization, after which the style provider is applied, and leaving the
 * stage drops the queue while the flags remain. Sizes pass through setSizeInternal, which settles
 * explicit, minimum and maximum values and announces a resize. Flags raised during a draw are held
 * apart and become the flags of the next validation.
 */
#include "ui/core/UIControl.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/core/CurrentDriver.h"
#include "scene/events/Event.h"
#include "scene/utils/RectangleUtil.h"
#include "ui/core/IFocusDisplayObject.h"
#include "ui/core/IFocusManager.h"
#include "ui/events/UIEventType.h"
#include "ui/skins/IStyleProvider.h"
#include "ui/utils/display/getDisplayObjectDepthFromStage.h"

#include <algorithm>
#include <cmath>

namespace ui::core {

using platform::lang::ArgumentError;
using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::IllegalOperationError;
using scene::events::Event;
using ui::events::UIEventType;

namespace {

// Keeps each flag once, so repeated invalidations do not lengthen the list that isInvalid
// searches.
void addFlag(std::vector<std::string>& flags, std::string_view flag) {
    for (const std::string& f : flags)
        if (f == flag) return;
    flags.emplace_back(flag);
}

} // namespace

UIControl::UIControl() : _styleNameList(std::make_shared<TokenList>()) {
    addEventListener(Event::ADDED_TO_STAGE, Function::bind(this, &UIControl::uiControl_addedToStageHandler));
    addEventListener(Event::REMOVED_FROM_STAGE,
                     Function::bind(this, &UIControl::uiControl_removedFromStageHandler));
    addEventListener(Event::FLATTEN, Function::bind(this, &UIControl::uiControl_flattenHandler));
    // These handlers are stored because they are attached and detached repeatedly; the three above
    // stay registered for the life of the control.
    mFocusInHandler = Function::bind(this, &UIControl::focusInHandler);
    mFocusOutHandler = Function::bind(this, &UIControl::focusOutHandler);
    mLayoutDataChangeHandler = Function::bind(this, &UIControl::layoutData_changeHandler);
}

UIControl::~UIControl() {
    // Layout data is shared and may live longer than the control, so it must not keep a handler
    // bound to it.
    if (_layoutData) _layoutData->removeEventListener(Event::CHANGE, mLayoutDataChangeHandler);
}

ClassInfo& UIControl::staticClassInfo() {
    static ClassInfo info("ui.core::UIControl", &Sprite::staticClassInfo());
    return info;
}

void UIControl::registerClass() {
    staticClassInfo()
        .addProperty(
            "styleName", [](const NativeObject& o) { return static_cast<const UIControl&>(o).styleName(); },
            [](NativeObject& o, const platform::lang::Value& v) {
                // Null and undefined become an empty style name rather than the words "null" or
                // "undefined".
                static_cast<UIControl&>(o).setStyleName(v.isNullish() ? "" : v.toString());
            })
        .property<UIControl>("isQuickHitAreaEnabled", &UIControl::isQuickHitAreaEnabled,
                             &UIControl::setIsQuickHitAreaEnabled)
        .property<UIControl>("isInitialized", &UIControl::isInitialized)
        .property<UIControl>("isEnabled", &UIControl::isEnabled, &UIControl::setIsEnabled)
        .property<UIControl>("minTouchWidth", &UIControl::minTouchWidth, &UIControl::setMinTouchWidth)
        .property<UIControl>("minTouchHeight", &UIControl::minTouchHeight, &UIControl::setMinTouchHeight)
        .property<UIControl>("minWidth", &UIControl::minWidth, &UIControl::setMinWidth)
        .property<UIControl>("minHeight", &UIControl::minHeight, &UIControl::setMinHeight)
        .property<UIControl>("maxWidth", &UIControl::maxWidth, &UIControl::setMaxWidth)
        .property<UIControl>("maxHeight", &UIControl::maxHeight, &UIControl::setMaxHeight)
        .property<UIControl>("includeInLayout", &UIControl::includeInLayout, &UIControl::setIncludeInLayout)
        .property<UIControl>("isFocusEnabled", &UIControl::isFocusEnabled, &UIControl::setIsFocusEnabled)
        .property<UIControl>("focusPadding", &UIControl::focusPadding, &UIControl::setFocusPadding)
        .property<UIControl>("focusPaddingTop", &UIControl::focusPaddingTop, &UIControl::setFocusPaddingTop)
        .property<UIControl>("focusPaddingRight", &UIControl::focusPaddingRight,
                             &UIControl::setFocusPaddingRight)
        .property<UIControl>("focusPaddingBottom", &UIControl::focusPaddingBottom,
                             &UIControl::setFocusPaddingBottom)
        .property<UIControl>("focusPaddingLeft", &UIControl::focusPaddingLeft,
                             &UIControl::setFocusPaddingLeft)
        .property<UIControl>("isCreated", &UIControl::isCreated)
        .property<UIControl>("depth", &UIControl::depth);
}

void UIControl::readDefaultStyleProvider() {
    // A separate flag, not a null test, marks the provider as settled. Null is a valid answer,
    // whether it came from the default or from the setter, and must not cause another lookup.
    if (mStyleProviderRead) return;
    mStyleProviderRead = true;
    _styleProvider = defaultStyleProvider();
}

const std::shared_ptr<skins::IStyleProvider>& UIControl::styleProvider() {
    readDefaultStyleProvider();
    return _styleProvider;
}

void UIControl::setStyleProvider(std::shared_ptr<skins::IStyleProvider> value) {
    // Styles are applied once, at the end of initialization, so a provider given later would have
    // no effect. During initialize() the flag is still false and a change is accepted.
    if (_isInitialized)
        throw IllegalOperationError(
            "The styleProvider property cannot be changed after a component is initialized.");
    mStyleProviderRead = true;
    _styleProvider = std::move(value);
}

void UIControl::setIsEnabled(bool value) {
    if (_isEnabled == value) return;
    _isEnabled = value;
    invalidate(INVALIDATION_FLAG_STATE);
}

void UIControl::setWidth(double value) {
    // NaN stands for "no explicit width" and is unequal even to itself, hence the second half of
    // the test. Without it, clearing an already clear width would invalidate each time.
    const bool same = value == explicitWidth || (std::isnan(value) && std::isnan(explicitWidth));
    if (same) return;
    explicitWidth = value;
    if (std::isnan(value)) {
        // Dropping the explicit width also forgets the old result. No resize is announced at this
        // point; the size flag leaves the new width to the next validation.
        actualWidth = scaledActualWidth = 0;
        invalidate(INVALIDATION_FLAG_SIZE);
    } else {
        // The height goes in as it stands, and setSizeInternal still applies the explicit height
        // or the limits to it.
        setSizeInternal(value, actualHeight, true);
    }
}

void UIControl::setHeight(double value) {
    const bool same = value == explicitHeight || (std::isnan(value) && std::isnan(explicitHeight));
    if (same) return;
    explicitHeight = value;
    if (std::isnan(value)) {
        actualHeight = scaledActualHeight = 0;
        invalidate(INVALIDATION_FLAG_SIZE);
    } else {
        setSizeInternal(actualWidth, value, true);
    }
}

void UIControl::setScaleX(double value) {
    Sprite::setScaleX(value);
    // The unscaled size goes in unchanged, so only the scaled width can differ. Passing false
    // avoids a redraw, but a resize is still dispatched when the scaled size changes.
    setSizeInternal(actualWidth, actualHeight, false);
}

void UIControl::setScaleY(double value) {
    Sprite::setScaleY(value);
    setSizeInternal(actualWidth, actualHeight, false);
}

void UIControl::setMinTouchWidth(double value) {
    if (_minTouchWidth == value) return;
    _minTouchWidth = value;
    // The minimum touch size affects only the hit area, so no validation is requested.
    refreshHitAreaX();
}

void UIControl::setMinTouchHeight(double value) {
    if (_minTouchHeight == value) return;
    _minTouchHeight = value;
    refreshHitAreaY();
}

void UIControl::setMinWidth(double value) {
    if (_minWidth == value) return;
    // Comparisons with NaN are false, so a NaN limit would silently stop limiting in
    // setSizeInternal.
    if (std::isnan(value)) throw ArgumentError("minWidth cannot be NaN");
    _minWidth = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void UIControl::setMinHeight(double value) {
    if (_minHeight == value) return;
    if (std::isnan(value)) throw ArgumentError("minHeight cannot be NaN");
    _minHeight = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void UIControl::setMaxWidth(double value) {
    if (_maxWidth == value) return;
    if (std::isnan(value)) throw ArgumentError("maxWidth cannot be NaN");
    _maxWidth = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void UIControl::setMaxHeight(double value) {
    if (_maxHeight == value) return;
    if (std::isnan(value)) throw ArgumentError("maxHeight cannot be NaN");
    _maxHeight = value;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void UIControl::setIncludeInLayout(bool value) {
    if (_includeInLayout == value) return;
    _includeInLayout = value;
    // The control itself needs no redraw for this; listeners to the event learn that its part in
    // the layout changed.
    dispatchEventWith(UIEventType::LAYOUT_DATA_CHANGE);
}

void UIControl::setLayoutData(layout::ILayoutDataPtr value) {
    if (_layoutData == value) return;
    // The old data is released before the new one is stored, so later changes to the old data no
    // longer reach this control.
    if (_layoutData) _layoutData->removeEventListener(Event::CHANGE, mLayoutDataChangeHandler);
    _layoutData = std::move(value);
    if (_layoutData) _layoutData->addEventListener(Event::CHANGE, mLayoutDataChangeHandler);
    dispatchEventWith(UIEventType::LAYOUT_DATA_CHANGE);
}

void UIControl::requireFocusSupport(const char* message) const {
    // The concrete class decides at run time whether focus is supported, so these setters exist on
    // every control but throw on one without the interface.
    if (!dynamic_cast<const IFocusDisplayObject*>(this)) throw IllegalOperationError(message);
}

void UIControl::setFocusManager(const std::shared_ptr<IFocusManager>& value) {
    requireFocusSupport("Cannot pass a focus manager to a component that does not implement "
                        "ui.core.IFocusDisplayObject");
    if (_focusManager.lock() == value) return;
    _focusManager = value;
    if (value) {
        // Focus events are listened to only while a manager is set; _hasFocus follows from those
        // two handlers.
        addEventListener(UIEventType::FOCUS_IN, mFocusInHandler);
        addEventListener(UIEventType::FOCUS_OUT, mFocusOutHandler);
    } else {
        removeEventListener(UIEventType::FOCUS_IN, mFocusInHandler);
        removeEventListener(UIEventType::FOCUS_OUT, mFocusOutHandler);
    }
}

void UIControl::setIsFocusEnabled(bool value) {
    requireFocusSupport(
        "Cannot enable focus on a component that does not implement ui.core.IFocusDisplayObject");
    _isFocusEnabled = value;
}

void UIControl::setNextTabFocus(const std::shared_ptr<UIControl>& value) {
    requireFocusSupport(
        "Cannot set next tab focus on a component that does not implement ui.core.IFocusDisplayObject");
    _nextTabFocus = value;
}

void UIControl::setPreviousTabFocus(const std::shared_ptr<UIControl>& value) {
    requireFocusSupport(
        "Cannot set previous tab focus on a component that does not implement ui.core.IFocusDisplayObject");
    _previousTabFocus = value;
}

void UIControl::setFocusIndicatorSkin(scene::display::DisplayObjectPtr value) {
    requireFocusSupport(
        "Cannot set focus indicator skin on a component that does not implement ui.core.IFocusDisplayObject");
    if (_focusIndicatorSkin == value) return;
    // The skin belongs to whoever gave it: removed, never disposed.
    if (_focusIndicatorSkin && _focusIndicatorSkin->parent()) _focusIndicatorSkin->removeFromParent(false);
    _focusIndicatorSkin = std::move(value);
    // The indicator is placed above the other children, where it would otherwise take the touches
    // meant for them.
    if (_focusIndicatorSkin) _focusIndicatorSkin->setTouchable(false);
    // Only the control that holds the focus has to redraw at once for a new skin.
    auto manager = _focusManager.lock();
    if (manager && manager->focus().get() == this) invalidate(INVALIDATION_FLAG_STYLES);
}

void UIControl::setFocusPadding(double value) {
    // Up to four invalidations follow, but they carry the same flag and are recorded once.
    setFocusPaddingTop(value);
    setFocusPaddingRight(value);
    setFocusPaddingBottom(value);
    setFocusPaddingLeft(value);
}

void UIControl::setFocusPaddingTop(double value) {
    if (_focusPaddingTop == value) return;
    _focusPaddingTop = value;
    invalidate(INVALIDATION_FLAG_FOCUS);
}

void UIControl::setFocusPaddingRight(double value) {
    if (_focusPaddingRight == value) return;
    _focusPaddingRight = value;
    invalidate(INVALIDATION_FLAG_FOCUS);
}

void UIControl::setFocusPaddingBottom(double value) {
    if (_focusPaddingBottom == value) return;
    _focusPaddingBottom = value;
    invalidate(INVALIDATION_FLAG_FOCUS);
}

void UIControl::setFocusPaddingLeft(double value) {
    if (_focusPaddingLeft == value) return;
    _focusPaddingLeft = value;
    invalidate(INVALIDATION_FLAG_FOCUS);
}

void UIControl::queue(bool delay) {
    // A control on a stage is owned by its parent; one owned by nobody cannot be
    // on a stage and is drawn only when validated directly.
    auto self = weak_from_this().lock();
    if (!self || !_validationQueue) return;
    // The aliasing constructor gives a pointer to the IValidating part that shares ownership with
    // the control, so a queue entry holding it keeps the whole control alive.
    _validationQueue->addControl(std::shared_ptr<IValidating>(self, static_cast<IValidating*>(this)), delay);
}

void UIControl::invalidate(std::string_view flag) {
    // Both states are read before the new flag is added; read afterwards, they would always report
    // an invalid control and nothing would be queued.
    const bool isAlreadyInvalid = isInvalid();
    const bool isAlreadyDelayedInvalid = _isValidating && !_delayedInvalidationFlags.empty();
    if (flag.empty() || flag == INVALIDATION_FLAG_ALL) {
        // finishValidation clears the current flags, so one raised during the draw would be lost
        // unless it went to the delayed list.
        if (_isValidating)
            addFlag(_delayedInvalidationFlags, INVALIDATION_FLAG_ALL);
        else
            _isAllInvalid = true;
    } else {
        addFlag(_isValidating ? _delayedInvalidationFlags : _invalidationFlags, flag);
    }
    // Off the stage or before initialization only the flag is kept. uiControl_addedToStageHandler
    // queues the control once both conditions are met.
    if (!_validationQueue || !_isInitialized) return;
    if (_isValidating) {
        // An earlier invalidation in this same draw has already queued the control.
        if (isAlreadyDelayedInvalid) return;
        ++_invalidateCount;
        // From the tenth re-invalidation within one validation run on, the control
        // waits for the next frame: a control that invalidates itself in every
        // draw cannot hold the pass.
        queue(_invalidateCount > 9);
        return;
    }
    // Flags already present mean that the control was queued when the first of them was set. Only
    // the change from valid to invalid queues it and starts the count again.
    if (isAlreadyInvalid) return;
    _invalidateCount = 0;
    queue(false);
}

void UIControl::finishValidation() {
    // The finished flags go first and the delayed ones take their place, so whatever was raised
    // during the draw is seen by the next validation and not by this one.
    _invalidationFlags.clear();
    _isAllInvalid = false;
    for (const std::string& flag : _delayedInvalidationFlags) {
        if (flag == INVALIDATION_FLAG_ALL)
            _isAllInvalid = true;
        else
            addFlag(_invalidationFlags, flag);
    }
    _delayedInvalidationFlags.clear();
    _isValidating = false;
}

void UIControl::validate() {
    if (_isDisposed) return;
    // A direct call works without a stage: initialization then happens here instead of in the
    // added-to-stage handler.
    if (!_isInitialized) initializeInternal();
    if (!isInvalid()) return;
    if (_isValidating) {
        // Called from inside its own draw: again later in this pass, or next frame.
        queue(true);
        return;
    }
    _isValidating = true;
    try {
        draw();
    } catch (...) {
        // The control must not stay marked as validating, or it never draws again.
        // A catch, not a scope guard: putting back the delayed flags allocates.
        finishValidation();
        throw;
    }
    // Runs before the event below, so a listener that invalidates the control sets ordinary flags
    // and not delayed ones.
    finishValidation();
    // Dispatched once in the control's life, after the first draw that ends without an exception.
    if (!_hasValidated) {
        _hasValidated = true;
        dispatchEventWith(UIEventType::CREATION_COMPLETE);
    }
}

bool UIControl::isInvalid(std::string_view flag) const {
    // A full invalidation answers yes for whichever flag is asked about, so draw code testing
    // single flags refreshes everything.
    if (_isAllInvalid) return true;
    if (flag.empty()) return !_invalidationFlags.empty();
    return std::find(_invalidationFlags.begin(), _invalidationFlags.end(), flag) != _invalidationFlags.end();
}

void UIControl::setSize(double width, double height) {
    // The explicit sizes must be stored first, because setSizeInternal prefers them to its
    // arguments.
    explicitWidth = width;
    explicitHeight = height;
    if (std::isnan(width)) actualWidth = scaledActualWidth = 0;
    if (std::isnan(height)) actualHeight = scaledActualHeight = 0;
    // One NaN defers both dimensions: setSize(NaN, 40) records the explicit height of 40, but
    // actualHeight keeps its old value until a later setSizeInternal call.
    if (std::isnan(width) || std::isnan(height))
        invalidate(INVALIDATION_FLAG_SIZE);
    else
        setSizeInternal(width, height, true);
}

void UIControl::showFocus() {
    // Without focus or without a skin there is nothing to show, and the request is dropped rather
    // than remembered.
    if (!_hasFocus || !_focusIndicatorSkin) return;
    _showFocus = true;
    invalidate(INVALIDATION_FLAG_FOCUS);
}

void UIControl::hideFocus() {
    if (!_hasFocus || !_focusIndicatorSkin) return;
    _showFocus = false;
    invalidate(INVALIDATION_FLAG_FOCUS);
}

bool UIControl::setSizeInternal(double width, double height, bool canInvalidate) {
    // An explicit size wins over the limits. With a minimum of 50 and a maximum of 200, a measured
    // 30 becomes 50 and 260 becomes 200, while an explicit 30 stays 30. The result tells whether
    // anything changed.
    if (!std::isnan(explicitWidth))
        width = explicitWidth;
    else if (width < _minWidth)
        width = _minWidth;
    else if (width > _maxWidth)
        width = _maxWidth;
    if (!std::isnan(explicitHeight))
        height = explicitHeight;
    else if (height < _minHeight)
        height = _minHeight;
    else if (height > _maxHeight)
        height = _maxHeight;
    // A measured NaN slips through the comparisons above and is caught here, before either
    // dimension is stored, so a failed call leaves the old size whole.
    if (std::isnan(width)) throw ArgumentError(ILLEGAL_WIDTH_ERROR);
    if (std::isnan(height)) throw ArgumentError(ILLEGAL_HEIGHT_ERROR);

    bool resized = false;
    if (actualWidth != width) {
        actualWidth = width;
        refreshHitAreaX();
        resized = true;
    }
    if (actualHeight != height) {
        actualHeight = height;
        refreshHitAreaY();
        resized = true;
    }
    // Mirroring by a negative scale must not give a negative size: a width of 100 at scale -2
    // counts as 200.
    const double scaledWidth = actualWidth * std::abs(scaleX());
    const double scaledHeight = actualHeight * std::abs(scaleY());
    if (scaledActualWidth != scaledWidth) {
        scaledActualWidth = scaledWidth;
        resized = true;
    }
    if (scaledActualHeight != scaledHeight) {
        scaledActualHeight = scaledHeight;
        resized = true;
    }
    if (!resized) return false;
    // With false the new size is stored and announced but no further validation is requested,
    // which suits a caller that is drawing already.
    if (canInvalidate) invalidate(INVALIDATION_FLAG_SIZE);
    dispatchEventWith(UIEventType::RESIZE);
    return true;
}

void UIControl::setInvalidationFlag(std::string_view flag) {
    // Writes to the current flags even during a draw and queues nothing. The rest of that draw
    // sees the flag, and finishValidation then clears it.
    addFlag(_invalidationFlags, flag);
}

void UIControl::clearInvalidationFlag(std::string_view flag) {
    // A full invalidation is kept apart from this list, so isInvalid still answers yes for the
    // flag while one is pending.
    std::erase(_invalidationFlags, flag);
}

void UIControl::refreshFocusIndicator() {
    if (!_focusIndicatorSkin) return;
    // Focus alone is not enough; the indicator also needs a showFocus call. It is moved to the
    // last child index so that children added since do not cover it.
    if (_hasFocus && _showFocus) {
        if (_focusIndicatorSkin->parent() == this)
            setChildIndex(_focusIndicatorSkin.get(), numChildren() - 1);
        else
            addChild(_focusIndicatorSkin);
    } else if (_focusIndicatorSkin->parent()) {
        _focusIndicatorSkin->removeFromParent(false);
    }
    // Padding moves the edges inwards and negative padding outwards: at width 100 with -2 on the
    // left and right, the skin starts at x = -2 and is 104 wide. A skin that is not shown is
    // placed too.
    _focusIndicatorSkin->setX(_focusPaddingLeft);
    _focusIndicatorSkin->setY(_focusPaddingTop);
    _focusIndicatorSkin->setWidth(actualWidth - _focusPaddingLeft - _focusPaddingRight);
    _focusIndicatorSkin->setHeight(actualHeight - _focusPaddingTop - _focusPaddingBottom);
}

namespace {
// The larger of two sizes; NaN when either is, as the runtime's max gives it.
double largerOf(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return a > b ? a : b;
}
} // namespace

void UIControl::refreshHitAreaX() {
    // The area grows evenly on both sides when the control is smaller than its touch minimum: a
    // width of 20 with a minimum of 44 gives x = -12 and width 44. A wider control keeps x = 0 and
    // its own width.
    const double width = largerOf(_minTouchWidth, actualWidth);
    const double x = (actualWidth - width) / 2;
    _hitArea.x = std::isnan(x) ? 0 : x;
    _hitArea.width = width;
}

void UIControl::refreshHitAreaY() {
    const double height = largerOf(_minTouchHeight, actualHeight);
    const double y = (actualHeight - height) / 2;
    _hitArea.y = std::isnan(y) ? 0 : y;
    _hitArea.height = height;
}

void UIControl::initializeInternal() {
    // The second flag stops re-entry: while initialize() runs, _isInitialized is still false, and
    // a validate() call from inside it would start all over.
    if (_isInitialized || mIsInitializing) return;
    mIsInitializing = true;
    // The concrete class answers now that it is complete.
    readDefaultStyleProvider();
    initialize();
    // Called before _isInitialized is set, so this marks everything invalid without queueing. The
    // caller then validates or queues the control.
    invalidate();
    _isInitialized = true;
    mIsInitializing = false;
    dispatchEventWith(UIEventType::INITIALIZE);
    // Applied after the INITIALIZE listeners have run. Setters called from here find the control
    // already invalid, so they add flags without queueing it again.
    if (_styleProvider) _styleProvider->applyStyles(*this);
}

void UIControl::focusInHandler(const scene::events::EventPtr&) {
    _hasFocus = true;
    invalidate(INVALIDATION_FLAG_FOCUS);
}

void UIControl::focusOutHandler(const scene::events::EventPtr&) {
    _hasFocus = false;
    // The indicator request ends with the focus, so regaining focus does not show it until
    // showFocus is called again.
    _showFocus = false;
    invalidate(INVALIDATION_FLAG_FOCUS);
}

void UIControl::uiControl_flattenHandler(const scene::events::EventPtr&) {
    if (!stage() || !_isInitialized)
        throw IllegalOperationError(
            "Cannot flatten this component until it is initialized and has access to the "
            "stage.");
    // Pending changes are drawn first, so that the flattened content is not made from an outdated
    // state.
    validate();
}

void UIControl::uiControl_addedToStageHandler(const scene::events::EventPtr&) {
    _depth = utils::display::getDisplayObjectDepthFromStage(*this);
    // Looked up at each arrival, because the queue belongs to the scene driver that is current at
    // that moment.
    _validationQueue = ValidationQueue::forSceneDriver(scene::core::CurrentDriver::dispatcher().get());
    if (!_isInitialized) initializeInternal();
    // Flags collected off the stage, and those from initialization just above, were never queued;
    // this is where they are.
    if (isInvalid()) {
        _invalidateCount = 0;
        queue(false);
    }
}

void UIControl::uiControl_removedFromStageHandler(const scene::events::EventPtr&) {
    _depth = -1;
    // Without a queue, later invalidations only collect flags until the control is on a stage
    // again.
    _validationQueue = nullptr;
}

void UIControl::layoutData_changeHandler(const scene::events::EventPtr&) {
    dispatchEventWith(UIEventType::LAYOUT_DATA_CHANGE);
}

platform::geom::Rectangle& UIControl::getBounds(const scene::display::DisplayObject* targetSpace,
                                                platform::geom::Rectangle& resultRect) const {
    if (targetSpace == this) {
        // The bounds come from the control's own size and not from its children, so a child that
        // sticks out does not enlarge them.
        resultRect.setTo(0, 0, actualWidth, actualHeight);
        return resultRect;
    }
    // One matrix serves all calls to avoid making a new one each time; it is refilled before use
    // and holds nothing between calls.
    static platform::geom::Matrix HELPER_MATRIX;
    getTransformationMatrix(targetSpace, HELPER_MATRIX);
    return scene::utils::RectangleUtil::getBounds(platform::geom::Rectangle(0, 0, actualWidth, actualHeight),
                                                  HELPER_MATRIX, resultRect);
}

scene::display::DisplayObject* UIControl::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    // In quick mode the control answers as a single target: children are not searched, and the
    // touch area, which may exceed the visible size, decides. Visibility and touchability count
    // only for touches, while the clip rectangle applies either way.
    if (!_isQuickHitAreaEnabled) return Sprite::hitTest(localPoint, forTouch);
    if (forTouch && (!visible() || !touchable())) return nullptr;
    const platform::geom::Rectangle* clip = clipRect();
    if (clip && !clip->contains(localPoint.x, localPoint.y)) return nullptr;
    return _hitArea.contains(localPoint.x, localPoint.y) ? this : nullptr;
}

void UIControl::dispose() {
    // Set before the base class tears down, so a validate() call arriving during or after disposal
    // returns at once. With the queue gone as well, an invalidation no longer schedules anything.
    _isDisposed = true;
    _validationQueue = nullptr;
    Sprite::dispose();
}

} // namespace ui::core
