/*
 * Implements a push button made of a skin, an optional icon and an optional text label. Property
 * setters store a value and raise an invalidation flag; draw() later reads the flags and rebuilds
 * label, skin, icon, size and layout, in that order. Touch and keyboard handlers drive
 * _currentState, and a change of state is itself an invalidation, so the look follows input at the
 * next draw. Both kinds of input share _touchPointID, which names the touch or key hold pressing
 * the button and is -1 when there is none. registerClass() exposes the properties by name.
 */
#include "ui/controls/Button.h"

#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/utils/Timing.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/KeyboardEvent.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "ui/controls/ControlSetters.h"
#include "ui/core/IValidating.h"
#include "ui/events/UIEventType.h"

#include <algorithm>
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
using scene::events::TouchEvent;
using scene::events::TouchPhase;

namespace {

using namespace setters;

// Shared by every button for label measurement and touch hit tests.
platform::geom::Point BUTTON_HELPER_POINT;

// As a gap this means "push icon and label to opposite edges". It can't be added up in a
// measurement, so the sizing code puts _minGap in its place.
constexpr double INF = std::numeric_limits<double>::infinity();

// Rounds halves upward on both sides of zero: 52.5 gives 53 and -2.5 gives -2, where std::round
// would give -3.
double nearest(double value) {
    return std::floor(value + 0.5);
}

// A missing text and a zero-length one are alike for showing and measuring the label.
bool isEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

} // namespace

// The handlers are bound once and kept in members, so that later add and remove calls pass the
// very same function object.
Button::Button() {
    setIsQuickHitAreaEnabled(true);
    mChildPropertiesChange = Function::bind(this, &Button::childProperties_onChange);
    mTouchHandler = Function::bind(this, &Button::button_touchHandler);
    mRemovedFromStageHandler = Function::bind(this, &Button::button_removedFromStageHandler);
    mLongPressHandler = Function::bind(this, &Button::longPress_enterFrameHandler);
    mKeyDownHandler = Function::bind(this, &Button::stage_keyDownHandler);
    mKeyUpHandler = Function::bind(this, &Button::stage_keyUpHandler);
    addEventListener(TouchEvent::TOUCH, mTouchHandler);
    addEventListener(Event::REMOVED_FROM_STAGE, mRemovedFromStageHandler);
}

// The key listeners sit on the stage, not on the button, so they would outlive it if they were not
// taken off here.
Button::~Button() {
    removeKeyListeners();
}

// Built on the first call, which also builds the base class's info, so the order in which classes
// are registered does not matter for this link.
ClassInfo& Button::staticClassInfo() {
    static ClassInfo info("ui.controls::Button", &UIControl::staticClassInfo());
    return info;
}

void Button::registerClass() {
    using B = Button;
    // Properties whose C++ type does not convert directly get a hand-written getter and setter
    // pair; the others are bound straight to the member functions.
    ClassInfo& info = staticClassInfo();
    info.addProperty(
        "label",
        [](const NativeObject& o) {
            const auto& label = static_cast<const B&>(o).label();
            return label ? Value(*label) : Value::null();
        },
        [](NativeObject& o, const Value& v) {
            // A nullish value becomes "no label" rather than being turned into text.
            static_cast<B&>(o).setLabel(v.isNullish() ? std::nullopt
                                                      : std::optional<std::string>(v.toString()));
        });
    info.property<B>("hasLabelTextRenderer", &B::hasLabelTextRenderer, &B::setHasLabelTextRenderer)
        .property<B>("labelFactory", &B::labelFactory, &B::setLabelFactory)
        .addProperty(
            "iconPosition",
            [](const NativeObject& o) { return Value(static_cast<const B&>(o).iconPosition()); },
            [](NativeObject& o, const Value& v) { static_cast<B&>(o).setIconPosition(v.toString()); })
        .property<B>("gap", &B::gap, &B::setGap)
        .property<B>("minGap", &B::minGap, &B::setMinGap)
        .addProperty(
            "horizontalAlign",
            [](const NativeObject& o) { return Value(static_cast<const B&>(o).horizontalAlign()); },
            [](NativeObject& o, const Value& v) { static_cast<B&>(o).setHorizontalAlign(v.toString()); })
        .addProperty(
            "verticalAlign",
            [](const NativeObject& o) { return Value(static_cast<const B&>(o).verticalAlign()); },
            [](NativeObject& o, const Value& v) { static_cast<B&>(o).setVerticalAlign(v.toString()); })
        .property<B>("padding", &B::padding, &B::setPadding)
        .property<B>("paddingTop", &B::paddingTop, &B::setPaddingTop)
        .property<B>("paddingRight", &B::paddingRight, &B::setPaddingRight)
        .property<B>("paddingBottom", &B::paddingBottom, &B::setPaddingBottom)
        .property<B>("paddingLeft", &B::paddingLeft, &B::setPaddingLeft)
        .property<B>("labelOffsetX", &B::labelOffsetX, &B::setLabelOffsetX)
        .property<B>("labelOffsetY", &B::labelOffsetY, &B::setLabelOffsetY)
        .property<B>("iconOffsetX", &B::iconOffsetX, &B::setIconOffsetX)
        .property<B>("iconOffsetY", &B::iconOffsetY, &B::setIconOffsetY)
        .property<B>("stateToSkinFunction", &B::stateToSkinFunction, &B::setStateToSkinFunction)
        .property<B>("stateToIconFunction", &B::stateToIconFunction, &B::setStateToIconFunction)
        .property<B>("stateToLabelPropertiesFunction", &B::stateToLabelPropertiesFunction,
                     &B::setStateToLabelPropertiesFunction)
        .property<B>("longPressDuration", &B::longPressDuration, &B::setLongPressDuration)
        .property<B>("isLongPressEnabled", &B::isLongPressEnabled, &B::setIsLongPressEnabled)
        .addProperty(
            "keepDownStateOnRollOut",
            [](const NativeObject& o) { return Value(static_cast<const B&>(o).keepDownStateOnRollOut); },
            [](NativeObject& o, const Value& v) {
                // A plain field without invalidation: it is read only when a held touch moves, so
                // there is nothing to redraw.
                static_cast<B&>(o).keepDownStateOnRollOut = v.toBoolean();
            });
    addDisplayObjectProperty<B>(info, "defaultSkin", &B::defaultSkin, &B::setDefaultSkin);
    addDisplayObjectProperty<B>(info, "upSkin", &B::upSkin, &B::setUpSkin);
    addDisplayObjectProperty<B>(info, "downSkin", &B::downSkin, &B::setDownSkin);
    addDisplayObjectProperty<B>(info, "hoverSkin", &B::hoverSkin, &B::setHoverSkin);
    addDisplayObjectProperty<B>(info, "disabledSkin", &B::disabledSkin, &B::setDisabledSkin);
    addDisplayObjectProperty<B>(info, "defaultIcon", &B::defaultIcon, &B::setDefaultIcon);
    addDisplayObjectProperty<B>(info, "upIcon", &B::upIcon, &B::setUpIcon);
    addDisplayObjectProperty<B>(info, "downIcon", &B::downIcon, &B::setDownIcon);
    addDisplayObjectProperty<B>(info, "hoverIcon", &B::hoverIcon, &B::setHoverIcon);
    addDisplayObjectProperty<B>(info, "disabledIcon", &B::disabledIcon, &B::setDisabledIcon);
    addLabelPropertiesProperty<B>(info, "defaultLabelProperties", &B::defaultLabelProperties,
                                  &B::setDefaultLabelProperties);
    addLabelPropertiesProperty<B>(info, "upLabelProperties", &B::upLabelProperties, &B::setUpLabelProperties);
    addLabelPropertiesProperty<B>(info, "downLabelProperties", &B::downLabelProperties,
                                  &B::setDownLabelProperties);
    addLabelPropertiesProperty<B>(info, "hoverLabelProperties", &B::hoverLabelProperties,
                                  &B::setHoverLabelProperties);
    addLabelPropertiesProperty<B>(info, "disabledLabelProperties", &B::disabledLabelProperties,
                                  &B::setDisabledLabelProperties);
    // Instances must be owned by a shared_ptr, because self() relies on shared_from_this().
    info.setFactory([] { return std::make_shared<B>(); });
}

// Nullish means "show nothing" and yields a null pointer. Any other value that is not a display
// object throws, so a state function returning the wrong type is reported from draw() instead of
// passing for an absent skin.
DisplayObjectPtr Button::toDisplayObject(const Value& value) {
    if (value.isNullish()) return nullptr;
    auto object = value.asNative<DisplayObject>();
    if (!object) throw coercionError(value, "scene.display.DisplayObject");
    return object;
}

// Needs an owning shared_ptr, so it cannot be used in the constructor.
Value Button::self() {
    return Value(shared_from_this());
}

// --- properties ---

void Button::setIsEnabled(bool value) {
    // Returning early keeps a repeated call from disturbing the current state, for example a press
    // under way on a button that is already enabled.
    if (_isEnabled == value) return;
    UIControl::setIsEnabled(value);
    if (_isEnabled) {
        // Only the disabled state is replaced; a button in some other state keeps it.
        if (_currentState == STATE_DISABLED) setCurrentState(STATE_UP);
        setTouchable(true);
    } else {
        setTouchable(false);
        setCurrentState(STATE_DISABLED);
        // Forgets the press under way, so that its release does not trigger the button.
        _touchPointID = -1;
    }
}

// Checks the name against _stateNames and throws before anything is changed. Setting the current
// state again raises no flag, which matters because move events call this repeatedly with the same
// state.
void Button::setCurrentState(std::string_view value) {
    if (_currentState == value) return;
    if (std::find(_stateNames.begin(), _stateNames.end(), value) == _stateNames.end())
        throw platform::lang::ArgumentError("Invalid state: " + std::string(value) + ".");
    _currentState.assign(value);
    invalidate(INVALIDATION_FLAG_STATE);
}

// The comparison is on the optional itself, so going from no label to a zero-length one counts as
// a change even though neither is shown.
void Button::setLabel(std::optional<std::string> value) {
    if (_label == value) return;
    _label = std::move(value);
    invalidate(INVALIDATION_FLAG_DATA);
}

void Button::setHasLabelTextRenderer(bool value) {
    if (_hasLabelTextRenderer == value) return;
    _hasLabelTextRenderer = value;
    // This flag makes draw() drop the present renderer and, if one is still wanted, create
    // another.
    invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
}

void Button::setLabelFactory(FunctionPtr value) {
    if (Function::same(_labelFactory, value)) return;
    _labelFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
}

namespace {

// Returns whether the field changed, so that callers invalidate only on a real change.
bool storeFunction(FunctionPtr& field, FunctionPtr value) {
    if (Function::same(field, value)) return false;
    field = std::move(value);
    return true;
}

} // namespace

void Button::setIconPosition(std::string_view value) {
    if (storeText(_iconPosition, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setGap(double value) {
    // Infinity is a legal value and selects the spread-out layout; see INF.
    if (storeNumber(_gap, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setMinGap(double value) {
    if (storeNumber(_minGap, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setHorizontalAlign(std::string_view value) {
    if (storeText(_horizontalAlign, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setVerticalAlign(std::string_view value) {
    if (storeText(_verticalAlign, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setPaddingTop(double value) {
    if (storeNumber(mPadding.top, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setPaddingRight(double value) {
    if (storeNumber(mPadding.right, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setPaddingBottom(double value) {
    if (storeNumber(mPadding.bottom, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setPaddingLeft(double value) {
    if (storeNumber(mPadding.left, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setLabelOffsetX(double value) {
    // The four offsets are added after layout and play no part in measurement, so a button does
    // not grow to fit a shifted label or icon.
    if (storeNumber(_labelOffsetX, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setLabelOffsetY(double value) {
    if (storeNumber(_labelOffsetY, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setIconOffsetX(double value) {
    if (storeNumber(_iconOffsetX, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setIconOffsetY(double value) {
    if (storeNumber(_iconOffsetY, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setStateToSkinFunction(FunctionPtr value) {
    // While a state function is set it is used instead of the matching selector; the values in the
    // selector are kept and count again once the function is null.
    if (storeFunction(_stateToSkinFunction, std::move(value))) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setStateToIconFunction(FunctionPtr value) {
    if (storeFunction(_stateToIconFunction, std::move(value))) invalidate(INVALIDATION_FLAG_STYLES);
}
void Button::setStateToLabelPropertiesFunction(FunctionPtr value) {
    if (storeFunction(_stateToLabelPropertiesFunction, std::move(value)))
        invalidate(INVALIDATION_FLAG_STYLES);
}

// Switching off stops a timer that is already running. Switching on takes effect with the next
// press, since the frame listener is added only when a touch begins.
void Button::setIsLongPressEnabled(bool value) {
    _isLongPressEnabled = value;
    if (!value) removeEventListener(Event::ENTER_FRAME, mLongPressHandler);
}

// An empty state name stands for the default value, of which there is one for the selected and one
// for the unselected case; other names go to the selector's per-state table.
Value Button::valueIn(const skins::StateWithToggleValueSelector& selector, std::string_view state,
                      bool isSelected) {
    if (state.empty()) return isSelected ? selector.defaultSelectedValue : selector.defaultValue;
    return selector.getValueForState(Value(state), isSelected);
}

// Counterpart of valueIn() with the same addressing, so a value stored under a state and selection
// is read back with the same two arguments.
void Button::storeIn(skins::StateWithToggleValueSelector& selector, std::string_view state, bool isSelected,
                     const Value& value) {
    if (state.empty())
        (isSelected ? selector.defaultSelectedValue : selector.defaultValue) = value;
    else
        selector.setValueForState(value, Value(state), isSelected);
}

DisplayObjectPtr Button::skinFor(std::string_view state, bool isSelected) const {
    return valueIn(_skinSelector, state, isSelected).asNative<DisplayObject>();
}

void Button::setSkinFor(std::string_view state, bool isSelected, const DisplayObjectPtr& value) {
    if (skinFor(state, isSelected) == value) return;
    // A null pointer is stored as a null Value, so that it reads as nullish when the selector
    // hands it out.
    storeIn(_skinSelector, state, isSelected, value ? Value(value) : Value::null());
    invalidate(INVALIDATION_FLAG_STYLES);
}

DisplayObjectPtr Button::iconFor(std::string_view state, bool isSelected) const {
    return valueIn(_iconSelector, state, isSelected).asNative<DisplayObject>();
}

void Button::setIconFor(std::string_view state, bool isSelected, const DisplayObjectPtr& value) {
    if (iconFor(state, isSelected) == value) return;
    storeIn(_iconSelector, state, isSelected, value ? Value(value) : Value::null());
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Creates the bag on first access, which is why this getter is not const. The caller receives the
// live bag: changes it reports reach childProperties_onChange() and so lead to a redraw without a
// setter call.
core::PropertyProxyPtr Button::labelPropertiesFor(std::string_view state, bool isSelected) {
    auto proxy = valueIn(_labelPropertiesSelector, state, isSelected).asNative<core::PropertyProxy>();
    if (!proxy) {
        proxy = std::make_shared<core::PropertyProxy>(mChildPropertiesChange);
        storeIn(_labelPropertiesSelector, state, isSelected, Value(proxy));
    }
    return proxy;
}

// An existing PropertyProxy is adopted as it is and stays shared with the caller; another value is
// converted by fromObject(). There is no check for an equal value, so each call invalidates.
void Button::setLabelPropertiesFor(std::string_view state, bool isSelected, const Value& value) {
    auto proxy = value.asNative<core::PropertyProxy>();
    if (!proxy) proxy = core::PropertyProxy::fromObject(value);
    // The old bag is unhooked before the new one is hooked. If the same bag is assigned again, the
    // opposite order would end with the callback removed.
    if (auto old = valueIn(_labelPropertiesSelector, state, isSelected).asNative<core::PropertyProxy>())
        old->removeOnChangeCallback(mChildPropertiesChange);
    storeIn(_labelPropertiesSelector, state, isSelected, Value(proxy));
    proxy->addOnChangeCallback(mChildPropertiesChange);
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Which bag or property changed does not matter, because refreshLabelStyles() applies the whole
// bag for the current state again.
void Button::childProperties_onChange(const core::PropertyProxyPtr&, const std::string&) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

// --- drawing ---

void Button::draw() {
    // The flags are read once, so that all steps below decide on the same values. The order of the
    // steps counts: the icon is inserted relative to the label, the first skin supplies the
    // minimum size, and layout needs the final size.
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool textRendererInvalid = isInvalid(INVALIDATION_FLAG_TEXT_RENDERER);
    const bool focusInvalid = isInvalid(INVALIDATION_FLAG_FOCUS);

    if (textRendererInvalid) createLabel();
    if (textRendererInvalid || stateInvalid || dataInvalid) refreshLabel();
    if (stylesInvalid || stateInvalid) {
        refreshSkin();
        refreshIcon();
    }
    if (textRendererInvalid || stylesInvalid || stateInvalid) refreshLabelStyles();
    // The call stands on the left of || on purpose: the other way round it would be skipped
    // whenever the size flag was already set, and the new size would not be computed.
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
    // A state or style change may have brought in another skin, which has to be stretched even if
    // the button's size is unchanged.
    if (stylesInvalid || stateInvalid || sizeInvalid) scaleSkin();
    // New text can have a different width while the button keeps its size, so a data change alone
    // is reason enough to lay out again.
    if (textRendererInvalid || stylesInvalid || stateInvalid || dataInvalid || sizeInvalid) layoutContent();
    if (sizeInvalid || focusInvalid) refreshFocusIndicator();
}

// Text alone is not enough: with the renderer switched off or not yet created there is nothing to
// place.
bool Button::hasLabel() const {
    return mLabelTextRenderer && !isEmpty(_label);
}

// mLabelTextRenderer and mLabelControl point to one object, seen as text interface and as display
// child, and must be set and cleared together.
void Button::createLabel() {
    if (mLabelControl) {
        removeChild(mLabelControl.get(), true);
        mLabelTextRenderer.reset();
        mLabelControl.reset();
    }
    if (!_hasLabelTextRenderer) return;
    // The button's own factory wins over the shared default; having neither is an error once a
    // renderer is wanted.
    const FunctionPtr& factory = _labelFactory ? _labelFactory : defaultTextRendererFactory;
    if (!factory) throw platform::lang::nullObjectError();
    const Value made = factory->call();
    auto renderer = made.asNative<core::ITextRenderer>();
    auto control = made.asNative<core::UIControl>();
    // The result must be both a text renderer and a control. The members are assigned only after
    // this check, so a failing factory leaves the button without a label rather than with half of
    // one.
    if (!renderer || !control) throw coercionError(made, "ui.core.ITextRenderer");
    mLabelTextRenderer = std::move(renderer);
    mLabelControl = std::move(control);
    mLabelControl->styleNameList()->add(labelName);
    // Appended last and therefore above skin and icon; refreshIcon() relies on this when it
    // inserts the icon.
    addChild(mLabelControl);
}

void Button::refreshLabel() {
    if (!mLabelTextRenderer) return;
    mLabelTextRenderer->setText(_label);
    // An empty label is hidden, not removed, so the renderer is ready when text is set again.
    mLabelControl->setVisible(!isEmpty(_label));
    mLabelControl->setIsEnabled(_isEnabled);
}

void Button::refreshSkin() {
    // The previous skin is handed to the state function or selector, which may return it again; in
    // that case the child list is left alone.
    const DisplayObjectPtr oldSkin = _currentSkin;
    if (_stateToSkinFunction) {
        const Value args[] = {self(), Value(_currentState), oldSkin ? Value(oldSkin) : Value::null()};
        _currentSkin = toDisplayObject(_stateToSkinFunction->call(args));
    } else {
        _currentSkin = toDisplayObject(_skinSelector.updateValue(self(), Value(_currentState),
                                                                 oldSkin ? Value(oldSkin) : Value::null()));
    }
    if (_currentSkin != oldSkin) {
        // The old skin may have been moved to another parent meanwhile, and then it is no longer
        // this button's to remove.
        if (oldSkin && oldSkin->parent() == this) removeChild(oldSkin.get(), false);
        // Index 0 keeps the skin behind icon and label.
        if (_currentSkin) addChildAt(_currentSkin, 0);
    }
    // Records the skin's natural size as the minimum for automatic sizing. This must happen before
    // scaleSkin() stretches it, and only while a value is still NaN: if the first skin is 100 wide
    // and a later one 200, the minimum stays 100. Validating first gives a skin that is itself a
    // control its size.
    if (_currentSkin && (std::isnan(_originalSkinWidth) || std::isnan(_originalSkinHeight))) {
        core::validateIfValidating(_currentSkin.get());
        _originalSkinWidth = _currentSkin->width();
        _originalSkinHeight = _currentSkin->height();
    }
}

void Button::refreshIcon() {
    const DisplayObjectPtr oldIcon = _currentIcon;
    if (_stateToIconFunction) {
        const Value args[] = {self(), Value(_currentState), oldIcon ? Value(oldIcon) : Value::null()};
        _currentIcon = toDisplayObject(_stateToIconFunction->call(args));
    } else {
        _currentIcon = toDisplayObject(_iconSelector.updateValue(self(), Value(_currentState),
                                                                 oldIcon ? Value(oldIcon) : Value::null()));
    }
    // Done before the early return below, because the enabled state can change while the icon
    // stays the same.
    if (auto* control = dynamic_cast<core::IUIControl*>(_currentIcon.get()))
        control->setIsEnabled(_isEnabled);
    if (_currentIcon == oldIcon) return;
    if (oldIcon && oldIcon->parent() == this) removeChild(oldIcon.get(), false);
    if (!_currentIcon) return;
    // Directly below the label, so the order is skin, icon, label.
    const int labelIndex = mLabelControl ? getChildIndex(mLabelControl.get()) : -1;
    // Read after the old icon was removed, since that removal shifts the indices. With the skin at
    // 0 and the label at 1, the icon goes in at 1 and the label moves up to 2.
    if (labelIndex >= 0)
        addChildAt(_currentIcon, labelIndex);
    else
        addChild(_currentIcon);
}

void Button::refreshLabelStyles() {
    if (!mLabelTextRenderer) return;
    Value properties;
    if (_stateToLabelPropertiesFunction) {
        const Value args[] = {self(), Value(_currentState)};
        properties = _stateToLabelPropertiesFunction->call(args);
    } else {
        properties = _labelPropertiesSelector.updateValue(self(), Value(_currentState));
    }
    // Without properties for this state the label keeps whatever was applied to it earlier.
    if (properties.isNullish()) return;
    if (auto proxy = properties.asNative<core::PropertyProxy>()) {
        proxy->applyTo(*mLabelControl);
        return;
    }
    // A plain object: its own properties, in order, through a bag of its own.
    if (!properties.isObject()) throw coercionError(properties, "ui.core.PropertyProxy");
    core::PropertyProxy::fromObject(properties)->applyTo(*mLabelControl);
}

// --- measurement and layout ---

void Button::refreshMaxLabelWidth(bool forMeasurement) {
    // Comes before the label check because the callers read the icon's size afterwards even when
    // there is no label.
    if (_currentIcon) core::validateIfValidating(_currentIcon.get());
    // Layout works with the final width; measurement has none yet and takes the explicit width or,
    // if that is unset, the maximum.
    double available = actualWidth;
    if (forMeasurement) available = std::isnan(explicitWidth) ? _maxWidth : explicitWidth;
    if (!hasLabel()) return;
    const bool beside = _iconPosition == ICON_POSITION_LEFT || _iconPosition == ICON_POSITION_LEFT_BASELINE ||
                        _iconPosition == ICON_POSITION_RIGHT || _iconPosition == ICON_POSITION_RIGHT_BASELINE;
    const double adjustedGap = _gap == INF ? _minGap : _gap;
    // An icon beside the label takes room from it: 200 available with paddings of 10 and 10, an
    // icon of 30 and a gap of 5 leaves 145. An icon above, below or placed manually takes none,
    // leaving 180.
    if (_currentIcon && beside)
        mLabelControl->setMaxWidth(available - mPadding.left - mPadding.right - _currentIcon->width() -
                                   adjustedGap);
    else
        mLabelControl->setMaxWidth(available - mPadding.left - mPadding.right);
}

bool Button::autoSizeIfNeeded() {
    // NaN marks a dimension that nobody has set. With both set there is nothing to compute; with
    // one set, that one is passed on unchanged.
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;
    refreshMaxLabelWidth(true);
    // Without a renderer the point must be zeroed, as it is shared and may still hold another
    // button's measurement or a touch position.
    if (mLabelTextRenderer)
        mLabelTextRenderer->measureText(BUTTON_HELPER_POINT);
    else
        BUTTON_HELPER_POINT.setTo(0, 0);
    const double adjustedGap = _gap == INF ? _minGap : _gap;
    const bool labelShown = !isEmpty(_label);
    double newWidth = explicitWidth;
    if (needsWidth) {
        if (_currentIcon && labelShown) {
            // Side by side the widths add up, otherwise the wider one counts: an icon of 30, a gap
            // of 5 and a label of 80 give 115 beside each other but 80 when stacked.
            if (_iconPosition != ICON_POSITION_TOP && _iconPosition != ICON_POSITION_BOTTOM &&
                _iconPosition != ICON_POSITION_MANUAL)
                newWidth = _currentIcon->width() + adjustedGap + BUTTON_HELPER_POINT.x;
            else
                newWidth = std::max(_currentIcon->width(), BUTTON_HELPER_POINT.x);
        } else if (_currentIcon) {
            newWidth = _currentIcon->width();
        } else if (labelShown) {
            newWidth = BUTTON_HELPER_POINT.x;
        } else {
            // NaN survives the addition of the padding, so a button without content takes the
            // skin's own width, or 0, with no padding added.
            newWidth = std::numeric_limits<double>::quiet_NaN();
        }
        newWidth += mPadding.left + mPadding.right;
        // Content can only widen the button beyond its skin: 115 plus 20 of padding is 135, which
        // a skin of 150 raises to 150. If no skin size is known the comparison with NaN is false
        // and 135 stands.
        if (std::isnan(newWidth))
            newWidth = std::isnan(_originalSkinWidth) ? 0 : _originalSkinWidth;
        else if (_originalSkinWidth > newWidth)
            newWidth = _originalSkinWidth;
    }
    double newHeight = explicitHeight;
    if (needsHeight) {
        if (_currentIcon && labelShown) {
            // Only stacked positions add heights; beside the label or placed manually, the taller
            // of the two decides.
            if (_iconPosition == ICON_POSITION_TOP || _iconPosition == ICON_POSITION_BOTTOM)
                newHeight = _currentIcon->height() + adjustedGap + BUTTON_HELPER_POINT.y;
            else
                newHeight = std::max(_currentIcon->height(), BUTTON_HELPER_POINT.y);
        } else if (_currentIcon) {
            newHeight = _currentIcon->height();
        } else if (labelShown) {
            newHeight = BUTTON_HELPER_POINT.y;
        } else {
            newHeight = std::numeric_limits<double>::quiet_NaN();
        }
        newHeight += mPadding.top + mPadding.bottom;
        if (std::isnan(newHeight))
            newHeight = std::isnan(_originalSkinHeight) ? 0 : _originalSkinHeight;
        else if (_originalSkinHeight > newHeight)
            newHeight = _originalSkinHeight;
    }
    return setSizeInternal(newWidth, newHeight, false);
}

// The skin covers the whole button, padding included. Sizes are set only when they differ, and
// validating at once lets a skin that is a control finish resizing within this draw.
void Button::scaleSkin() {
    if (!_currentSkin) return;
    _currentSkin->setX(0);
    _currentSkin->setY(0);
    if (_currentSkin->width() != actualWidth) _currentSkin->setWidth(actualWidth);
    if (_currentSkin->height() != actualHeight) _currentSkin->setHeight(actualHeight);
    core::validateIfValidating(_currentSkin.get());
}

void Button::layoutContent() {
    // The limit set during measurement was based on the explicit or maximum width, so it is
    // computed again from the actual width.
    refreshMaxLabelWidth(false);
    const bool labelShown = hasLabel();
    if (labelShown && _currentIcon) {
        mLabelControl->validate();
        // The label is first placed as if it were alone; positionLabelAndIcon() then shifts it
        // from there to make room for the icon.
        positionSingleChild(*mLabelControl);
        if (_iconPosition != ICON_POSITION_MANUAL) positionLabelAndIcon();
    } else if (labelShown) {
        mLabelControl->validate();
        positionSingleChild(*mLabelControl);
    } else if (_currentIcon && _iconPosition != ICON_POSITION_MANUAL) {
        positionSingleChild(*_currentIcon);
    }
    if (_currentIcon) {
        // Manual placement ignores alignment and starts at the top left padding: with a left
        // padding of 10 and an icon offset of 3 the icon ends up at x 13.
        if (_iconPosition == ICON_POSITION_MANUAL) {
            _currentIcon->setX(mPadding.left);
            _currentIcon->setY(mPadding.top);
        }
        // Position was set afresh earlier in this pass, so the offset does not add up over
        // repeated draws.
        _currentIcon->setX(_currentIcon->x() + _iconOffsetX);
        _currentIcon->setY(_currentIcon->y() + _iconOffsetY);
    }
    if (labelShown) {
        mLabelControl->setX(mLabelControl->x() + _labelOffsetX);
        mLabelControl->setY(mLabelControl->y() + _labelOffsetY);
    }
}

// Aligns one object within the padded area; a name other than the two edges counts as centred.
// With a width of 200, paddings of 10 and 20 and an object of 65, the spare 105 is halved to 52.5,
// rounded to 53, and x becomes 63.
void Button::positionSingleChild(DisplayObject& displayObject) {
    const double width = displayObject.width();
    const double height = displayObject.height();
    if (_horizontalAlign == HORIZONTAL_ALIGN_LEFT)
        displayObject.setX(mPadding.left);
    else if (_horizontalAlign == HORIZONTAL_ALIGN_RIGHT)
        displayObject.setX(actualWidth - mPadding.right - width);
    else
        displayObject.setX(mPadding.left +
                           nearest((actualWidth - mPadding.left - mPadding.right - width) / 2));
    if (_verticalAlign == VERTICAL_ALIGN_TOP)
        displayObject.setY(mPadding.top);
    else if (_verticalAlign == VERTICAL_ALIGN_BOTTOM)
        displayObject.setY(actualHeight - mPadding.bottom - height);
    else
        displayObject.setY(mPadding.top +
                           nearest((actualHeight - mPadding.top - mPadding.bottom - height) / 2));
}

// Expects an icon, and a label already placed by positionSingleChild(). The first half arranges
// the two along the axis they share, the second half sets the icon's other coordinate.
void Button::positionLabelAndIcon() {
    DisplayObject& label = *mLabelControl;
    DisplayObject& icon = *_currentIcon;
    const double iconWidth = icon.width();
    const double iconHeight = icon.height();
    const bool infinite = _gap == INF;
    if (_iconPosition == ICON_POSITION_TOP) {
        // With an infinite gap the two go to opposite padded edges and alignment along this axis
        // has no say.
        if (infinite) {
            icon.setY(mPadding.top);
            label.setY(actualHeight - mPadding.bottom - label.height());
        } else {
            // Bottom alignment needs no shift, as the label is the lower part and already sits
            // there. For the middle, take a height of 100, no padding, a label of 20 at y 40, an
            // icon of 30 and a gap of 10: the label moves by 20 to 60 and the icon goes to 20, so
            // the block spans 20 to 80.
            if (_verticalAlign == VERTICAL_ALIGN_TOP)
                label.setY(label.y() + iconHeight + _gap);
            else if (_verticalAlign == VERTICAL_ALIGN_MIDDLE)
                label.setY(label.y() + nearest((iconHeight + _gap) / 2));
            icon.setY(label.y() - iconHeight - _gap);
        }
    } else if (_iconPosition == ICON_POSITION_RIGHT || _iconPosition == ICON_POSITION_RIGHT_BASELINE) {
        if (infinite) {
            label.setX(mPadding.left);
            icon.setX(actualWidth - mPadding.right - iconWidth);
        } else {
            // Here the label is the left part, so left alignment needs no shift. Centred in 200
            // without padding, a label of 80 moves from 60 to 40 for an icon of 30 and a gap of
            // 10; the icon starts at 130 and ends at 160, leaving 40 on both sides.
            if (_horizontalAlign == HORIZONTAL_ALIGN_RIGHT)
                label.setX(label.x() - (iconWidth + _gap));
            else if (_horizontalAlign == HORIZONTAL_ALIGN_CENTER)
                label.setX(label.x() - nearest((iconWidth + _gap) / 2));
            icon.setX(label.x() + label.width() + _gap);
        }
    } else if (_iconPosition == ICON_POSITION_BOTTOM) {
        if (infinite) {
            label.setY(mPadding.top);
            icon.setY(actualHeight - mPadding.bottom - iconHeight);
        } else {
            // Mirror of the top case: the label is the upper part and gives way upwards, so top
            // alignment leaves it in place.
            if (_verticalAlign == VERTICAL_ALIGN_BOTTOM)
                label.setY(label.y() - (iconHeight + _gap));
            else if (_verticalAlign == VERTICAL_ALIGN_MIDDLE)
                label.setY(label.y() - nearest((iconHeight + _gap) / 2));
            icon.setY(label.y() + label.height() + _gap);
        }
    } else if (_iconPosition == ICON_POSITION_LEFT || _iconPosition == ICON_POSITION_LEFT_BASELINE) {
        if (infinite) {
            icon.setX(mPadding.left);
            label.setX(actualWidth - mPadding.right - label.width());
        } else {
            // Mirror of the right case: the label gives way to the right, and right alignment
            // leaves it in place.
            if (_horizontalAlign == HORIZONTAL_ALIGN_LEFT)
                label.setX(label.x() + _gap + iconWidth);
            else if (_horizontalAlign == HORIZONTAL_ALIGN_CENTER)
                label.setX(label.x() + nearest((_gap + iconWidth) / 2));
            icon.setX(label.x() - _gap - iconWidth);
        }
    }

    // An icon at the side is aligned vertically by its own height, independently of the label's.
    if (_iconPosition == ICON_POSITION_LEFT || _iconPosition == ICON_POSITION_RIGHT) {
        if (_verticalAlign == VERTICAL_ALIGN_TOP)
            icon.setY(mPadding.top);
        else if (_verticalAlign == VERTICAL_ALIGN_BOTTOM)
            icon.setY(actualHeight - mPadding.bottom - iconHeight);
        else
            icon.setY(mPadding.top +
                      nearest((actualHeight - mPadding.top - mPadding.bottom - iconHeight) / 2));
    } else if (_iconPosition == ICON_POSITION_LEFT_BASELINE ||
               _iconPosition == ICON_POSITION_RIGHT_BASELINE) {
        // Puts the icon's bottom edge on the text baseline: a label at y 40 with a baseline of 16
        // and an icon of 24 gives y 32, so the icon ends at 56.
        icon.setY(label.y() + mLabelTextRenderer->baseline() - iconHeight);
    } else {
        if (_horizontalAlign == HORIZONTAL_ALIGN_LEFT)
            icon.setX(mPadding.left);
        else if (_horizontalAlign == HORIZONTAL_ALIGN_RIGHT)
            icon.setX(actualWidth - mPadding.right - iconWidth);
        else
            icon.setX(mPadding.left +
                      nearest((actualWidth - mPadding.left - mPadding.right - iconWidth) / 2));
    }
}

// --- input ---

void Button::trigger() {
    dispatchEventWith(Event::TRIGGERED);
}

void Button::resetTouchState(const scene::events::TouchPtr&) {
    // The id is cleared and the frame listener removed, so an unfinished long press cannot fire
    // after the release. The state becomes up even if the pointer is still over the button; a
    // later hover touch changes it.
    _touchPointID = -1;
    removeEventListener(Event::ENTER_FRAME, mLongPressHandler);
    setCurrentState(_isEnabled ? STATE_UP : STATE_DISABLED);
}

void Button::button_removedFromStageHandler(const scene::events::EventPtr&) {
    // Drops a press that was under way, so the button is not still down when it is added to a
    // stage again.
    resetTouchState();
}

void Button::button_touchHandler(const scene::events::EventPtr& event) {
    if (!_isEnabled) {
        _touchPointID = -1;
        return;
    }
    auto* touchEvent = dynamic_cast<TouchEvent*>(event.get());
    if (!touchEvent) return;
    // While a press is held only its own touch is followed; events that do not contain it are
    // ignored, whatever other touches do.
    if (_touchPointID >= 0) {
        scene::events::TouchPtr touch = touchEvent->getTouch(this, std::nullopt, _touchPointID);
        if (!touch) return;
        scene::display::Stage* stage = this->stage();
        bool isInBounds = false;
        if (stage) {
            touch->getLocation(*stage, BUTTON_HELPER_POINT);
            // The test starts at the stage, so an object covering the button counts as outside,
            // while the button's own skin, icon and label count as inside.
            isInBounds = contains(stage->hitTest(BUTTON_HELPER_POINT, true));
        }
        if (touch->phase() == TouchPhase::MOVED) {
            // Keeping the down state concerns only the look: a release outside the button still
            // does not trigger it, because the ENDED branch checks the bounds alone.
            setCurrentState(isInBounds || keepDownStateOnRollOut ? STATE_DOWN : STATE_UP);
        } else if (touch->phase() == TouchPhase::ENDED) {
            // Resetting comes first so that listeners find the button released. It leaves
            // _hasLongPressed alone, which the check below needs: a press already reported as long
            // does not trigger as well.
            resetTouchState(touch);
            // NOTE: listeners of "triggered" may remove or dispose this button.
            if (isInBounds && !_hasLongPressed) trigger();
        }
        return;
    }
    if (scene::events::TouchPtr touch = touchEvent->getTouch(this, TouchPhase::BEGAN)) {
        setCurrentState(STATE_DOWN);
        _touchPointID = touch->id();
        if (_isLongPressEnabled) {
            _touchBeginTime = platform::utils::getTimer();
            _hasLongPressed = false;
            addEventListener(Event::ENTER_FRAME, mLongPressHandler);
        }
        return;
    }
    // No press is held and none began, so the touch either hovers over the button or has left it.
    setCurrentState(touchEvent->getTouch(this, TouchPhase::HOVER) ? STATE_HOVER : STATE_UP);
}

void Button::longPress_enterFrameHandler(const scene::events::EventPtr&) {
    // The clock is a 32-bit counter: the difference is taken modulo 2^32, so a
    // wrap between the press and now still gives the time held.
    const uint32_t held =
        static_cast<uint32_t>(platform::utils::getTimer()) - static_cast<uint32_t>(_touchBeginTime);
    // The division brings the count to the unit of _longPressDuration: for 0.5, a count of 480
    // waits on and one of 512 fires. Since this is tested once a frame, the event can come
    // slightly late.
    if (held / 1000.0 < _longPressDuration) return;
    // Unhooked and marked before dispatching, so the event comes once per press and listeners
    // already see the final state.
    removeEventListener(Event::ENTER_FRAME, mLongPressHandler);
    _hasLongPressed = true;
    dispatchEventWith(events::UIEventType::LONG_PRESS);
}

void Button::stage_keyDownHandler(const scene::events::EventPtr& event) {
    auto* keyEvent = dynamic_cast<scene::events::KeyboardEvent*>(event.get());
    if (!keyEvent) return;
    // Escape abandons the hold, whether by touch or key, without triggering.
    if (keyEvent->keyCode() == KEY_ESCAPE) {
        _touchPointID = -1;
        setCurrentState(STATE_UP);
    }
    // A press already begun by a touch is not taken over by the key.
    if (_touchPointID >= 0 || keyEvent->keyCode() != KEY_SPACE) return;
    // Marks the hold as the keyboard's, so that stage_keyUpHandler() can tell it from a touch.
    _touchPointID = KEY_HOLD_ID;
    setCurrentState(STATE_DOWN);
}

void Button::stage_keyUpHandler(const scene::events::EventPtr& event) {
    auto* keyEvent = dynamic_cast<scene::events::KeyboardEvent*>(event.get());
    // Only a hold begun by the key counts, so a release does not trigger if Escape or loss of
    // focus ended the hold before.
    if (!keyEvent || _touchPointID != KEY_HOLD_ID || keyEvent->keyCode() != KEY_SPACE) return;
    resetTouchState();
    // NOTE: listeners of "triggered" may remove or dispose this button.
    trigger();
}

void Button::focusInHandler(const scene::events::EventPtr& event) {
    UIControl::focusInHandler(event);
    // Takes off listeners from an earlier focus, perhaps on another stage, so that one key press
    // is not handled twice.
    removeKeyListeners();
    scene::display::Stage* stage = this->stage();
    if (!stage) return;
    stage->addEventListener(scene::events::KeyboardEvent::KEY_DOWN, mKeyDownHandler);
    stage->addEventListener(scene::events::KeyboardEvent::KEY_UP, mKeyUpHandler);
    // The stage is remembered because the button may have left it by the time the listeners are
    // removed. The reference is weak, so it does not keep the stage alive.
    mKeyStage = std::static_pointer_cast<scene::display::Stage>(stage->shared_from_this());
}

void Button::focusOutHandler(const scene::events::EventPtr& event) {
    UIControl::focusOutHandler(event);
    removeKeyListeners();
    // Without a hold the state is left as it is, so a hovered button stays hovered when it loses
    // focus.
    if (_touchPointID < 0) return;
    _touchPointID = -1;
    setCurrentState(_isEnabled ? STATE_UP : STATE_DISABLED);
}

// Does nothing if no stage was remembered or it no longer exists, so it may be called repeatedly,
// as the focus handlers and the destructor do.
void Button::removeKeyListeners() {
    auto stage = mKeyStage.lock();
    mKeyStage.reset();
    if (!stage) return;
    stage->removeEventListener(scene::events::KeyboardEvent::KEY_DOWN, mKeyDownHandler);
    stage->removeEventListener(scene::events::KeyboardEvent::KEY_UP, mKeyUpHandler);
}

} // namespace ui::controls
