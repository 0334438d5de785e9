/*
 * Runs a text field that leaves the editing itself to an editor object made by a factory, and
 * places a prompt, a background skin and an icon around it. Style and data setters store a value
 * and raise an invalidation flag, and draw later turns those flags into work on the children, with
 * the editor first because the rest depends on it. Edits travel back through the editor's change
 * event into setText. Focus and selection requests made before the editor is ready are stored and
 * carried out at the end of draw. Touches are tracked by one touch id from begin to end.
 */
#include "ui/controls/TextInput.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/ui/Mouse.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "ui/core/IFocusManager.h"
#include "ui/core/IMultilineTextEditor.h"
#include "ui/core/IValidating.h"
#include "ui/events/UIEventType.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ui::controls {

using platform::geom::Point;
using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::FunctionPtr;
using platform::lang::NativeObject;
using platform::lang::Value;
using scene::display::DisplayObject;
using scene::display::DisplayObjectPtr;
using scene::events::Event;
using scene::events::EventPtr;
using scene::events::TouchEvent;
using scene::events::TouchPhase;

namespace {

// One scratch point for every text input's touches and measurements.
Point INPUT_HELPER_POINT;

// The larger of two sizes, NaN when either is: a control that has shown no skin
// yet measures nothing, which the measurement relies on (std::max would not).
double nanMax(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
    return a > b ? a : b;
}

// Treats a missing string and an empty one alike, so a prompt or typical text of "" is neither
// shown nor measured.
bool isEmptyInput(const std::optional<std::string>& s) {
    return !s || s->empty();
}

// Throws instead of returning null, so callers can use the result unchecked. A null value or one
// of another type ends in the same TypeError.
template <typename T> std::shared_ptr<T> coerce(const Value& made, const char* typeName) {
    auto result = made.asNative<T>();
    if (!result)
        throw platform::lang::TypeError(
            "Type Coercion failed: cannot convert " + made.toString() + " to " + typeName + ".", 1034);
    return result;
}

} // namespace

// The five handlers are kept in members because the same Function object is needed later to remove
// it again, from a replaced editor or a replaced property proxy. The two listeners added to this
// object itself are not removed here, so they need no member.
TextInput::TextInput() {
    setIsQuickHitAreaEnabled(true);
    mPropertiesChangeHandler = Function::bind(this, &TextInput::childProperties_onChange);
    mEditorChangeHandler = Function::bind(this, &TextInput::textEditor_changeHandler);
    mEditorEnterHandler = Function::bind(this, &TextInput::textEditor_enterHandler);
    mEditorFocusInHandler = Function::bind(this, &TextInput::textEditor_focusInHandler);
    mEditorFocusOutHandler = Function::bind(this, &TextInput::textEditor_focusOutHandler);
    addEventListener(TouchEvent::TOUCH, Function::bind(this, &TextInput::textInput_touchHandler));
    addEventListener(Event::REMOVED_FROM_STAGE,
                     Function::bind(this, &TextInput::textInput_removedFromStageHandler));
}

// A proxy is shared and may be held elsewhere after this control is gone. Its callback is bound to
// this object, so it has to be detached here or a later property change would call into a
// destroyed control.
TextInput::~TextInput() {
    if (_textEditorProperties) _textEditorProperties->removeOnChangeCallback(mPropertiesChangeHandler);
    if (_promptProperties) _promptProperties->removeOnChangeCallback(mPropertiesChangeHandler);
}

ClassInfo& TextInput::staticClassInfo() {
    static ClassInfo info("ui.controls::TextInput", &UIControl::staticClassInfo());
    return info;
}

// Optional strings cross this boundary as null: a nullish value becomes nullopt on the way in, and
// nullopt becomes null on the way out. Text differs in its getter, which has no null to report
// because setText stores an empty string instead.
void TextInput::registerClass() {
    auto self = [](const NativeObject& o) -> const TextInput& { return static_cast<const TextInput&>(o); };
    auto mut = [](NativeObject& o) -> TextInput& { return static_cast<TextInput&>(o); };
    auto optional = [](const std::optional<std::string>& s) { return s ? Value(*s) : Value::null(); };
    auto toOptional = [](const Value& v) {
        return v.isNullish() ? std::nullopt : std::optional<std::string>(v.toString());
    };
    staticClassInfo()
        .addProperty(
            "text", [self](const NativeObject& o) { return Value(self(o).text()); },
            [mut, toOptional](NativeObject& o, const Value& v) { mut(o).setText(toOptional(v)); })
        .addProperty(
            "prompt", [self, optional](const NativeObject& o) { return optional(self(o).prompt()); },
            [mut, toOptional](NativeObject& o, const Value& v) { mut(o).setPrompt(toOptional(v)); })
        .addProperty(
            "typicalText",
            [self, optional](const NativeObject& o) { return optional(self(o).typicalText()); },
            [mut, toOptional](NativeObject& o, const Value& v) { mut(o).setTypicalText(toOptional(v)); })
        .addProperty(
            "restrict", [self, optional](const NativeObject& o) { return optional(self(o).restrict()); },
            [mut, toOptional](NativeObject& o, const Value& v) { mut(o).setRestrict(toOptional(v)); })
        .property<TextInput>("maxChars", &TextInput::maxChars, &TextInput::setMaxChars)
        .property<TextInput>("displayAsPassword", &TextInput::displayAsPassword,
                             &TextInput::setDisplayAsPassword)
        .property<TextInput>("isEditable", &TextInput::isEditable, &TextInput::setIsEditable)
        .property<TextInput>("gap", &TextInput::gap, &TextInput::setGap)
        .property<TextInput>("padding", &TextInput::padding, &TextInput::setPadding)
        .property<TextInput>("paddingTop", &TextInput::paddingTop, &TextInput::setPaddingTop)
        .property<TextInput>("paddingRight", &TextInput::paddingRight, &TextInput::setPaddingRight)
        .property<TextInput>("paddingBottom", &TextInput::paddingBottom, &TextInput::setPaddingBottom)
        .property<TextInput>("paddingLeft", &TextInput::paddingLeft, &TextInput::setPaddingLeft)
        .addProperty(
            "verticalAlign", [self](const NativeObject& o) { return Value(self(o).verticalAlign()); },
            [mut](NativeObject& o, const Value& v) { mut(o).setVerticalAlign(v.toString()); })
        .property<TextInput>("textEditorFactory", &TextInput::textEditorFactory,
                             &TextInput::setTextEditorFactory)
        .property<TextInput>("promptFactory", &TextInput::promptFactory, &TextInput::setPromptFactory)
        .property<TextInput>("baseline", &TextInput::baseline)
        .addProperty(
            "backgroundSkin", [self](const NativeObject& o) { return self(o).backgroundSkin(); },
            [mut](NativeObject& o, const Value& v) { mut(o).setBackgroundSkin(v); })
        .addProperty(
            "defaultIcon", [self](const NativeObject& o) { return self(o).defaultIcon(); },
            [mut](NativeObject& o, const Value& v) { mut(o).setDefaultIcon(v); })
        .addProperty(
            "textEditorProperties",
            [mut](const NativeObject& o) {
                // The getter creates the proxy on first access, so even a read through a const
                // object can change it, hence the const_cast.
                return Value(mut(const_cast<NativeObject&>(o)).textEditorProperties());
            },
            [mut](NativeObject& o, const Value& v) { mut(o).setTextEditorProperties(v); })
        .addProperty(
            "promptProperties",
            [mut](const NativeObject& o) {
                return Value(mut(const_cast<NativeObject&>(o)).promptProperties());
            },
            [mut](NativeObject& o, const Value& v) { mut(o).setPromptProperties(v); });
}

// With no focus manager there is nobody to maintain _hasFocus, so the flag set by the editor's own
// focus events answers instead.
bool TextInput::hasFocus() const {
    if (!_focusManager.lock()) return _textEditorHasFocus;
    return _hasFocus;
}

// The base call comes first because the state below is chosen from the _isEnabled it updates.
// Disabled wins over focused.
void TextInput::setIsEnabled(bool value) {
    UIControl::setIsEnabled(value);
    if (!_isEnabled)
        setCurrentState(STATE_DISABLED);
    else if (_hasFocus)
        setCurrentState(STATE_FOCUSED);
    else
        setCurrentState(STATE_ENABLED);
}

// Hiding drops a stored focus request and takes focus from the editor before the base class
// changes visibility. Otherwise a hidden field could still receive typing, or gain focus at the
// next draw.
void TextInput::setVisible(bool value) {
    if (!value) {
        _isWaitingToSetFocus = false;
        if (_textEditorHasFocus && mTextEditor) mTextEditor->clearFocus();
    }
    UIControl::setVisible(value);
}

// The result is in this control's coordinates and depends on the y given by the last
// layoutChildren. It is 0 until an editor has been created.
double TextInput::baseline() const {
    if (!mTextEditor) return 0;
    return mTextEditorControl->y() + mTextEditor->baseline();
}

// The comparison with the current state comes before the name check, so only a change of state can
// throw. The flag makes draw choose skin and icon again and pass on the enabled state.
void TextInput::setCurrentState(std::string_view value) {
    if (_currentState == value) return;
    if (std::find(_stateNames.begin(), _stateNames.end(), value) == _stateNames.end())
        throw platform::lang::ArgumentError("Invalid state: " + std::string(value) + ".");
    _currentState = value;
    invalidate(INVALIDATION_FLAG_STATE);
}

// Null and "" both store an empty string. Equal text returns early, which keeps a change event
// from the editor from being dispatched again for text already held. The new value is stored
// before CHANGE goes out, so listeners read the new text, while the editor gets it at the next
// draw.
void TextInput::setText(const std::optional<std::string>& value) {
    const std::string text = value.value_or(std::string());
    if (_text == text) return;
    _text = text;
    invalidate(INVALIDATION_FLAG_DATA);
    dispatchEventWith(Event::CHANGE);
}

void TextInput::setPrompt(const std::optional<std::string>& value) {
    if (_prompt == value) return;
    _prompt = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

// This text is only measured, not displayed. autoSizeIfNeeded runs on every draw, so raising a
// flag is enough to have the size worked out again.
void TextInput::setTypicalText(const std::optional<std::string>& value) {
    if (_typicalText == value) return;
    _typicalText = value;
    invalidate(INVALIDATION_FLAG_DATA);
}

void TextInput::setMaxChars(int32_t value) {
    if (_maxChars == value) return;
    _maxChars = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextInput::setRestrict(const std::optional<std::string>& value) {
    if (_restrict == value) return;
    _restrict = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextInput::setDisplayAsPassword(bool value) {
    if (_displayAsPassword == value) return;
    _displayAsPassword = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextInput::setIsEditable(bool value) {
    if (_isEditable == value) return;
    _isEditable = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextInput::setTextEditorFactory(FunctionPtr value) {
    if (Function::same(_textEditorFactory, value)) return;
    _textEditorFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_TEXT_EDITOR);
}

void TextInput::setPromptFactory(FunctionPtr value) {
    if (Function::same(_promptFactory, value)) return;
    _promptFactory = std::move(value);
    invalidate(INVALIDATION_FLAG_PROMPT_FACTORY);
}

// The proxy is made on first use and already carries the change callback, so setting a property on
// the returned object restyles the control without another setter call.
const core::PropertyProxyPtr& TextInput::textEditorProperties() {
    if (!_textEditorProperties)
        _textEditorProperties = std::make_shared<core::PropertyProxy>(mPropertiesChangeHandler);
    return _textEditorProperties;
}

void TextInput::setTextEditorProperties(const Value& value) {
    replaceProxy(_textEditorProperties, value);
}

const core::PropertyProxyPtr& TextInput::promptProperties() {
    if (!_promptProperties)
        _promptProperties = std::make_shared<core::PropertyProxy>(mPropertiesChangeHandler);
    return _promptProperties;
}

void TextInput::setPromptProperties(const Value& value) {
    replaceProxy(_promptProperties, value);
}

// Accepts null, an existing proxy or a plain object. Null gives an empty proxy, a proxy is shared
// as it is, and an object is converted by fromObject. The slot is therefore never null afterwards.
void TextInput::replaceProxy(core::PropertyProxyPtr& slot, const Value& value) {
    // The slot test matters: with an empty slot, a value that is no proxy would yield a null
    // pointer equal to it, and the assignment would be skipped.
    if (slot && value.asNative<core::PropertyProxy>() == slot) return;
    core::PropertyProxyPtr proxy;
    if (value.isNullish())
        proxy = std::make_shared<core::PropertyProxy>();
    else if (!(proxy = value.asNative<core::PropertyProxy>()))
        proxy = core::PropertyProxy::fromObject(value);
    // The old proxy has to stop reporting here, or changes to an object no longer in use would
    // keep invalidating this control.
    if (slot) slot->removeOnChangeCallback(mPropertiesChangeHandler);
    slot = std::move(proxy);
    slot->addOnChangeCallback(mPropertiesChangeHandler);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextInput::childProperties_onChange(const core::PropertyProxyPtr&, const std::string&) {
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextInput::setBackgroundSkin(const Value& value) {
    if (_skinSelector.defaultValue == value) return;
    _skinSelector.defaultValue = value;
    invalidate(INVALIDATION_FLAG_SKIN);
}

// The selector takes the value first and the state second, the reverse of this method. There is no
// equality check, so each call invalidates, even with the same skin.
void TextInput::setBackgroundSkinForState(std::string_view state, const Value& value) {
    _skinSelector.setValueForState(value, Value(state));
    invalidate(INVALIDATION_FLAG_SKIN);
}

void TextInput::setStateToSkinFunction(FunctionPtr value) {
    if (Function::same(_stateToSkinFunction, value)) return;
    _stateToSkinFunction = std::move(value);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void TextInput::setDefaultIcon(const Value& value) {
    if (_iconSelector.defaultValue == value) return;
    _iconSelector.defaultValue = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextInput::setIconForState(std::string_view state, const Value& value) {
    _iconSelector.setValueForState(value, Value(state));
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextInput::setStateToIconFunction(FunctionPtr value) {
    if (Function::same(_stateToIconFunction, value)) return;
    _stateToIconFunction = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Each setter skips equal values to avoid a needless draw. NaN is equal to nothing, so assigning
// it invalidates each time.
#define TEXT_INPUT_NUMBER_SETTER(Name, field, flag)                                                          \
    void TextInput::Name(double value) {                                                                     \
        if (field == value) return;                                                                          \
        field = value;                                                                                       \
        invalidate(flag);                                                                                    \
    }
TEXT_INPUT_NUMBER_SETTER(setGap, _gap, INVALIDATION_FLAG_STYLES)
TEXT_INPUT_NUMBER_SETTER(setPaddingTop, mPadding.top, INVALIDATION_FLAG_STYLES)
TEXT_INPUT_NUMBER_SETTER(setPaddingRight, mPadding.right, INVALIDATION_FLAG_STYLES)
TEXT_INPUT_NUMBER_SETTER(setPaddingBottom, mPadding.bottom, INVALIDATION_FLAG_STYLES)
TEXT_INPUT_NUMBER_SETTER(setPaddingLeft, mPadding.left, INVALIDATION_FLAG_STYLES)
#undef TEXT_INPUT_NUMBER_SETTER

void TextInput::setVerticalAlign(std::string_view value) {
    if (_verticalAlign == value) return;
    _verticalAlign = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

// A stored selection wins over the editor's, so reading the index right after selectRange gives
// the requested value even when draw has not applied it yet.
int32_t TextInput::selectionBeginIndex() const {
    if (_pendingSelectionBeginIndex >= 0) return _pendingSelectionBeginIndex;
    return mTextEditor ? mTextEditor->selectionBeginIndex() : 0;
}

int32_t TextInput::selectionEndIndex() const {
    if (_pendingSelectionEndIndex >= 0) return _pendingSelectionEndIndex;
    return mTextEditor ? mTextEditor->selectionEndIndex() : 0;
}

// Asks the editor for focus, or remembers the request until there is one. _textEditorHasFocus is
// not set here but in textEditor_focusInHandler, once the editor reports it.
void TextInput::setFocus() {
    // While a touch is being followed, focus is left to textInput_touchHandler, which can also
    // give the editor the touched position.
    if (_textEditorHasFocus || !visible() || _touchPointID >= 0) return;
    if (mTextEditor) {
        _isWaitingToSetFocus = false;
        mTextEditor->setFocus();
    } else {
        // draw does not test the flag raised here. It only serves to make a draw happen, after
        // which doPendingActions reads _isWaitingToSetFocus.
        _isWaitingToSetFocus = true;
        invalidate(INVALIDATION_FLAG_SELECTED);
    }
}

void TextInput::clearFocus() {
    _isWaitingToSetFocus = false;
    if (mTextEditor && _textEditorHasFocus) mTextEditor->clearFocus();
}

// Bounds are checked against the current text at once, so a bad index throws to the caller and not
// later during draw.
void TextInput::selectRange(int32_t beginIndex, int32_t endIndex) {
    if (beginIndex < 0)
        throw platform::lang::RangeError("Expected start index >= 0. Received " + std::to_string(beginIndex) +
                                         ".");
    // A negative end means a bare caret: selectRange(3, -1) becomes 3 to 3.
    if (endIndex < 0) endIndex = beginIndex;
    const auto length = static_cast<int32_t>(_text.size());
    if (endIndex > length)
        throw platform::lang::RangeError("Expected end index <= " + std::to_string(length) + ". Received " +
                                         std::to_string(endIndex) + ".");
    // An invalid control may hold text the editor has not received, so indices valid for _text
    // could be wrong there and are stored instead. _isValidating lets the call from
    // doPendingActions through, as draw has updated the editor by then. Without it the range would
    // only be stored again.
    if (mTextEditor && (_isValidating || !isInvalid())) {
        _pendingSelectionBeginIndex = -1;
        _pendingSelectionEndIndex = -1;
        mTextEditor->selectRange(beginIndex, endIndex);
    } else {
        _pendingSelectionBeginIndex = beginIndex;
        _pendingSelectionEndIndex = endIndex;
        invalidate(INVALIDATION_FLAG_SELECTED);
    }
}

// Selects the whole text, but only if the manager's focus really is this control. Without a
// manager it does nothing.
void TextInput::showFocus() {
    auto manager = _focusManager.lock();
    if (!manager || manager->focus().get() != this) return;
    selectRange(0, static_cast<int32_t>(_text.size()));
    UIControl::showFocus();
}

// Every accepted point is reported as the editor, so a press on the padding, icon or prompt acts
// on the text as well. Before the first editor exists the result is null.
DisplayObject* TextInput::hitTest(const Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    if (const auto* clip = clipRect(); clip && !clip->containsPoint(localPoint)) return nullptr;
    if (!_hitArea.containsPoint(localPoint)) return nullptr;
    return mTextEditorControl.get();
}

// These focus events count only under a focus manager. Without one, focus is driven by the
// editor's own events.
void TextInput::focusInHandler(const EventPtr& event) {
    if (!_focusManager.lock()) return;
    UIControl::focusInHandler(event);
    setFocus();
}

void TextInput::focusOutHandler(const EventPtr& event) {
    if (!_focusManager.lock()) return;
    UIControl::focusOutHandler(event);
    if (mTextEditor) mTextEditor->clearFocus();
}

// Brings the children up to date in a fixed order: create, set properties, set text, choose skin
// and icon, measure, lay out, then run stored requests. Flags are read once at the top, so two of
// them can be widened locally. A draw without the text editor flag relies on an editor from an
// earlier draw.
void TextInput::draw() {
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool skinInvalid = isInvalid(INVALIDATION_FLAG_SKIN);
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool textEditorInvalid = isInvalid(INVALIDATION_FLAG_TEXT_EDITOR);
    bool promptFactoryInvalid = isInvalid(INVALIDATION_FLAG_PROMPT_FACTORY);
    const bool focusInvalid = isInvalid(INVALIDATION_FLAG_FOCUS);

    if (textEditorInvalid) createTextEditor();
    // A prompt first set after the first validation (or on a change of language)
    // must show too, so a missing renderer is made whenever there is a prompt.
    if (promptFactoryInvalid || (_prompt && !mPrompt)) {
        // The local flag is set so that a renderer made only because a prompt appeared also gets
        // its text, properties, visibility and enabled state below.
        createPrompt();
        promptFactoryInvalid = true;
    }
    if (textEditorInvalid || stylesInvalid) refreshTextEditorProperties();
    if (promptFactoryInvalid || stylesInvalid) refreshPromptProperties();
    if (textEditorInvalid || dataInvalid) {
        const bool oldIgnore = _ignoreTextChanges;
        // Setting text may make the editor dispatch a change, which must not come back through
        // setText as if the user had typed. The old value is put back, not plain false, so nested
        // use keeps its guard.
        _ignoreTextChanges = true;
        mTextEditor->setText(_text);
        _ignoreTextChanges = oldIgnore;
    }
    if (mPrompt) {
        // The prompt shows only while it has characters and the field has none. Typing raises the
        // data flag through setText, which is what hides it.
        if (promptFactoryInvalid || dataInvalid || stylesInvalid)
            mPromptControl->setVisible(!isEmptyInput(_prompt) && _text.empty());
        if (promptFactoryInvalid || stateInvalid) mPrompt->setIsEnabled(_isEnabled);
    }
    if (textEditorInvalid || stateInvalid) {
        mTextEditor->setIsEnabled(_isEnabled);
        // Once disabled, the touch handler returns before reaching its own cursor reset, so a
        // hovering mouse would keep the text cursor without this.
        if (!_isEnabled) restoreMouseCursor();
    }
    if (stateInvalid || skinInvalid) refreshBackgroundSkin();
    if (stateInvalid || stylesInvalid) refreshIcon();
    // The call stands on the left because || would skip it if sizeInvalid were already true, and
    // the control would then not be measured.
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
    layoutChildren();
    if (sizeInvalid || focusInvalid) refreshFocusIndicator();
    // Comes last because focus and selection need an editor that already has its text, enabled
    // state and position.
    doPendingActions();
}

// Replaces any old editor with a new one from the instance's factory, or from the shared default.
// draw follows with properties and text, since the new editor starts without them.
void TextInput::createTextEditor() {
    if (mTextEditorControl) {
        removeChild(mTextEditorControl.get(), true);
        mTextEditorControl->removeEventListener(Event::CHANGE, mEditorChangeHandler);
        mTextEditorControl->removeEventListener(events::UIEventType::ENTER, mEditorEnterHandler);
        mTextEditorControl->removeEventListener(events::UIEventType::FOCUS_IN, mEditorFocusInHandler);
        mTextEditorControl->removeEventListener(events::UIEventType::FOCUS_OUT, mEditorFocusOutHandler);
        mTextEditor.reset();
        mTextEditorControl.reset();
    }
    const FunctionPtr& factory = _textEditorFactory ? _textEditorFactory : defaultTextEditorFactory;
    if (!factory) throw platform::lang::nullObjectError();
    const Value made = factory->call();
    // One object is needed in two roles, as an editor and as a display control. Both conversions
    // run before listeners or members are set, so a factory result of the wrong type throws
    // without being half installed.
    auto editor = coerce<core::ITextEditor>(made, "ui.core.ITextEditor");
    auto control = coerce<core::UIControl>(made, "ui.core.ITextEditor");
    control->addEventListener(Event::CHANGE, mEditorChangeHandler);
    control->addEventListener(events::UIEventType::ENTER, mEditorEnterHandler);
    control->addEventListener(events::UIEventType::FOCUS_IN, mEditorFocusInHandler);
    control->addEventListener(events::UIEventType::FOCUS_OUT, mEditorFocusOutHandler);
    mTextEditor = std::move(editor);
    mTextEditorControl = std::move(control);
    addChild(mTextEditorControl);
}

// The old renderer is dropped even when there is no prompt, so clearing the factory's output needs
// no separate path. Without a prompt none is made, and draw calls this again once a prompt is set.
void TextInput::createPrompt() {
    if (mPromptControl) {
        removeChild(mPromptControl.get(), true);
        mPrompt.reset();
        mPromptControl.reset();
    }
    if (!_prompt) return;
    const FunctionPtr& factory = _promptFactory ? _promptFactory : defaultTextRendererFactory;
    if (!factory) throw platform::lang::nullObjectError();
    const Value made = factory->call();
    auto renderer = coerce<core::ITextRenderer>(made, "ui.core.ITextRenderer");
    auto control = coerce<core::UIControl>(made, "ui.core.ITextRenderer");
    mPrompt = std::move(renderer);
    mPromptControl = std::move(control);
    addChild(mPromptControl);
}

void TextInput::refreshTextEditorProperties() {
    mTextEditor->setDisplayAsPassword(_displayAsPassword);
    mTextEditor->setMaxChars(_maxChars);
    mTextEditor->setRestrict(_restrict);
    mTextEditor->setIsEditable(_isEditable);
    // Applied after the four settings above, so a property of the same name in the proxy overrides
    // the control's own value.
    if (_textEditorProperties) _textEditorProperties->applyTo(*mTextEditorControl);
}

void TextInput::refreshPromptProperties() {
    if (!mPrompt) return;
    mPrompt->setText(_prompt);
    if (_promptProperties) _promptProperties->applyTo(*mPromptControl);
}

// Picks the skin or icon for the current state. A function, when set, replaces the selector
// entirely. Both receive this control, the state and the old object, which lets them reuse it. A
// nullish choice means showing nothing, and any other value has to be a display object or it
// throws.
DisplayObjectPtr TextInput::chooseValue(const FunctionPtr& function, skins::StateValueSelector& selector,
                                        const DisplayObjectPtr& old) {
    const Value oldValue = old ? Value(old) : Value::null();
    const Value self(shared_from_this());
    const std::array<Value, 3> args{self, Value(_currentState), oldValue};
    const Value chosen = function ? function->call(args) : selector.updateValue(self, args[1], oldValue);
    if (chosen.isNullish()) return nullptr;
    return coerce<DisplayObject>(chosen, "scene.display.DisplayObject");
}

// Children are touched only if the choice differs from the old skin. The background goes in at
// index 0 so it stays behind everything else.
void TextInput::refreshBackgroundSkin() {
    DisplayObjectPtr old = _currentBackground;
    _currentBackground = chooseValue(_stateToSkinFunction, _skinSelector, old);
    if (_currentBackground != old) {
        // Removed with false, unlike the editor's true, because the same skin object may be chosen
        // again when its state returns.
        if (old) removeChild(old.get(), false);
        if (_currentBackground) addChildAt(_currentBackground, 0);
    }
    // The natural size is read before layoutChildren stretches the skin to the control, and is
    // then kept as the lower limit for auto sizing. Reading it after layout would feed the
    // control's own size back into its measurement. A skin that can validate does so first to have
    // a size.
    if (_currentBackground && (std::isnan(_originalSkinWidth) || std::isnan(_originalSkinHeight))) {
        if (auto validating = std::dynamic_pointer_cast<core::IValidating>(_currentBackground))
            validating->validate();
        _originalSkinWidth = _currentBackground->width();
        _originalSkinHeight = _currentBackground->height();
    }
}

// The icon also follows the control's enabled state, even when the same icon is chosen again.
void TextInput::refreshIcon() {
    DisplayObjectPtr old = _currentIcon;
    _currentIcon = chooseValue(_stateToIconFunction, _iconSelector, old);
    if (auto control = std::dynamic_pointer_cast<core::IUIControl>(_currentIcon))
        control->setIsEnabled(_isEnabled);
    if (_currentIcon != old) {
        if (old) removeChild(old.get(), false);
        // Inserted at the editor's index, so the icon lies just beneath it. The index is looked up
        // after the old icon is removed, since that removal shifts the editor down by one. The
        // editor must already be a child.
        if (_currentIcon) addChildAt(_currentIcon, getChildIndex(mTextEditorControl.get()));
    }
}

bool TextInput::editorIsMultiline() const {
    auto multiline = std::dynamic_pointer_cast<core::IMultilineTextEditor>(mTextEditor);
    return multiline && multiline->multiline();
}

// Works out whichever of width and height has no explicit value, NaN meaning unset. The content is
// the larger of typical text and prompt plus padding, and the skin's natural size is the minimum.
// What the user has typed is not measured, so the field does not grow while typing.
bool TextInput::autoSizeIfNeeded() {
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    if (!needsWidth && !needsHeight) return false;
    double textWidth = 0;
    double textHeight = 0;
    const bool hasTypicalText = !isEmptyInput(_typicalText);
    double oldEditorWidth = 0;
    double oldEditorHeight = 0;
    if (hasTypicalText) {
        oldEditorWidth = mTextEditorControl->width();
        oldEditorHeight = mTextEditorControl->height();
        const bool oldIgnore = _ignoreTextChanges;
        // The editor briefly holds the typical text to be measured. If its change events were
        // heard, that sample would overwrite the user's text, so they are ignored until _text is
        // back in place.
        _ignoreTextChanges = true;
        mTextEditorControl->setSize(std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::quiet_NaN());
        mTextEditor->setText(*_typicalText);
        mTextEditor->measureText(INPUT_HELPER_POINT);
        mTextEditor->setText(_text);
        _ignoreTextChanges = oldIgnore;
        // Copied out at once, because measuring the prompt below writes into the same shared
        // point.
        textWidth = INPUT_HELPER_POINT.x;
        textHeight = INPUT_HELPER_POINT.y;
    }
    if (_prompt && mPrompt) {
        mPromptControl->setSize(std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::quiet_NaN());
        mPrompt->measureText(INPUT_HELPER_POINT);
        textWidth = nanMax(textWidth, INPUT_HELPER_POINT.x);
        textHeight = nanMax(textHeight, INPUT_HELPER_POINT.y);
    }
    double newWidth = explicitWidth;
    double newHeight = explicitHeight;
    if (needsWidth) {
        // With a skin 100 wide, text 120 and padding 8 on both sides, the result is max(100, 136)
        // = 136. If no skin has been measured, the NaN passes through nanMax and the next line
        // turns it into 0.
        newWidth = nanMax(_originalSkinWidth, textWidth + mPadding.left + mPadding.right);
        if (std::isnan(newWidth)) newWidth = 0;
    }
    if (needsHeight) {
        newHeight = nanMax(_originalSkinHeight, textHeight + mPadding.top + mPadding.bottom);
        if (std::isnan(newHeight)) newHeight = 0;
    }
    // Undoes the NaN sizing used for measuring in the two cases where layoutChildren gives the
    // editor a definite height.
    if (hasTypicalText && (_verticalAlign == VERTICAL_ALIGN_JUSTIFY || editorIsMultiline())) {
        mTextEditorControl->setWidth(oldEditorWidth);
        mTextEditorControl->setHeight(oldEditorHeight);
    }
    return setSizeInternal(newWidth, newHeight, false);
}

// Positions everything inside actualWidth and actualHeight, so it has to follow autoSizeIfNeeded.
// Editor and prompt share one x and are aligned by baseline, so the text does not jump when typing
// replaces the prompt.
void TextInput::layoutChildren() {
    if (_currentBackground) {
        _currentBackground->setVisible(true);
        _currentBackground->setTouchable(true);
        _currentBackground->setWidth(actualWidth);
        _currentBackground->setHeight(actualHeight);
    }
    // The icon's width and height are used below, so it must have settled its size first.
    if (auto validating = std::dynamic_pointer_cast<core::IValidating>(_currentIcon)) validating->validate();

    auto& editor = *mTextEditorControl;
    if (_currentIcon) {
        _currentIcon->setX(mPadding.left);
        // With left padding 10, an icon 16 wide and gap 4, the editor starts at x 30. In a control
        // 200 wide with right padding 10 it then gets 200 - 10 - 30 = 160.
        editor.setX(_currentIcon->x() + _currentIcon->width() + _gap);
    } else {
        editor.setX(mPadding.left);
    }
    if (mPromptControl) mPromptControl->setX(editor.x());
    editor.setWidth(actualWidth - mPadding.right - editor.x());
    if (mPromptControl) mPromptControl->setWidth(actualWidth - mPadding.right - mPromptControl->x());

    const bool multiline = editorIsMultiline();
    const bool fills = multiline || _verticalAlign == VERTICAL_ALIGN_JUSTIFY;
    // A multiline or justified editor fills the space between the paddings. For others NaN clears
    // the height, so the editor takes its natural one.
    editor.setHeight(fills ? actualHeight - mPadding.top - mPadding.bottom
                           : std::numeric_limits<double>::quiet_NaN());
    // Heights and baselines read below are only current after validation, so both children
    // validate once width and height are set.
    editor.validate();
    if (mPromptControl) mPromptControl->validate();

    double biggerHeight = editor.height();
    const double editorBaseline = mTextEditor->baseline();
    double biggerBaseline = editorBaseline;
    double promptBaseline = 0;
    if (mPrompt) {
        promptBaseline = mPrompt->baseline();
        const double promptHeight = mPromptControl->height();
        if (promptBaseline > biggerBaseline) biggerBaseline = promptBaseline;
        if (promptHeight > biggerHeight) biggerHeight = promptHeight;
    }

    if (fills || _verticalAlign == VERTICAL_ALIGN_TOP) {
        // The child with the larger baseline sits at the padding and the other moves down to
        // match. With top padding 10, editor baseline 14 and prompt baseline 18, the editor gets y
        // 14 and the prompt y 10, so both baselines lie at 28.
        editor.setY(mPadding.top + biggerBaseline - editorBaseline);
        if (mPromptControl) {
            mPromptControl->setY(mPadding.top + biggerBaseline - promptBaseline);
            if (fills) mPromptControl->setHeight(actualHeight - mPromptControl->y() - mPadding.bottom);
        }
        if (_currentIcon) _currentIcon->setY(mPadding.top);
    } else if (_verticalAlign == VERTICAL_ALIGN_BOTTOM) {
        // This is the y of the common baseline. With height 100, bottom padding 10, tallest child
        // 30 and baseline 18 it is 78, so a child with baseline 14 goes to y 64.
        const double line = actualHeight - mPadding.bottom - biggerHeight + biggerBaseline;
        editor.setY(line - editorBaseline);
        if (mPromptControl) mPromptControl->setY(line - promptBaseline);
        if (_currentIcon) _currentIcon->setY(actualHeight - mPadding.bottom - _currentIcon->height());
    } else {
        // Half of the free height once paddings and the taller child are taken off: (100 - 10 - 10
        // - 30) / 2 = 25. Any alignment other than top, bottom or justify ends up centred here.
        const double half = (actualHeight - mPadding.top - mPadding.bottom - biggerHeight) / 2;
        editor.setY(biggerBaseline - editorBaseline + mPadding.top + half);
        if (mPromptControl) mPromptControl->setY(biggerBaseline - promptBaseline + mPadding.top + half);
        if (_currentIcon)
            _currentIcon->setY(mPadding.top +
                               (actualHeight - mPadding.top - mPadding.bottom - _currentIcon->height()) / 2);
    }
}

// Focus is handled before selection, so the requested range is the last thing applied to the
// editor.
void TextInput::doPendingActions() {
    if (_isWaitingToSetFocus) {
        _isWaitingToSetFocus = false;
        if (!_textEditorHasFocus) mTextEditor->setFocus();
    }
    if (_pendingSelectionBeginIndex >= 0) {
        // The range is copied and cleared before selectRange runs, so it is applied once and not
        // again on the next draw.
        const int32_t begin = _pendingSelectionBeginIndex;
        int32_t end = _pendingSelectionEndIndex;
        _pendingSelectionBeginIndex = -1;
        _pendingSelectionEndIndex = -1;
        const auto length = static_cast<int32_t>(_text.size());
        // The text may have become shorter since the range was accepted. A stored 0 to 5 on
        // "hello" becomes 0 to 2 if the text is now "hi", where selectRange would otherwise throw.
        if (end >= 0 && end > length) end = length;
        selectRange(begin, end);
    }
}

// Does nothing unless a hover saved a cursor before, so it can be called repeatedly and will not
// overwrite a cursor set elsewhere.
void TextInput::restoreMouseCursor() {
    if (platform::ui::Mouse::supportsCursor() && _oldMouseCursor) {
        platform::ui::Mouse::setCursor(*_oldMouseCursor);
        _oldMouseCursor.reset();
    }
}

// Follows one touch at a time: its id is stored on BEGAN, and other touches are ignored until that
// one ends. The editor decides whether it takes focus at the start or at the end of the touch.
// Being disabled or not editable drops the tracked touch.
void TextInput::textInput_touchHandler(const EventPtr& event) {
    if (!_isEnabled || !_isEditable) {
        _touchPointID = -1;
        return;
    }
    const auto& touchEvent = static_cast<const TouchEvent&>(*event);
    if (_touchPointID >= 0) {
        auto touch = touchEvent.getTouch(this, TouchPhase::ENDED, _touchPointID);
        if (!touch) return;
        _touchPointID = -1;
        if (mTextEditor && mTextEditor->setTouchFocusOnEndedPhase()) setFocusOnTextEditorWithTouch(*touch);
        return;
    }
    if (auto touch = touchEvent.getTouch(this, TouchPhase::BEGAN)) {
        _touchPointID = touch->id();
        if (mTextEditor && !mTextEditor->setTouchFocusOnEndedPhase()) setFocusOnTextEditorWithTouch(*touch);
        return;
    }
    if (touchEvent.getTouch(this, TouchPhase::HOVER)) {
        // The saved cursor doubles as a marker. Without this test a second hover event would save
        // "ibeam" as the old cursor, and the real one could not be restored.
        if (platform::ui::Mouse::supportsCursor() && !_oldMouseCursor) {
            _oldMouseCursor = platform::ui::Mouse::cursor();
            platform::ui::Mouse::setCursor("ibeam");
        }
        return;
    }
    // Reached when this control has no tracked, new or hovering touch, which is how the pointer
    // leaving shows up.
    restoreMouseCursor();
}

// Gives the editor focus together with the touched point, so that it can use the position. Needs a
// stage, because the hit test and coordinates start there.
void TextInput::setFocusOnTextEditorWithTouch(const scene::events::Touch& touch) {
    if (!isFocusEnabled() || !mTextEditor || !stage()) return;
    touch.getLocation(*stage(), INPUT_HELPER_POINT);
    DisplayObject* hit = stage()->hitTest(INPUT_HELPER_POINT, true);
    // A finger may have slid away before it was lifted, so the release counts only if the topmost
    // object at that point is this control or lies inside it.
    const bool isInside = hit == this || (hit && contains(hit));
    if (!isInside || _textEditorHasFocus) return;
    // Converts the shared point in place from stage to editor coordinates, which is what setFocus
    // receives next.
    mTextEditorControl->globalToLocal(INPUT_HELPER_POINT, INPUT_HELPER_POINT);
    // An older stored request is dropped, or the next draw might ask for focus again without a
    // position.
    _isWaitingToSetFocus = false;
    mTextEditor->setFocus(&INPUT_HELPER_POINT);
}

// Clears everything tied to being on stage, so a control that is added again does not wait for the
// end of a touch it will not see.
void TextInput::textInput_removedFromStageHandler(const EventPtr&) {
    // Has to run before the flag below is reset, because clearFocus does nothing once
    // _textEditorHasFocus is false.
    if (!_focusManager.lock() && _textEditorHasFocus) clearFocus();
    _textEditorHasFocus = false;
    _isWaitingToSetFocus = false;
    _touchPointID = -1;
    restoreMouseCursor();
}

void TextInput::textEditor_changeHandler(const EventPtr&) {
    if (_ignoreTextChanges) return;
    setText(mTextEditor->text());
}

void TextInput::textEditor_enterHandler(const EventPtr&) {
    dispatchEventWith(events::UIEventType::ENTER);
}

// A hidden control refuses focus by handing it straight back. Otherwise the flag and state are set
// before anyone is told, so if the manager answers through focusInHandler, setFocus finds the flag
// set and returns.
void TextInput::textEditor_focusInHandler(const EventPtr&) {
    if (!visible()) {
        mTextEditor->clearFocus();
        return;
    }
    _textEditorHasFocus = true;
    setCurrentState(STATE_FOCUSED);
    auto manager = _focusManager.lock();
    if (manager && _isFocusEnabled)
        manager->setFocus(std::dynamic_pointer_cast<UIControl>(shared_from_this()));
    else
        dispatchEventWith(events::UIEventType::FOCUS_IN);
}

// Mirrors the focus-in path: with a manager the event is left to it, otherwise FOCUS_OUT is
// dispatched here. The state falls back to enabled or disabled.
void TextInput::textEditor_focusOutHandler(const EventPtr&) {
    _textEditorHasFocus = false;
    setCurrentState(_isEnabled ? STATE_ENABLED : STATE_DISABLED);
    auto manager = _focusManager.lock();
    if (manager && _isFocusEnabled) {
        // The editor may lose focus because the manager has already moved on to another control.
        // Clearing without this check would take focus from that new owner.
        if (manager->focus().get() == this) manager->setFocus(nullptr);
    } else {
        dispatchEventWith(events::UIEventType::FOCUS_OUT);
    }
}

} // namespace ui::controls
