/*
 * Wraps a platform text field and keeps beside it a text format, a view port and a few stored
 * options. Setters for font, colour and alignment change the format and then write it to the
 * field, while others go straight to the field. Once the field is on a stage and the view port has
 * a positive size, COMPLETE is dispatched; the field's change, focus and key events are passed on
 * as copies. dispose() releases the field and the format together, and from then on field()
 * throws.
 */
#include "ui/text/StageTextField.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace ui::text {

using platform::lang::ClassInfo;
using platform::lang::Value;

StageTextField::StageTextField(const Value& initOptions) {
    initialize(initOptions);
}

StageTextField::~StageTextField() {
    // The native stage holds the field: it must not stay there without its owner.
    if (_textField && _textField->parent()) _textField->parent()->removeChild(_textField);
}

ClassInfo& StageTextField::staticClassInfo() {
    static ClassInfo info("ui.text::StageTextField", &EventDispatcher::staticClassInfo());
    return info;
}

void StageTextField::registerClass() {
    using S = StageTextField;
    using platform::lang::NativeObject;
    // These two helpers pair an empty optional with null in both directions; an undefined value
    // coming in also becomes an empty optional.
    auto optionalString = [](const std::optional<std::string>& s) { return s ? Value(*s) : Value::null(); };
    auto toOptional = [](const Value& v) {
        return v.isNullish() ? std::nullopt : std::optional<std::string>(v.toString());
    };
    // The factory passes no options, so an object made through it is single-line, and "multiline"
    // has no setter to change that. The two selection indices are read-only here too.
    staticClassInfo()
        .setFactory([] { return std::make_shared<StageTextField>(); })
        .property<S>("autoCapitalize", &S::autoCapitalize, &S::setAutoCapitalize)
        .property<S>("autoCorrect", &S::autoCorrect, &S::setAutoCorrect)
        .property<S>("color", &S::color, &S::setColor)
        .property<S>("displayAsPassword", &S::displayAsPassword, &S::setDisplayAsPassword)
        .property<S>("editable", &S::editable, &S::setEditable)
        .addProperty(
            "fontFamily",
            [optionalString](const NativeObject& o) {
                return optionalString(static_cast<const S&>(o).fontFamily());
            },
            [toOptional](NativeObject& o, const Value& v) {
                static_cast<S&>(o).setFontFamily(toOptional(v));
            })
        .property<S>("fontPosture", &S::fontPosture, &S::setFontPosture)
        .property<S>("fontSize", &S::fontSize, &S::setFontSize)
        .property<S>("fontWeight", &S::fontWeight, &S::setFontWeight)
        .property<S>("locale", &S::locale, &S::setLocale)
        .property<S>("maxChars", &S::maxChars, &S::setMaxChars)
        .property<S>("multiline", &S::multiline)
        .addProperty(
            "restrict",
            [optionalString](const NativeObject& o) {
                return optionalString(static_cast<const S&>(o).restrict());
            },
            [toOptional](NativeObject& o, const Value& v) { static_cast<S&>(o).setRestrict(toOptional(v)); })
        .property<S>("returnKeyLabel", &S::returnKeyLabel, &S::setReturnKeyLabel)
        .property<S>("selectionActiveIndex", &S::selectionActiveIndex)
        .property<S>("selectionAnchorIndex", &S::selectionAnchorIndex)
        .property<S>("softKeyboardType", &S::softKeyboardType, &S::setSoftKeyboardType)
        .property<S>("text", &S::text, &S::setText)
        .property<S>("textAlign", &S::textAlign, &S::setTextAlign)
        .property<S>("visible", &S::visible, &S::setVisible);
}

void StageTextField::initialize(const Value& initOptions) {
    _textField = platform::text::TextField::make();
    // Makes editable() answer true from the start.
    _textField->setType("input");
    // Only an own member counts: a class's declared member is not the caller's option.
    const bool isMultiline = initOptions.isObject() && initOptions.asObject()->has("multiline") &&
                             initOptions.asObject()->get("multiline").toBoolean();
    _textField->setMultiline(isMultiline);
    _textField->setWordWrap(isMultiline);
    // Kept in a member so that dispose() can hand removeEventListener() the same function that was
    // added here.
    mEventHandler = platform::lang::Function::bind(this, &StageTextField::textField_eventHandler);
    for (const char* type :
         {platform::events::Event::CHANGE, platform::events::FocusEvent::FOCUS_IN,
          platform::events::FocusEvent::FOCUS_OUT, platform::events::KeyboardEvent::KEY_DOWN,
          platform::events::KeyboardEvent::KEY_UP})
        _textField->addEventListener(type, mEventHandler);
    // The format starts with no font name, size 11 and black. It is made the field's default at
    // once, so text that arrives before any format setter is called already uses it.
    _textFormat =
        std::make_shared<platform::text::TextFormat>(std::nullopt, 11.0, 0x000000u, false, false, false);
    _textField->setDefaultTextFormat(*_textFormat);
}

platform::text::TextField& StageTextField::field() const {
    // The format is released together with the field, so this check guards both. Members that use
    // only the format call field() as well, just for the throw.
    if (!_textField) throw platform::lang::IllegalOperationError(DISPOSED_ERROR);
    return *_textField;
}

void StageTextField::applyFormat() {
    // Fetched first so that a disposed object throws here, before the null format is dereferenced.
    platform::text::TextField& f = field();
    f.setDefaultTextFormat(*_textFormat);
    f.setTextFormat(*_textFormat, -1, -1);
}

uint32_t StageTextField::color() const {
    // Called only for its throw: after dispose() the next line would dereference a null format.
    // The other getters that read the format begin the same way.
    field();
    return _textFormat->color.value_or(0);
}
void StageTextField::setColor(uint32_t value) {
    // The getter also makes the disposed check for this setter. The early return avoids writing an
    // unchanged format over the whole text; the font setters below follow the same pattern.
    if (color() == value) return;
    _textFormat->color = value;
    applyFormat();
}

bool StageTextField::displayAsPassword() const {
    return field().displayAsPassword();
}
void StageTextField::setDisplayAsPassword(bool value) {
    field().setDisplayAsPassword(value);
}

bool StageTextField::editable() const {
    return field().type() == "input";
}
void StageTextField::setEditable(bool value) {
    field().setType(value ? "input" : "dynamic");
}

std::optional<std::string> StageTextField::fontFamily() const {
    field();
    return _textFormat->font;
}
void StageTextField::setFontFamily(const std::optional<std::string>& value) {
    if (fontFamily() == value) return;
    _textFormat->font = value;
    applyFormat();
}

std::string StageTextField::fontPosture() const {
    field();
    return _textFormat->italic.value_or(false) ? "italic" : "normal";
}
void StageTextField::setFontPosture(const std::string& value) {
    // The getter answers only "italic" or "normal", so an unknown value such as "oblique" never
    // matches it: it passes this test and is stored as not italic.
    if (fontPosture() == value) return;
    _textFormat->italic = value == "italic";
    applyFormat();
}

int32_t StageTextField::fontSize() const {
    field();
    // The format holds the size as a double, but the sizes written in this class are whole
    // numbers, so the cast drops no fraction.
    return int32_t(_textFormat->size.value_or(0));
}
void StageTextField::setFontSize(int32_t value) {
    if (fontSize() == value) return;
    _textFormat->size = double(value);
    applyFormat();
}

std::string StageTextField::fontWeight() const {
    field();
    return _textFormat->bold.value_or(false) ? "bold" : "normal";
}
void StageTextField::setFontWeight(const std::string& value) {
    // As with the posture, an unknown value such as "600" gets past this test and is stored as not
    // bold.
    if (fontWeight() == value) return;
    _textFormat->bold = value == "bold";
    applyFormat();
}

int32_t StageTextField::maxChars() const {
    return field().maxChars();
}
void StageTextField::setMaxChars(int32_t value) {
    field().setMaxChars(value);
}

bool StageTextField::multiline() const {
    return field().multiline();
}

std::optional<std::string> StageTextField::restrict() const {
    return field().restrict();
}
void StageTextField::setRestrict(const std::optional<std::string>& value) {
    field().setRestrict(value);
}

int32_t StageTextField::selectionActiveIndex() const {
    return field().selectionEndIndex();
}
int32_t StageTextField::selectionAnchorIndex() const {
    return field().selectionBeginIndex();
}

platform::display::Stage* StageTextField::stage() const {
    return field().stage();
}
void StageTextField::setStage(platform::display::Stage* value) {
    // Throws for a disposed object before anything is touched.
    field();
    // Kept for the call: a listener of the focus change may dispose this object.
    const std::shared_ptr<platform::text::TextField> keep = _textField;
    // Setting the current stage again does nothing, so it sends no further COMPLETE.
    if (keep->stage() == value) return;
    if (platform::display::Stage* old = keep->stage()) {
        // A field that leaves the stage cannot keep the keyboard: the focus goes
        // first, so that its "focusOut" is heard.
        // NOTE: this object may be disposed here.
        if (old->focus() == keep) old->setFocus(nullptr);
        // The parent is looked up again because a focus listener may already have taken the field
        // off the stage.
        if (keep->parent()) keep->parent()->removeChild(keep);
    }
    if (value) {
        value->addChild(keep);
        // The view port may have been set before there was a stage; in that case this is the call
        // that announces completion.
        dispatchCompleteIfPossible();
    }
}

std::string StageTextField::text() const {
    return field().text();
}
void StageTextField::setText(const std::string& value) {
    field().setText(value);
}

void StageTextField::setTextAlign(const std::string& value) {
    field();
    // `_textAlign` begins as "start", so setting "start" on a fresh object returns here and leaves
    // the format's alignment as it was built.
    if (_textAlign == value) return;
    // The caller's word is kept apart from the format's: after "end" the getter answers "end"
    // while the format holds "right". Words other than "start" and "end" reach the format
    // unchanged.
    _textAlign = value;
    _textFormat->align = value == "start" ? "left" : value == "end" ? "right" : value;
    applyFormat();
}

void StageTextField::setViewPort(const platform::geom::Rectangle* value) {
    // The rectangle is checked before the disposed state, so a bad rectangle raises RangeError
    // even on a disposed object. A width or height of 0 is accepted, but holds COMPLETE back.
    if (!value || value->width < 0 || value->height < 0) throw platform::lang::RangeError(VIEW_PORT_ERROR);
    // Fetched before `_viewPort` is written, so a call on a disposed object throws and leaves the
    // old rectangle.
    platform::text::TextField& f = field();
    _viewPort = *value;
    f.setX(_viewPort.x);
    f.setY(_viewPort.y);
    f.setWidth(_viewPort.width);
    f.setHeight(_viewPort.height);
    dispatchCompleteIfPossible();
}

bool StageTextField::visible() const {
    return field().visible();
}
void StageTextField::setVisible(bool value) {
    field().setVisible(value);
}

void StageTextField::assignFocus() {
    platform::text::TextField& f = field();
    // A field that has not been put on a stage is skipped without an error, and the request is not
    // remembered for later.
    if (!f.parent()) return;
    if (platform::display::Stage* s = f.stage()) s->setFocus(_textField);
}

void StageTextField::selectRange(int32_t anchorIndex, int32_t activeIndex) {
    field().setSelection(anchorIndex, activeIndex);
}

void StageTextField::drawViewPortToBitmapData(const platform::display::BitmapDataPtr& bitmap) {
    const platform::text::TextField& f = field();
    if (!bitmap) throw platform::lang::Error(NULL_BITMAP_ERROR);
    // Compared as doubles without rounding: a view port 100.5 wide matches no bitmap, because
    // bitmap sizes are whole numbers.
    if (double(bitmap->width()) != _viewPort.width || double(bitmap->height()) != _viewPort.height)
        throw platform::lang::ArgumentError(BITMAP_SIZE_ERROR);
    bitmap->draw(f);
}

void StageTextField::dispose() {
    if (!_textField) return;
    // Has to come before the rest. It needs the field, which is released below, and the listeners
    // must still be attached for the "focusOut" caused by leaving the stage to be passed on.
    setStage(nullptr);
    for (const char* type :
         {platform::events::Event::CHANGE, platform::events::FocusEvent::FOCUS_IN,
          platform::events::FocusEvent::FOCUS_OUT, platform::events::KeyboardEvent::KEY_DOWN,
          platform::events::KeyboardEvent::KEY_UP})
        _textField->removeEventListener(type, mEventHandler);
    // From here field() throws. The view port, the alignment word and the stored options stay
    // readable, because their getters do not ask for the field.
    _textField = nullptr;
    _textFormat = nullptr;
}

void StageTextField::dispatchCompleteIfPossible() {
    // Both setStage() and setViewPort() end here, so their order does not matter: with a stage but
    // an empty view port nothing is sent, and a following 200 by 40 rectangle sends COMPLETE. Each
    // later valid setViewPort() on a stage sends it again, even for the same rectangle.
    if (!_textField || !_textField->stage() || _viewPort.width <= 0 || _viewPort.height <= 0) return;
    // Assigned every frame by a moving editor: nobody listening costs nothing,
    // and one event object serves every dispatch.
    if (!hasEventListener(platform::events::Event::COMPLETE)) return;
    // Created at the first dispatch that has a listener, then kept for the later ones.
    if (!mCompleteEvent)
        mCompleteEvent = std::make_shared<platform::events::Event>(platform::events::Event::COMPLETE);
    dispatchEvent(mCompleteEvent);
}

// dispatchEvent() answers false when a listener has prevented the default on the copy, and that is
// carried back to the original if it can be cancelled. After the dispatch only `event` is used and
// no member, which must stay so because a listener may have disposed this object.
void StageTextField::textField_eventHandler(const platform::events::EventPtr& event) {
    // The dispatcher hands listeners a copy of an event it is still delivering;
    // a default prevented on the copy must reach the field's own event.
    const platform::events::EventPtr copy = event->clone();
    // NOTE: this object may be disposed by a listener here.
    if (!dispatchEvent(copy) && event->cancelable()) event->preventDefault();
}

} // namespace ui::text
