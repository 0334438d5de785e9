/*
 * Edits text in a native text view while it has focus and shows a bitmap snapshot of that view the
 * rest of the time. Setters store a value and raise an invalidation flag; draw() later pushes the
 * values into the view, measures with a hidden text field, places the view and redraws the
 * snapshot. A user's edit comes back as a view event that ends in setText(). Focus and selection
 * reach the view once it has reported completion; requests made earlier are kept for
 * doPendingActions(). Between validations render() keeps the view aligned with the display tree.
 */
#include "ui/controls/text/StageTextTextEditor.h"

#include "ui/controls/text/EditorSupport.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/geom/Matrix.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/lang/Utf16.h"
#include "platform/system/Capabilities.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"
#include "scene/utils/MatrixUtil.h"
#include "ui/controls/text/SnapshotImage.h"
#include "ui/events/UIEventType.h"
#include "ui/utils/geom/matrixToScaleX.h"
#include "ui/utils/geom/matrixToScaleY.h"

#include <algorithm>
#include <cmath>

namespace ui::controls::text {

using events::UIEventType;
using platform::display::BitmapData;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::lang::ClassInfo;
using platform::lang::Function;
using platform::lang::Value;
using scene::core::CurrentDriver;
using scene::events::Event;
using utils::geom::matrixToScaleX;
using utils::geom::matrixToScaleY;

using editor_support::change;
using editor_support::TRANSPARENT;

namespace {

// Scratch values shared by all editors. After placeViewPortOrigin() the matrix still holds this
// editor's transformation to the stage, and refreshViewPort() and render() go on reading it, so
// nothing that overwrites it may be called in between.
Matrix VIEW_MATRIX;
Point VIEW_POINT;

constexpr uint32_t KEY_ENTER = 13;
constexpr uint32_t KEY_NEXT = 16777230;
constexpr uint32_t KEY_BACK = 16777238;

// The native stage taking focus itself takes it from whatever text object had it.
void giveFocusToNativeStage() {
    if (auto native = CurrentDriver::nativeStage()) native->setFocus(native);
}

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. Positions therefore round the same way when they cross the origin.
double halfUp(double v) {
    return std::floor(v + 0.5);
}

// A conversion to an integer as the runtime makes it: NaN and the infinities give 0.
int32_t toInt32(double v) {
    return Value(v).toInt32();
}

// Used for the measuring field; the view is given the unmapped value. "start" is left and "end" is
// right whatever the direction of the text, and other values pass through unchanged.
std::string mappedAlign(const std::string& align) {
    return align == "start" ? "left" : align == "end" ? "right" : align;
}

// The native view class of the runtime, found by name; null when the runtime
// offers none (this platform registers none, so the emulation serves).
const ClassInfo* findNativeViewClass() {
    // The view class counts only when the options class is registered too. With one of them
    // missing the result is null and createStageText() falls back to makeStageTextField().
    const ClassInfo* view = platform::lang::findDefinitionByName("platform.text.StageText");
    return view && platform::lang::findDefinitionByName("platform.text.StageTextInitOptions") ? view
                                                                                              : nullptr;
}

} // namespace

// The handlers are bound once and kept in members, so that forEachStageTextListener() removes the
// same function objects it added. No view exists yet after construction: initialize() makes it.
StageTextTextEditor::StageTextTextEditor() {
    _stageTextIsTextField = isTextFieldOs(platform::system::Capabilities::os());
    setIsQuickHitAreaEnabled(true);
    mChangeHandler = Function::bind(this, &StageTextTextEditor::stageText_changeHandler);
    mKeyDownHandler = Function::bind(this, &StageTextTextEditor::stageText_keyDownHandler);
    mKeyUpHandler = Function::bind(this, &StageTextTextEditor::stageText_keyUpHandler);
    mFocusInHandler = Function::bind(this, &StageTextTextEditor::stageText_focusInHandler);
    mFocusOutHandler = Function::bind(this, &StageTextTextEditor::stageText_focusOutHandler);
    mSoftKeyboardActivateHandler =
        Function::bind(this, &StageTextTextEditor::stageText_softKeyboardActivateHandler);
    mSoftKeyboardDeactivateHandler =
        Function::bind(this, &StageTextTextEditor::stageText_softKeyboardDeactivateHandler);
    mCompleteHandler = Function::bind(this, &StageTextTextEditor::stageText_completeHandler);
    addEventListener(Event::REMOVED_FROM_STAGE,
                     Function::bind(this, &StageTextTextEditor::textEditor_removedFromStageHandler));
}

// dispose() leaves both pointers null, so this has work to do only for an editor dropped without
// that call.
StageTextTextEditor::~StageTextTextEditor() {
    // The native stage holds the measuring field: it must not outlive its editor there.
    if (_measureTextField && _measureTextField->parent())
        _measureTextField->parent()->removeChild(_measureTextField);
    if (_stageText) _stageText->dispose();
}

// The space belongs to the match: "Linux 5" passes, a bare "Linux" does not. The result decides
// whether the view port is moved by 2 and enlarged by 4 to make room for a text field's gutter.
bool StageTextTextEditor::isTextFieldOs(const std::string& os) {
    return os.starts_with("Windows ") || os.starts_with("Mac OS ") || os.starts_with("Linux ");
}

ClassInfo& StageTextTextEditor::staticClassInfo() {
    // Built on the first call, which also builds the base class's info first; the order in which
    // static objects are initialized does not matter.
    static ClassInfo info("ui.controls.text::StageTextTextEditor", &UIControl::staticClassInfo());
    return info;
}

// Null needs its own accessors for three properties. A null "text" becomes an empty string, while
// a null "restrict" or "fontFamily" stays an empty optional and so remains distinct from an empty
// string.
void StageTextTextEditor::registerClass() {
    using E = StageTextTextEditor;
    using platform::lang::NativeObject;
    auto optionalString = [](const std::optional<std::string>& s) { return s ? Value(*s) : Value::null(); };
    auto toOptional = [](const Value& v) {
        return v.isNullish() ? std::nullopt : std::optional<std::string>(v.toString());
    };
    staticClassInfo()
        .setFactory([] { return std::make_shared<StageTextTextEditor>(); })
        .addProperty(
            "text", [](const NativeObject& o) { return Value(static_cast<const E&>(o).text()); },
            [](NativeObject& o, const Value& v) {
                static_cast<E&>(o).setText(v.isNullish() ? std::string() : v.toString());
            })
        .addProperty(
            "restrict",
            [optionalString](const NativeObject& o) {
                return optionalString(static_cast<const E&>(o).restrict());
            },
            [toOptional](NativeObject& o, const Value& v) { static_cast<E&>(o).setRestrict(toOptional(v)); })
        .addProperty(
            "fontFamily",
            [optionalString](const NativeObject& o) {
                return optionalString(static_cast<const E&>(o).fontFamily());
            },
            [toOptional](NativeObject& o, const Value& v) {
                static_cast<E&>(o).setFontFamily(toOptional(v));
            })
        .property<E>("selectionBeginIndex", &E::selectionBeginIndex)
        .property<E>("selectionEndIndex", &E::selectionEndIndex)
        .property<E>("baseline", &E::baseline)
        .property<E>("autoCapitalize", &E::autoCapitalize, &E::setAutoCapitalize)
        .property<E>("autoCorrect", &E::autoCorrect, &E::setAutoCorrect)
        .property<E>("color", &E::color, &E::setColor)
        .property<E>("disabledColor", &E::disabledColor, &E::setDisabledColor)
        .property<E>("displayAsPassword", &E::displayAsPassword, &E::setDisplayAsPassword)
        .property<E>("isEditable", &E::isEditable, &E::setIsEditable)
        .property<E>("setTouchFocusOnEndedPhase", &E::setTouchFocusOnEndedPhase)
        .property<E>("fontPosture", &E::fontPosture, &E::setFontPosture)
        .property<E>("fontSize", &E::fontSize, &E::setFontSize)
        .property<E>("fontWeight", &E::fontWeight, &E::setFontWeight)
        .property<E>("locale", &E::locale, &E::setLocale)
        .property<E>("maxChars", &E::maxChars, &E::setMaxChars)
        .property<E>("multiline", &E::multiline, &E::setMultiline)
        .property<E>("returnKeyLabel", &E::returnKeyLabel, &E::setReturnKeyLabel)
        .property<E>("softKeyboardType", &E::softKeyboardType, &E::setSoftKeyboardType)
        .property<E>("textAlign", &E::textAlign, &E::setTextAlign);
}

// A user's edit arrives here with the view's own text, so commit() later finds both equal and does
// not write it back. An equal value returns early, which also stops a listener that sets the same
// text again from looping. The text is stored before the event goes out, so listeners read the new
// value.
void StageTextTextEditor::setText(const std::string& value) {
    if (!change(_text, value)) return;
    invalidate(INVALIDATION_FLAG_DATA);
    dispatchEventWith(Event::CHANGE);
}
// Like the style setters that follow, this does not touch the view, which may not exist yet. The
// flag makes commit() write the whole set of styles at the next validation, so several changes in
// a row cost one refresh.
void StageTextTextEditor::setAutoCapitalize(const std::string& value) {
    if (change(_autoCapitalize, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void StageTextTextEditor::setAutoCorrect(bool value) {
    if (change(_autoCorrect, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void StageTextTextEditor::setColor(uint32_t value) {
    if (change(_color, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
// Reaches the view only while the control is disabled; the measuring field keeps the enabled
// colour.
void StageTextTextEditor::setDisabledColor(uint32_t value) {
    if (change(_disabledColor, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void StageTextTextEditor::setDisplayAsPassword(bool value) {
    if (change(_displayAsPassword, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
// The view receives this combined with the enabled state, at the end of commit().
void StageTextTextEditor::setIsEditable(bool value) {
    if (change(_isEditable, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void StageTextTextEditor::setFontFamily(const std::optional<std::string>& value) {
    if (change(_fontFamily, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void StageTextTextEditor::setFontPosture(const std::string& value) {
    if (change(_fontPosture, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void StageTextTextEditor::setFontSize(int32_t value) {
    if (change(_fontSize, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void StageTextTextEditor::setFontWeight(const std::string& value) {
    if (change(_fontWeight, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void StageTextTextEditor::setLocale(const std::string& value) {
    if (change(_locale, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void StageTextTextEditor::setMaxChars(int32_t value) {
    if (change(_maxChars, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
// Costs more than the other styles: the view takes this value when it is made, so a change leads
// refreshStageTextProperties() to dispose of the view and create another.
void StageTextTextEditor::setMultiline(bool value) {
    if (change(_multiline, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void StageTextTextEditor::setRestrict(const std::optional<std::string>& value) {
    if (change(_restrict, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void StageTextTextEditor::setReturnKeyLabel(const std::string& value) {
    if (change(_returnKeyLabel, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void StageTextTextEditor::setSoftKeyboardType(const std::string& value) {
    if (change(_softKeyboardType, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void StageTextTextEditor::setTextAlign(const std::string& value) {
    if (change(_textAlign, value)) invalidate(INVALIDATION_FLAG_STYLES);
}

// A move by itself makes layout() place the view port again but does not redraw the snapshot, as
// long as the size in pixels stays the same.
void StageTextTextEditor::setX(double value) {
    if (value == x()) return;
    UIControl::setX(value);
    invalidate(INVALIDATION_FLAG_POSITION);
}

void StageTextTextEditor::setY(double value) {
    if (value == y()) return;
    UIControl::setY(value);
    invalidate(INVALIDATION_FLAG_POSITION);
}

// Taken from the first line of the measuring field, so a font changed since the last
// refreshMeasureProperties() does not show here yet. The result is 0 before initialize() has made
// that field.
double StageTextTextEditor::baseline() const {
    if (!_measureTextField) return 0;
    return _measureTextField->getLineMetrics(0)->ascent;
}

// A waiting selection wins over the view's, so a caller reads back what it asked for even before
// the view can take it.
int32_t StageTextTextEditor::selectionBeginIndex() const {
    if (_pendingSelection.pending()) return _pendingSelection.begin;
    return _stageText ? _stageText->selectionAnchorIndex() : 0;
}

int32_t StageTextTextEditor::selectionEndIndex() const {
    // The end is tested by itself, because a waiting selection may have a begin and no end.
    if (_pendingSelection.end >= 0) return _pendingSelection.end;
    return _stageText ? _stageText->selectionActiveIndex() : 0;
}

void StageTextTextEditor::initialize() {
    const auto native = CurrentDriver::nativeStage();
    // A measuring field that exists but has lost its parent is attached again rather than made
    // anew.
    if (_measureTextField && !_measureTextField->parent() && native) native->addChild(_measureTextField);
    if (!_measureTextField) {
        _measureTextField = platform::text::TextField::make();
        // The field sits on the native stage for measuring alone: it is invisible and takes no
        // mouse input, so it cannot get in the way of the content there.
        _measureTextField->setVisible(false);
        _measureTextField->setMouseWheelEnabled(false);
        _measureTextField->setMouseEnabled(false);
        _measureTextField->setAutoSize("left");
        _measureTextField->setMultiline(false);
        _measureTextField->setWordWrap(false);
        _measureTextField->setEmbedFonts(false);
        // Starting values; refreshMeasureProperties() replaces the size, colour and styles before
        // a measurement is taken.
        _measureTextField->setDefaultTextFormat(
            platform::text::TextFormat(std::nullopt, 11.0, 0x000000u, false, false, false));
        if (native) native->addChild(_measureTextField);
    }
    createStageText();
}

// One table serves both adding and removing, so the two cannot drift apart. The view must exist.
// On removal the COMPLETE handler may be gone already, since stageText_completeHandler() takes
// itself off.
void StageTextTextEditor::forEachStageTextListener(bool add) {
    using platform::events::FocusEvent;
    using platform::events::KeyboardEvent;
    const std::pair<std::string_view, const platform::lang::FunctionPtr*> listeners[] = {
        {platform::events::Event::CHANGE, &mChangeHandler},
        {KeyboardEvent::KEY_DOWN, &mKeyDownHandler},
        {KeyboardEvent::KEY_UP, &mKeyUpHandler},
        {FocusEvent::FOCUS_IN, &mFocusInHandler},
        {FocusEvent::FOCUS_OUT, &mFocusOutHandler},
        {UIEventType::SOFT_KEYBOARD_ACTIVATE, &mSoftKeyboardActivateHandler},
        {UIEventType::SOFT_KEYBOARD_DEACTIVATE, &mSoftKeyboardDeactivateHandler},
        {platform::events::Event::COMPLETE, &mCompleteHandler},
    };
    for (const auto& [type, handler] : listeners) {
        if (add)
            _stageText->addEventListener(type, *handler);
        else
            _stageText->removeEventListener(type, *handler);
    }
}

void StageTextTextEditor::createStageText() {
    // Cleared before the new view exists, so setFocus() and selectRange() go back to keeping
    // requests until that view reports completion.
    _stageTextIsComplete = false;
    if (const ClassInfo* viewClass = findNativeViewClass(); viewClass && viewClass->factory()) {
        // NOTE: a class found by name is made by its factory, which takes no
        // options; it has to be a view of the emulation's kind.
        _stageText = std::dynamic_pointer_cast<ui::text::StageTextField>(viewClass->factory()());
        if (!_stageText) throw platform::lang::TypeError("Type Coercion failed: the native text view.");
    } else {
        _stageText =
            makeStageTextField(Value(platform::lang::Object::make({{"multiline", Value(_multiline)}})));
    }
    // Remembers what this view was made with; refreshStageTextProperties() compares it with the
    // wanted value.
    mStageTextMultiline = _multiline;
    // The view starts hidden, and setFocus() is what shows it. Raising all flags afterwards has
    // the next validation fill the empty view with styles and text.
    _stageText->setVisible(false);
    forEachStageTextListener(true);
    invalidate(INVALIDATION_FLAG_ALL);
}

ui::text::StageTextFieldPtr StageTextTextEditor::makeStageTextField(const Value& initOptions) {
    return std::make_shared<ui::text::StageTextField>(initOptions);
}

// The order counts: commit() brings the measuring field up to date, autoSizeIfNeeded() measures
// it, and layout() needs the resulting size. The call stands to the left of || so that it runs
// even when the size is already invalid.
void StageTextTextEditor::draw() {
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    commit();
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
    layout(sizeInvalid);
}

void StageTextTextEditor::commit() {
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    if (stylesInvalid || dataInvalid) refreshMeasureProperties();
    {
        // The view's "change" for what the editor writes itself is not an edit.
        struct Restore {
            bool& flag;
            bool old;
            // Restoring in a destructor also covers a view setter that throws. The old value is
            // put back rather than false, so a suppression begun further out stays in force.
            ~Restore() { flag = old; }
        } restore{_ignoreStageTextChanges, _ignoreStageTextChanges};
        _ignoreStageTextChanges = true;
        if (stylesInvalid) refreshStageTextProperties();
        // After a user's edit the view already holds this text; skipping the write leaves the
        // caret where the user has it.
        if (dataInvalid && _stageText->text() != _text) {
            // Replacing the text loses the selection: the next pending actions put it back.
            if (!_pendingSelection.pending()) {
                // Saved only when nothing is waiting: a selection that was asked for matters more
                // than the one the view happens to have.
                _pendingSelection.set(_stageText->selectionAnchorIndex(), _stageText->selectionActiveIndex());
            }
            _stageText->setText(_text);
        }
    }
    // Comes last because the view may have been replaced by refreshStageTextProperties(), and the
    // new one needs the value as well.
    if (stylesInvalid || stateInvalid) _stageText->setEditable(_isEditable && _isEnabled);
}

void StageTextTextEditor::refreshStageTextProperties() {
    if (mStageTextMultiline != _multiline) {
        disposeStageText();
        createStageText();
    }
    // Bound after the possible replacement; a reference taken earlier would name the disposed
    // view.
    ui::text::StageTextField& view = *_stageText;
    view.setAutoCapitalize(_autoCapitalize);
    view.setAutoCorrect(_autoCorrect);
    view.setColor(_isEnabled ? _color : _disabledColor);
    view.setDisplayAsPassword(_displayAsPassword);
    view.setFontFamily(_fontFamily);
    view.setFontPosture(_fontPosture);
    getTransformationMatrix(stage(), VIEW_MATRIX);
    // The smaller scale is used so that the text does not outgrow the view in either direction.
    // Size 12 at content scale 2, with scales 1.5 and 1.25, gives 12 * 2 * 1.25 = 30. A fraction
    // is cut off: 15.6 becomes 15.
    view.setFontSize(toInt32(_fontSize * CurrentDriver::contentScaleFactor() *
                             std::min(matrixToScaleX(VIEW_MATRIX), matrixToScaleY(VIEW_MATRIX))));
    view.setFontWeight(_fontWeight);
    view.setLocale(_locale);
    view.setMaxChars(_maxChars);
    view.setRestrict(_restrict);
    view.setReturnKeyLabel(_returnKeyLabel);
    view.setSoftKeyboardType(_softKeyboardType);
    view.setTextAlign(_textAlign);
}

void StageTextTextEditor::refreshMeasureProperties() {
    platform::text::TextField& field = *_measureTextField;
    field.setDisplayAsPassword(_displayAsPassword);
    field.setMaxChars(_maxChars);
    field.setRestrict(_restrict);
    // Wrapping follows multiline: a single line grows in width, while multiline text breaks at the
    // field's width and grows in height.
    field.setWordWrap(_multiline);
    field.setMultiline(_multiline);
    platform::text::TextFormatPtr format = field.defaultTextFormat();
    // The enabled colour, also while disabled: only the size matters here.
    format->color = _color;
    format->font = _fontFamily;
    format->italic = _fontPosture == "italic";
    format->size = _fontSize * CurrentDriver::nativeScaleFactor();
    format->bold = _fontWeight == "bold";
    format->align = mappedAlign(_textAlign);
    field.setDefaultTextFormat(*format);
    // The default format serves text set later; -1, -1 applies the format to the whole text
    // already in the field.
    field.setTextFormat(*format, -1, -1);
    // An empty editor measures one line high.
    field.setText(_text.empty() ? std::string(" ") : _text);
}

bool StageTextTextEditor::autoSizeIfNeeded() {
    // NaN means that no explicit size was given. One missing dimension is enough to measure, and
    // measure() hands the explicit one back unchanged.
    if (!std::isnan(explicitWidth) && !std::isnan(explicitHeight)) return false;
    measure(VIEW_POINT);
    return setSizeInternal(VIEW_POINT.x, VIEW_POINT.y, false);
}

// Expects refreshMeasureProperties() to have run for the current text and styles. The width is
// settled first because the height of wrapped text depends on it. The minimum and maximum apply to
// measured dimensions, not to explicit ones.
Point& StageTextTextEditor::measure(Point& result) {
    platform::text::TextField& field = *_measureTextField;
    field.setAutoSize("left");
    double width = explicitWidth;
    if (std::isnan(width)) {
        width = field.textWidth();
        // A text 30 wide with a minimum of 50 measures 50; one 300 wide with a maximum of 200
        // measures 200.
        if (width < _minWidth)
            width = _minWidth;
        else if (width > _maxWidth)
            width = _maxWidth;
    }
    // The 4 is the text field's gutter, 2 on either side: text 96 wide needs a field 100 wide.
    // Without it the last word could wrap and make the height one line too large.
    field.setWidth(width + 4);
    double height = explicitHeight;
    if (std::isnan(height)) {
        height = field.height();
        if (height < _minHeight)
            height = _minHeight;
        else if (height > _maxHeight)
            height = _maxHeight;
    }
    // Automatic sizing has to be off before the field is given the control's actual size, or the
    // field would size itself to its text again.
    field.setAutoSize("none");
    field.setWidth(actualWidth + 4);
    field.setHeight(actualHeight);
    result.x = width;
    result.y = height;
    return result;
}

Point& StageTextTextEditor::measureText(Point& result) {
    if (!std::isnan(explicitWidth) && !std::isnan(explicitHeight)) {
        result.x = explicitWidth;
        result.y = explicitHeight;
        return result;
    }
    // May be called before the first validation, so it initializes and refreshes the measuring
    // field itself. It clears no flags: the next validation still passes everything on to the
    // view.
    if (!_isInitialized) initializeInternal();
    if (isInvalid(INVALIDATION_FLAG_STYLES) || isInvalid(INVALIDATION_FLAG_DATA)) refreshMeasureProperties();
    return measure(result);
}

void StageTextTextEditor::layout(bool sizeInvalid) {
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool positionInvalid = isInvalid(INVALIDATION_FLAG_POSITION);
    const bool skinInvalid = isInvalid(INVALIDATION_FLAG_SKIN);
    if (positionInvalid || sizeInvalid || stylesInvalid || skinInvalid || stateInvalid) {
        refreshViewPort();
        const Rectangle& viewPort = _stageText->viewPort();
        // A view port of 100 by 20 at a snapshot scale of 2 needs a texture of 200 by 40 pixels;
        // another size, or no snapshot yet, asks for a new one. The request stays set until
        // refreshSnapshot() has finished, so it outlasts passes made while the editor has focus.
        const scene::textures::ConcreteTexture* root =
            _textSnapshot ? _textSnapshot->texture()->root() : nullptr;
        // Both sides in pixels: the texture's points differ from its pixels at
        // any content scale but 1, which would make a new texture every time.
        _needsNewTexture = _needsNewTexture || !root ||
                           double(toInt32(viewPort.width * mSnapshotPixelScale)) != root->nativeWidth() ||
                           double(toInt32(viewPort.height * mSnapshotPixelScale)) != root->nativeHeight();
    }
    // With focus the live view is on screen and the snapshot is left stale. Losing focus raises
    // the data flag, which brings a later pass in here to catch up.
    if (!_stageTextHasFocus && (stylesInvalid || dataInvalid || sizeInvalid || _needsNewTexture)) {
        // An empty text is not drawn: the old snapshot stays, fully transparent.
        if (!_text.empty()) refreshSnapshot();
        if (_textSnapshot) {
            _textSnapshot->setVisible(true);
            _textSnapshot->setAlpha(_text.empty() ? 0 : 1);
        }
        _stageText->setVisible(false);
    }
    // Has to follow the hiding of the view: a waiting focus request shows it again through
    // setFocus(). A waiting selection also needs the text that commit() has written.
    doPendingActions();
}

// Writes x and y and leaves the size alone. With offset 2, no scaling and the editor at x 50, the
// point is 48; at a factor of 2 and a driver view port starting at 10 the result is 10 + 48 * 2 =
// 106.
void StageTextTextEditor::placeViewPortOrigin(Rectangle& viewPort) const {
    const double offset = _stageTextIsTextField ? 2 : 0;
    getTransformationMatrix(stage(), VIEW_MATRIX);
    scene::utils::MatrixUtil::transformCoords(VIEW_MATRIX, -offset, -offset, VIEW_POINT);
    // Converts the scene's pixels to units of the native stage: content scale 2 on a native scale
    // of 2 gives a factor of 1.
    const double sf = CurrentDriver::contentScaleFactor() / CurrentDriver::nativeScaleFactor();
    const platform::geom::Rectangle driverViewPort = CurrentDriver::viewPort();
    const double vx = driverViewPort.x, vy = driverViewPort.y;
    viewPort.x = halfUp(vx + VIEW_POINT.x * sf);
    viewPort.y = halfUp(vy + VIEW_POINT.y * sf);
}

void StageTextTextEditor::refreshViewPort() {
    mViewPort = _stageText->viewPort();
    // The view has no stage when it is new or after the editor was removed from the scene's stage.
    if (!_stageText->stage())
        if (auto native = CurrentDriver::nativeStage()) _stageText->setStage(native.get());
    placeViewPortOrigin(mViewPort);
    // Twice the offset of placeViewPortOrigin(), so the gutter fits on both sides. An editor 96
    // wide at factor 1 and scale 1.5 gets a view port of (96 + 4) * 1.5 = 150.
    const double extra = _stageTextIsTextField ? 4 : 0;
    const double sf = CurrentDriver::contentScaleFactor() / CurrentDriver::nativeScaleFactor();
    double width = halfUp((actualWidth + extra) * sf * matrixToScaleX(VIEW_MATRIX));
    double height = halfUp((actualHeight + extra) * sf * matrixToScaleY(VIEW_MATRIX));
    // NaN compares false: written so that it becomes 1 too.
    if (!(width >= 1)) width = 1;
    if (!(height >= 1)) height = 1;
    mViewPort.width = width;
    mViewPort.height = height;
    _stageText->setViewPort(&mViewPort);
    if (_measureTextField) {
        // Kept at the size of the control so that lines break in the measuring field as
        // caretIndexAt() needs them when it looks up a point.
        _measureTextField->setWidth(actualWidth + 4);
        _measureTextField->setHeight(actualHeight);
    }
}

void StageTextTextEditor::refreshSnapshot() {
    const Rectangle& viewPort = _stageText->viewPort();
    // No bitmap can be made without an area; the old snapshot and the request for a new texture
    // stay as they are.
    if (viewPort.width <= 0 || viewPort.height <= 0) return;
    const double nsf = CurrentDriver::nativeScaleFactor();
    platform::display::BitmapDataPtr bitmap;
    try {
        bitmap = std::make_shared<BitmapData>(toInt32(viewPort.width * nsf), toInt32(viewPort.height * nsf),
                                              true, TRANSPARENT);
        _stageText->drawViewPortToBitmapData(bitmap);
        // Set once drawing has succeeded, since layout() uses it to predict the texture's size in
        // pixels.
        mSnapshotPixelScale = nsf;
    } catch (const platform::lang::Error&) {
        // The view refused a bitmap of full resolution: one of the view port's
        // own size is drawn and scaled up below.
        if (bitmap) bitmap->dispose();
        bitmap = std::make_shared<BitmapData>(toInt32(viewPort.width), toInt32(viewPort.height), true,
                                              TRANSPARENT);
        // An error in this second attempt is not caught: it leaves the method with the old
        // snapshot still in place.
        _stageText->drawViewPortToBitmapData(bitmap);
        mSnapshotPixelScale = 1;
    }
    // A texture of other pixels than the bitmap's cannot take it.
    const scene::textures::ConcreteTexture* root = _textSnapshot ? _textSnapshot->texture()->root() : nullptr;
    // layout() cannot foresee the fallback: a texture of 200 by 40 may meet a bitmap of 100 by 20
    // here, so the sizes are compared once more.
    const bool newTexture = _needsNewTexture || !root || root->nativeWidth() != double(bitmap->width()) ||
                            root->nativeHeight() != double(bitmap->height());
    // The bitmap can be disposed of at the end because a new texture gets its own clone of it. The
    // life token keeps a late restore from reaching a destroyed editor.
    _textSnapshot =
        showSnapshot(*this, _textSnapshot, *bitmap, newTexture, CurrentDriver::contentScaleFactor(),
                     lifeToken(), [this] { texture_onRestore(); });
    getTransformationMatrix(stage(), VIEW_MATRIX);
    // The view was drawn with the display tree's scale already in its pixels, so the image takes
    // it out again: under a scale of 2 it gets 0.5.
    double scaleX = 1 / matrixToScaleX(VIEW_MATRIX), scaleY = 1 / matrixToScaleY(VIEW_MATRIX);
    // A bitmap as wide as the view port on a denser screen comes from the fallback. At a native
    // scale of 2 it has half the pixels each way and is drawn twice as large.
    if (nsf > 1 && double(bitmap->width()) == viewPort.width) {
        scaleX *= nsf;
        scaleY *= nsf;
    }
    _textSnapshot->setScaleX(scaleX);
    _textSnapshot->setScaleY(scaleY);
    bitmap->dispose();
    _needsNewTexture = false;
}

// The pixels are drawn from the view afresh after a lost context. This can happen during editing,
// so whether the snapshot shows depends on the focus.
void StageTextTextEditor::texture_onRestore() {
    if (!_stageText) return;
    refreshSnapshot();
    if (_textSnapshot) {
        _textSnapshot->setVisible(!_stageTextHasFocus);
        _textSnapshot->setAlpha(_text.empty() ? 0 : 1);
    }
    if (!_stageTextHasFocus) _stageText->setVisible(false);
}

void StageTextTextEditor::render(scene::core::RenderSupport& support, double parentAlpha) {
    if (_stageText && stage()) {
        // Only the position follows every frame, and only a view that moved is
        // written to; the size waits for the next layout.
        mViewPort = _stageText->viewPort();
        const double oldX = mViewPort.x, oldY = mViewPort.y;
        placeViewPortOrigin(mViewPort);
        if (mViewPort.x != oldX || mViewPort.y != oldY) _stageText->setViewPort(&mViewPort);
        if (_stageText->visible()) {
            // Compared as the integer the view keeps: a fractional size would
            // never equal it and be written every frame.
            const int32_t size = toInt32(_fontSize * CurrentDriver::contentScaleFactor() *
                                         std::min(matrixToScaleX(VIEW_MATRIX), matrixToScaleY(VIEW_MATRIX)));
            if (_stageText->fontSize() != size) _stageText->setFontSize(size);
        }
        if (_textSnapshot) {
            const double offset = _stageTextIsTextField ? 2 : 0;
            // Moves the image onto whole pixels: at a tx of 10.3 the correction is 10 - 10.3 =
            // -0.3, and with the gutter offset of 2 the image stands at -2.3. The matrix is the
            // one placeViewPortOrigin() has just filled.
            _textSnapshot->setX(halfUp(VIEW_MATRIX.tx) - VIEW_MATRIX.tx - offset);
            _textSnapshot->setY(halfUp(VIEW_MATRIX.ty) - VIEW_MATRIX.ty - offset);
        }
    }
    // Drawn after the placement, so the snapshot appears at this frame's position and not at the
    // last one's.
    UIControl::render(support, parentAlpha);
}

// The length is counted in UTF-16 units and not in the string's bytes, which are more for accented
// letters and would put the caret past the end.
int32_t StageTextTextEditor::caretIndexAt(double x, double y) const {
    return editor_support::caretIndexAtPoint(*_measureTextField, x, y, _multiline,
                                             int32_t(platform::lang::Utf16::length(_text)));
}

void StageTextTextEditor::setFocus(const Point* position) {
    if (!_stageText || !_stageTextIsComplete) {
        _isWaitingToSetFocus = true;
        return;
    }
    if (!position) {
        _pendingSelection.clear();
    } else {
        // Moves the point past the measuring field's gutter: 0 becomes 2. A position of -5 gives
        // -3, left of the field, and the caret goes to the start.
        const double x = position->x + 2, y = position->y + 2;
        const int32_t index = x < 0 ? 0 : caretIndexAt(x, y);
        // Begin and end are equal, which makes a caret. The focus-in handler invalidates, and the
        // validation that follows puts it in place.
        _pendingSelection.set(index, index);
        // A view that has focus already reports no "focusIn": the caret still
        // needs a validation to reach it.
        if (_stageTextHasFocus) invalidate(INVALIDATION_FLAG_SELECTED);
    }
    _stageText->setVisible(true);
    if (!_stageText->stage())
        if (auto native = CurrentDriver::nativeStage()) _stageText->setStage(native.get());
    // Asked for last, when the view is visible and has been offered a stage. The focus flag is not
    // set here but by the view's focus-in event.
    _stageText->assignFocus();
}

// Does nothing without focus, so that focus held by another text object is not taken away. The
// flag itself falls in the focus-out handler.
void StageTextTextEditor::clearFocus() {
    if (_stageTextHasFocus) giveFocusToNativeStage();
}

void StageTextTextEditor::selectRange(int32_t beginIndex, int32_t endIndex) {
    if (_stageText && _stageTextIsComplete) {
        // Drops an older waiting selection, which would otherwise replace this one at the next
        // validation.
        _pendingSelection.clear();
        _stageText->selectRange(beginIndex, endIndex);
    } else {
        _pendingSelection.set(beginIndex, endIndex);
    }
}

void StageTextTextEditor::doPendingActions() {
    if (_isWaitingToSetFocus) {
        _isWaitingToSetFocus = false;
        setFocus();
    }
    if (_pendingSelection.pending()) {
        const int32_t begin = _pendingSelection.begin;
        int32_t end = _pendingSelection.end;
        // Cleared before the call below: when the view is not complete yet, selectRange() stores
        // the selection again and it must survive for the next pass.
        _pendingSelection.clear();
        // A begin of 5 without an end becomes a caret at 5.
        if (end < 0) end = begin;
        if (_stageText->selectionAnchorIndex() != begin || _stageText->selectionActiveIndex() != end)
            selectRange(begin, end);
    }
}

void StageTextTextEditor::stageText_changeHandler(const platform::events::EventPtr&) {
    if (_ignoreStageTextChanges) return;
    setText(_stageText->text());
}

void StageTextTextEditor::stageText_completeHandler(const platform::events::EventPtr&) {
    // Runs once for a view; createStageText() adds the handler again for the next one. The
    // invalidation brings the validation in which kept focus and selection requests are carried
    // out.
    _stageText->removeEventListener(platform::events::Event::COMPLETE, mCompleteHandler);
    invalidate(INVALIDATION_FLAG_ALL);
    _stageTextIsComplete = true;
}

// Hiding the snapshot keeps the text from showing twice. The skin flag leads to a layout that
// places the view and applies the waiting caret. Listeners are told last, when the focus flag is
// already up.
void StageTextTextEditor::stageText_focusInHandler(const platform::events::EventPtr&) {
    _stageTextHasFocus = true;
    if (_textSnapshot) _textSnapshot->setVisible(false);
    invalidate(INVALIDATION_FLAG_SKIN);
    dispatchEventWith(UIEventType::FOCUS_IN);
}

void StageTextTextEditor::stageText_focusOutHandler(const platform::events::EventPtr&) {
    _stageTextHasFocus = false;
    _stageText->selectRange(1, 1);
    // The data flag makes layout() redraw the snapshot now that focus is gone. The view stays
    // visible until then, so the text does not vanish in between.
    invalidate(INVALIDATION_FLAG_DATA);
    invalidate(INVALIDATION_FLAG_SKIN);
    dispatchEventWith(UIEventType::FOCUS_OUT);
}

void StageTextTextEditor::stageText_keyDownHandler(const platform::events::EventPtr& event) {
    const auto* key = dynamic_cast<const platform::events::KeyboardEvent*>(event.get());
    if (!key) return;
    const uint32_t code = key->keyCode();
    // On a multiline editor these keys keep their default action, so the view can break the line;
    // on a single line they are reported as ENTER instead.
    if (!_multiline && (code == KEY_ENTER || code == KEY_NEXT)) {
        event->preventDefault();
        dispatchEventWith(UIEventType::ENTER);
    } else if (code == KEY_BACK) {
        event->preventDefault();
        // Ends editing in either mode. The view's focus-out event then does the rest.
        giveFocusToNativeStage();
    }
}

// Suppresses the release of the keys that were handled on the way down, without sending a second
// ENTER.
void StageTextTextEditor::stageText_keyUpHandler(const platform::events::EventPtr& event) {
    const auto* key = dynamic_cast<const platform::events::KeyboardEvent*>(event.get());
    if (key && !_multiline && (key->keyCode() == KEY_ENTER || key->keyCode() == KEY_NEXT))
        event->preventDefault();
}

void StageTextTextEditor::stageText_softKeyboardActivateHandler(const platform::events::EventPtr&) {
    dispatchEventWith(UIEventType::SOFT_KEYBOARD_ACTIVATE, true);
}

void StageTextTextEditor::stageText_softKeyboardDeactivateHandler(const platform::events::EventPtr&) {
    dispatchEventWith(UIEventType::SOFT_KEYBOARD_DEACTIVATE, true);
}

void StageTextTextEditor::textEditor_removedFromStageHandler(const scene::events::EventPtr&) {
    // The view is not part of the scene's display tree and would stay on screen without its
    // editor. refreshViewPort() or setFocus() gives it a stage again.
    if (_stageText) _stageText->setStage(nullptr);
}

void StageTextTextEditor::disposeStageText() {
    if (!_stageText) return;
    // Listeners go first, so that detaching and disposing of the view cannot call back into the
    // editor. A second call finds null and returns.
    forEachStageTextListener(false);
    _stageText->setStage(nullptr);
    _stageText->dispose();
    _stageText = nullptr;
}

// Clearing the pointers lets a later dispose() or the destructor pass over what is gone, and
// texture_onRestore() return early. The editor's own parts are released before the base class is
// disposed of.
void StageTextTextEditor::dispose() {
    if (_measureTextField) {
        if (_measureTextField->parent()) _measureTextField->parent()->removeChild(_measureTextField);
        _measureTextField = nullptr;
    }
    disposeStageText();
    if (_textSnapshot) {
        _textSnapshot->texture()->dispose();
        _textSnapshot->removeFromParent(true);
        _textSnapshot = nullptr;
    }
    UIControl::dispose();
}

} // namespace ui::controls::text
