/*
 * Edits text in a native text field placed above the GPU scene, and shows a bitmap copy of that
 * field as a scene image while the field lacks focus. Most setters only store a value and raise an
 * invalidation flag; draw() then writes the values to the field, measures with a second field,
 * lays out and carries out waiting focus and selection requests. A new snapshot is taken on the
 * next frame event, not during validation. render() aligns the field with the editor and shows
 * either the field or the snapshot.
 */
#include "ui/controls/text/TextFieldTextEditor.h"

#include "ui/controls/text/EditorSupport.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/geom/Matrix.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLineMetrics.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"
#include "scene/utils/GetNextPowerOfTwo.h"
#include "scene/utils/MatrixUtil.h"
#include "ui/controls/text/SnapshotImage.h"
#include "ui/core/IFocusManager.h"
#include "ui/events/UIEventType.h"
#include "ui/utils/geom/matrixToRotation.h"
#include "ui/utils/geom/matrixToScaleX.h"
#include "ui/utils/geom/matrixToScaleY.h"

#include <cmath>
#include <numbers>

namespace ui::controls::text {

using platform::display::BitmapData;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::lang::ClassInfo;
using platform::lang::Function;
using scene::core::CurrentDriver;
using scene::display::Image;
using scene::events::Event;
using utils::geom::matrixToScaleX;
using utils::geom::matrixToScaleY;

using editor_support::change;
using editor_support::TRANSPARENT;

namespace {

// Scratch objects shared by every editor of this class. Their contents hold only until the next
// method writes to them, so each method fills them itself before reading, and nothing may be kept
// in them across calls.
Matrix FIELD_MATRIX;
Point FIELD_POINT;

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. Positions either side of zero therefore snap in the same direction.
double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

} // namespace

TextFieldTextEditor::TextFieldTextEditor() {
    setIsQuickHitAreaEnabled(true);
    // Kept in a member because the same function object has to be passed when the listener is
    // added and when it is removed, which happens again for each new snapshot.
    mEnterFrameHandler = Function::bind(this, &TextFieldTextEditor::textEditor_enterFrameHandler);
    addEventListener(Event::ADDED_TO_STAGE,
                     Function::bind(this, &TextFieldTextEditor::textEditor_addedToStageHandler));
    addEventListener(Event::REMOVED_FROM_STAGE,
                     Function::bind(this, &TextFieldTextEditor::textEditor_removedFromStageHandler));
}

// Covers an editor destroyed without dispose(). After dispose() the pointer is null and nothing is
// left to do here.
TextFieldTextEditor::~TextFieldTextEditor() {
    // The native stage holds the field: it must not outlive its editor there.
    if (_textField && _textField->parent()) _textField->parent()->removeChild(_textField);
}

ClassInfo& TextFieldTextEditor::staticClassInfo() {
    static ClassInfo info("ui.controls.text::TextFieldTextEditor", &UIControl::staticClassInfo());
    return info;
}

// "text" and "restrict" have handwritten accessors because they must treat null specially; the
// other properties map straight to their getters and setters.
void TextFieldTextEditor::registerClass() {
    using E = TextFieldTextEditor;
    using platform::lang::NativeObject;
    using platform::lang::Value;
    staticClassInfo()
        .addProperty(
            "text", [](const NativeObject& o) { return Value(static_cast<const E&>(o).text()); },
            [](NativeObject& o, const Value& v) {
                // Null or undefined becomes an empty string, so it is never turned into text by
                // toString().
                static_cast<E&>(o).setText(v.isNullish() ? std::string() : v.toString());
            })
        .addProperty(
            "restrict",
            [](const NativeObject& o) {
                const auto r = static_cast<const E&>(o).restrict();
                return r ? Value(*r) : Value::null();
            },
            [](NativeObject& o, const Value& v) {
                // Here null must stay distinct from an empty string, as it means that there is no
                // restriction, so it maps to nullopt.
                static_cast<E&>(o).setRestrict(v.isNullish() ? std::nullopt
                                                             : std::optional<std::string>(v.toString()));
            })
        .property<E>("baseline", &E::baseline)
        .property<E>("textFormat", &E::textFormat, &E::setTextFormat)
        .property<E>("disabledTextFormat", &E::disabledTextFormat, &E::setDisabledTextFormat)
        .property<E>("embedFonts", &E::embedFonts, &E::setEmbedFonts)
        .property<E>("wordWrap", &E::wordWrap, &E::setWordWrap)
        .property<E>("multiline", &E::multiline, &E::setMultiline)
        .property<E>("isHTML", &E::isHTML, &E::setIsHTML)
        .property<E>("alwaysShowSelection", &E::alwaysShowSelection, &E::setAlwaysShowSelection)
        .property<E>("displayAsPassword", &E::displayAsPassword, &E::setDisplayAsPassword)
        .property<E>("maxChars", &E::maxChars, &E::setMaxChars)
        .property<E>("isEditable", &E::isEditable, &E::setIsEditable)
        .property<E>("useGutter", &E::useGutter, &E::setUseGutter)
        .property<E>("setTouchFocusOnEndedPhase", &E::setTouchFocusOnEndedPhase)
        .property<E>("selectionBeginIndex", &E::selectionBeginIndex)
        .property<E>("selectionEndIndex", &E::selectionEndIndex);
}

// An equal value stops here, without a flag or an event. The new text is stored before CHANGE goes
// out, so listeners already read it from text(). Typing arrives here too, through
// textField_changeHandler(); the later commit then finds the field's plain text equal and leaves
// the field and its selection alone.
void TextFieldTextEditor::setText(const std::string& value) {
    if (!change(_text, value)) return;
    invalidate(INVALIDATION_FLAG_DATA);
    dispatchEventWith(Event::CHANGE);
}
void TextFieldTextEditor::setTextFormat(platform::text::TextFormatPtr value) {
    if (!change(_textFormat, value)) return;
    // Forgetting the last applied format makes the next commit count the format as changed and set
    // the text again, even if the text itself is the same.
    _previousTextFormat = nullptr;
    invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextEditor::setDisabledTextFormat(platform::text::TextFormatPtr value) {
    if (change(_disabledTextFormat, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextEditor::setEmbedFonts(bool value) {
    if (change(_embedFonts, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextEditor::setWordWrap(bool value) {
    if (change(_wordWrap, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextEditor::setMultiline(bool value) {
    if (change(_multiline, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
// Raises data rather than styles, since the switch decides which of the field's two text
// properties is compared and written.
void TextFieldTextEditor::setIsHTML(bool value) {
    if (change(_isHTML, value)) invalidate(INVALIDATION_FLAG_DATA);
}
void TextFieldTextEditor::setAlwaysShowSelection(bool value) {
    if (change(_alwaysShowSelection, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextEditor::setDisplayAsPassword(bool value) {
    if (change(_displayAsPassword, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextEditor::setMaxChars(int32_t value) {
    if (change(_maxChars, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextEditor::setRestrict(const std::optional<std::string>& value) {
    if (change(_restrict, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextEditor::setIsEditable(bool value) {
    if (change(_isEditable, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextEditor::setUseGutter(bool value) {
    if (change(_useGutter, value)) invalidate(INVALIDATION_FLAG_STYLES);
}

// The distance from the editor's top to the first line's baseline. With the gutter, the 2 pixels
// the native field keeps above its text count as well: an ascent of 11 gives 13. Without it the
// field is shifted up by those 2 pixels, so the result is 11. Before initialisation it is 0.
double TextFieldTextEditor::baseline() const {
    if (!_textField) return 0;
    return (_useGutter ? 2 : 0) + _textField->getLineMetrics(0)->ascent;
}

// A pending selection takes precedence over the field's own, because it is what the field will
// have after the next validation.
int32_t TextFieldTextEditor::selectionBeginIndex() const {
    if (_pendingSelection.pending()) return _pendingSelection.begin;
    return _textField ? _textField->selectionBeginIndex() : 0;
}

int32_t TextFieldTextEditor::selectionEndIndex() const {
    if (_pendingSelection.end >= 0) return _pendingSelection.end;
    return _textField ? _textField->selectionEndIndex() : 0;
}

void TextFieldTextEditor::initialize() {
    // An existing field is kept, so its listeners are not added a second time.
    if (_textField) return;
    _textField = platform::text::TextField::make();
    _textField->setNeedsSoftKeyboard(true);
    _textField->addEventListener(platform::events::Event::CHANGE,
                                 Function::bind(this, &TextFieldTextEditor::textField_changeHandler));
    _textField->addEventListener(platform::events::FocusEvent::FOCUS_IN,
                                 Function::bind(this, &TextFieldTextEditor::textField_focusInHandler));
    _textField->addEventListener(platform::events::FocusEvent::FOCUS_OUT,
                                 Function::bind(this, &TextFieldTextEditor::textField_focusOutHandler));
    _textField->addEventListener(platform::events::KeyboardEvent::KEY_DOWN,
                                 Function::bind(this, &TextFieldTextEditor::textField_keyDownHandler));
    _textField->addEventListener(
        "softKeyboardActivate",
        Function::bind(this, &TextFieldTextEditor::textField_softKeyboardActivateHandler));
    _textField->addEventListener(
        "softKeyboardDeactivate",
        Function::bind(this, &TextFieldTextEditor::textField_softKeyboardDeactivateHandler));

    // This field only measures. It sizes itself to its text, so its width and height can be read
    // as the text's size, and the live field need not be resized or rewrapped to find them.
    _measureTextField = platform::text::TextField::make();
    _measureTextField->setAutoSize("left");
    _measureTextField->setSelectable(false);
    _measureTextField->setMouseWheelEnabled(false);
    _measureTextField->setMouseEnabled(false);
}

// Writes the editor's settings to either the live field or the measuring field, so that both lay
// out text by the same rules. The format goes in before the text, so that text set below takes it.
void TextFieldTextEditor::commitStylesAndData(platform::text::TextField& field) {
    field.setMaxChars(_maxChars);
    field.setRestrict(_restrict);
    field.setAlwaysShowSelection(_alwaysShowSelection);
    field.setDisplayAsPassword(_displayAsPassword);
    field.setWordWrap(_wordWrap);
    field.setMultiline(_multiline);
    field.setEmbedFonts(_embedFonts);
    field.setType(_isEditable ? "input" : "dynamic");
    // Depends on being enabled, not on being editable: a read-only editor is "dynamic", but its
    // text can still be selected.
    field.setSelectable(_isEnabled);
    // The disabled format applies only if the editor is disabled and has one; otherwise the normal
    // format stays in use.
    const platform::text::TextFormatPtr& format =
        !_isEnabled && _disabledTextFormat ? _disabledTextFormat : _textFormat;
    bool formatChanged = false;
    if (format) {
        formatChanged = format != _previousTextFormat;
        _previousTextFormat = format;
        field.setDefaultTextFormat(*format);
    }
    // Setting the text loses the selection: it is kept as pending, and put
    // back at the end of this validation.
    auto saveSelection = [&] {
        // The measuring field's selection is of no interest. A selection that is already pending
        // is a newer request than the one in the field, so it must not be overwritten.
        if (&field != _textField.get() || _pendingSelection.pending()) return;
        _pendingSelection.set(field.selectionBeginIndex(), field.selectionEndIndex());
    };
    if (_isHTML) {
        if (formatChanged || field.htmlText() != _text) {
            saveSelection();
            field.setHtmlText(_text);
        }
    } else if (formatChanged || field.text() != _text) {
        // Reached only when the text or format differs, so an unchanged text costs no selection.
        saveSelection();
        field.setText(_text);
    }
}

// A change of size alone writes nothing to the field. The flags are not cleared here, so a commit
// from measureText() is followed by another at the next validation.
void TextFieldTextEditor::commit() {
    if (isInvalid(INVALIDATION_FLAG_STYLES) || isInvalid(INVALIDATION_FLAG_DATA) ||
        isInvalid(INVALIDATION_FLAG_STATE))
        commitStylesAndData(*_textField);
}

void TextFieldTextEditor::draw() {
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    commit();
    // The call must stay on the left of the ||. The other way round, an already invalid size would
    // skip the measuring and leave the editor at its old size.
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
    layout(sizeInvalid);
}

// A NaN explicit dimension means that it was not set and has to be measured. With both set there
// is nothing to work out, and the size counts as unchanged.
bool TextFieldTextEditor::autoSizeIfNeeded() {
    if (!std::isnan(explicitWidth) && !std::isnan(explicitHeight)) return false;
    measure(FIELD_POINT);
    return setSizeInternal(FIELD_POINT.x, FIELD_POINT.y, false);
}

// Explicit dimensions are returned as they are; missing ones come from the measuring field,
// clamped to the minimum and maximum. Without the gutter, 2 pixels on each side are taken off: a
// field of 104 by 20 gives 100 by 16. With it the width stays 104 and the height becomes 24.
Point& TextFieldTextEditor::measure(Point& result) {
    if (!std::isnan(explicitWidth) && !std::isnan(explicitHeight)) {
        result.x = explicitWidth;
        result.y = explicitHeight;
        return result;
    }
    platform::text::TextField& field = *_measureTextField;
    commitStylesAndData(field);
    const double d = _useGutter ? 0 : 4;
    double width = explicitWidth;
    if (std::isnan(width)) {
        // Wrapping is off for the width, so that the longest line counts in full instead of being
        // broken at some earlier width.
        field.setWordWrap(false);
        width = field.width() - d;
        if (width < _minWidth)
            width = _minWidth;
        else if (width > _maxWidth)
            width = _maxWidth;
    }
    double height = explicitHeight;
    if (std::isnan(height)) {
        // The height depends on the width: wrapping is restored and the final width set first, so
        // that wrapped lines are counted. Adding d gives this field the same inner width as the
        // live one gets in refreshTextFieldSize().
        field.setWordWrap(_wordWrap);
        field.setWidth(width + d);
        height = field.height() - d + (_useGutter ? 4 : 0);
        if (height < _minHeight)
            height = _minHeight;
        else if (height > _maxHeight)
            height = _maxHeight;
    }
    result.x = width;
    result.y = height;
    return result;
}

Point& TextFieldTextEditor::measureText(Point& result) {
    if (!std::isnan(explicitWidth) && !std::isnan(explicitHeight)) {
        result.x = explicitWidth;
        result.y = explicitHeight;
        return result;
    }
    // May be called before the first validation, when neither field exists yet; commit() and
    // measure() both dereference them.
    if (!_isInitialized) initializeInternal();
    commit();
    return measure(result);
}

void TextFieldTextEditor::layout(bool sizeInvalid) {
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    // The clip rectangle computed first also decides, in checkIfNewSnapshotIsNeeded() below,
    // whether the texture still fits.
    if (sizeInvalid) {
        refreshSnapshotParameters();
        refreshTextFieldSize();
        transformTextField();
        positionSnapshot();
    }
    checkIfNewSnapshotIsNeeded();
    // No snapshot is scheduled while the field has focus, since the field itself is showing;
    // losing focus raises data and leads back here. The flag keeps several validations before one
    // frame from adding the listener more than once.
    if (!_textFieldHasFocus && (stylesInvalid || dataInvalid || stateInvalid || _needsNewTexture) &&
        !mListeningForFrame) {
        mListeningForFrame = true;
        addEventListener(Event::ENTER_FRAME, mEnterFrameHandler);
    }
    // Comes last, because a selection can only be restored once the commit has set the text it
    // refers to.
    doPendingActions();
}

// Without the gutter the field is 4 larger than the editor in both directions, so that its 2-pixel
// border falls outside and the text fills the editor: 100 by 20 gives 104 by 24.
// transformTextField() makes the matching shift.
void TextFieldTextEditor::refreshTextFieldSize() {
    const double d = _useGutter ? 0 : 4;
    _textField->setWidth(actualWidth + d);
    _textField->setHeight(actualHeight + d);
}

// Works out the snapshot's size in texture pixels: a width of 100 at content scale factor 2, on an
// editor scaled by 1.5, gives 300. Negative results become 0.
void TextFieldTextEditor::refreshSnapshotParameters() {
    _textFieldOffsetX = _textFieldOffsetY = 0;
    getTransformationMatrix(stage(), FIELD_MATRIX);
    const double csf = CurrentDriver::contentScaleFactor();
    const double clipWidth = actualWidth * csf * matrixToScaleX(FIELD_MATRIX);
    const double clipHeight = actualHeight * csf * matrixToScaleY(FIELD_MATRIX);
    _textFieldClipRect.setTo(0, 0, clipWidth < 0 ? 0 : clipWidth, clipHeight < 0 ? 0 : clipHeight);
}

void TextFieldTextEditor::checkIfNewSnapshotIsNeeded() {
    // This profile takes only textures with power-of-two sides, so a clip of 300 pixels needs a
    // side of 512. In the other profiles the size is used directly, with fractions cut off.
    if (CurrentDriver::profile() == "baselineConstrained") {
        _snapshotWidth = scene::utils::getNextPowerOfTwo(int32_t(_textFieldClipRect.width));
        _snapshotHeight = scene::utils::getNextPowerOfTwo(int32_t(_textFieldClipRect.height));
    } else {
        _snapshotWidth = int32_t(_textFieldClipRect.width);
        _snapshotHeight = int32_t(_textFieldClipRect.height);
    }
    // Compared with the texture's pixels: its points differ from them at any
    // content scale factor but 1, which would make a new texture every time.
    const scene::textures::ConcreteTexture* root = _textSnapshot ? _textSnapshot->texture()->root() : nullptr;
    // Once set, the flag stays set until refreshSnapshot() has drawn, even if a later validation
    // finds that the size fits again.
    _needsNewTexture = _needsNewTexture || !root || _snapshotWidth != root->nativeWidth() ||
                       _snapshotHeight != root->nativeHeight();
}

// Runs once for each request: the listener goes first, so that a later validation can ask for
// another frame.
void TextFieldTextEditor::textEditor_enterFrameHandler(const scene::events::EventPtr&) {
    removeEventListener(Event::ENTER_FRAME, mEnterFrameHandler);
    mListeningForFrame = false;
    refreshSnapshot();
    if (_textSnapshot) {
        // The focus may have changed since the snapshot was requested, so visibility follows the
        // state at this moment.
        _textSnapshot->setVisible(!_textFieldHasFocus);
        // An empty text is hidden by alpha, not by visibility, because render() takes an invisible
        // snapshot as the sign to show the native field.
        _textSnapshot->setAlpha(_text.empty() ? 0 : 1);
    }
}

// The bitmap is disposed after each snapshot, so a restored texture can only be filled by drawing
// the field again.
void TextFieldTextEditor::texture_onRestore() {
    refreshSnapshot();
}

void TextFieldTextEditor::refreshSnapshot() {
    // With no area to draw, the old snapshot and the new-texture flag are left as they are. The
    // field is null after dispose().
    if (_snapshotWidth < 1 || _snapshotHeight < 1 || !_textField) return;
    const double g = _useGutter ? 0 : 2;
    const double csf = CurrentDriver::contentScaleFactor();
    getTransformationMatrix(stage(), FIELD_MATRIX);
    const double sx = matrixToScaleX(FIELD_MATRIX), sy = matrixToScaleY(FIELD_MATRIX);
    FIELD_MATRIX.identity();
    // Shifting before scaling keeps the gutter offset in the field's own units: without the
    // gutter, a point at x = 2 in the field lands at pixel 0 at any scale.
    FIELD_MATRIX.translate(_textFieldOffsetX - g, _textFieldOffsetY - g);
    FIELD_MATRIX.scale(csf * sx, csf * sy);
    auto bitmapData = std::make_shared<BitmapData>(_snapshotWidth, _snapshotHeight, true, TRANSPARENT);
    bitmapData->draw(*_textField, &FIELD_MATRIX, nullptr, {}, &_textFieldClipRect);

    _textSnapshot = showSnapshot(*this, _textSnapshot, *bitmapData, _needsNewTexture, csf, lifeToken(),
                                 [this] { texture_onRestore(); });
    // The shared matrix was overwritten for drawing, so it is fetched again. The editor's scale is
    // already drawn into the pixels and must be undone on the image: a width of 100 at scale 1.5
    // is drawn 150 points wide, and 1 / 1.5 brings it back to 100 inside the editor.
    getTransformationMatrix(stage(), FIELD_MATRIX);
    _textSnapshot->setScaleX(1 / matrixToScaleX(FIELD_MATRIX));
    _textSnapshot->setScaleY(1 / matrixToScaleY(FIELD_MATRIX));
    bitmapData->dispose();
    _needsNewTexture = false;
}

// Offsets the image by the fraction lost in rounding, so that it lands on whole stage coordinates
// and stays sharp. In an unscaled editor at 10.3 the offset is -0.3, at 10.5 it is +0.5.
void TextFieldTextEditor::positionSnapshot() {
    if (!_textSnapshot) return;
    getTransformationMatrix(stage(), FIELD_MATRIX);
    _textSnapshot->setX(roundHalfUp(FIELD_MATRIX.tx) - FIELD_MATRIX.tx);
    _textSnapshot->setY(roundHalfUp(FIELD_MATRIX.ty) - FIELD_MATRIX.ty);
}

// The native field is outside the scene and does not follow when a parent moves, so it is aligned
// here each time the editor is rendered. Visibility is set first, because transformTextField()
// skips a hidden field. Before the first snapshot exists, the focus alone decides whether the
// field shows.
void TextFieldTextEditor::render(scene::core::RenderSupport& support, double parentAlpha) {
    if (_textField) {
        _textField->setVisible(_textSnapshot ? !_textSnapshot->visible() : _textFieldHasFocus);
        transformTextField();
        positionSnapshot();
    }
    UIControl::render(support, parentAlpha);
}

void TextFieldTextEditor::transformTextField() {
    if (!_textField || !_textField->visible()) return;
    getTransformationMatrix(stage(), FIELD_MATRIX);
    scene::utils::MatrixUtil::transformCoords(FIELD_MATRIX, 0, 0, FIELD_POINT);
    // Converts scene points to native stage units. With a content scale factor of 2, a native
    // factor of 1, a view port at x = 10 and the gutter in use, an editor at 50 puts the field at
    // 10 + 50 * 2 = 110.
    const double sf = CurrentDriver::contentScaleFactor() / CurrentDriver::nativeScaleFactor();
    const double g = _useGutter ? 0 : 2;
    const platform::geom::Rectangle driverViewPort = CurrentDriver::viewPort();
    const double vx = driverViewPort.x, vy = driverViewPort.y;
    _textField->setX(roundHalfUp(vx + FIELD_POINT.x * sf - g));
    _textField->setY(roundHalfUp(vy + FIELD_POINT.y * sf - g));
    _textField->setRotation(utils::geom::matrixToRotation(FIELD_MATRIX) * 180 / std::numbers::pi);
    _textField->setScaleX(matrixToScaleX(FIELD_MATRIX) * sf);
    _textField->setScaleY(matrixToScaleY(FIELD_MATRIX) * sf);
}

// Called both when the editor reaches the stage and when it gets focus, because the field may not
// exist yet at the first of these. A field that already has a parent is left in place.
void TextFieldTextEditor::addFieldToNativeStage() {
    if (!_textField || _textField->parent()) return;
    if (auto native = CurrentDriver::nativeStage()) native->addChild(_textField);
}

int32_t TextFieldTextEditor::caretIndexAt(double px, double py) const {
    // A point left of the text gives the start of the whole text, whatever its height.
    if (px < 0) return 0;
    return editor_support::caretIndexAtPoint(*_textField, px, py, _multiline, int32_t(_textField->length()),
                                             _textField->scrollV() - 1);
}

// Before the field exists only the wish for focus is kept, and doPendingActions() repeats the call
// without a point. The caret position is not applied here but stored as a pending selection for
// the next validation.
void TextFieldTextEditor::setFocus(const Point* position) {
    if (!_textField) {
        _isWaitingToSetFocus = true;
        return;
    }
    addFieldToNativeStage();
    // Without a point the selection stays as it is, and so does one the caller
    // asked for before the field existed.
    if (position) {
        // Turns editor coordinates into field coordinates: without the gutter the field begins 2
        // pixels further left and up, so x = 10 in the editor is 12 in the field.
        const double g = _useGutter ? 0 : 2;
        const int32_t begin = caretIndexAt(position->x + g, position->y + g);
        _pendingSelection.set(begin, begin);
    }
    // With a focus manager present, the native focus is not changed from here; clearFocus() keeps
    // to the same rule.
    if (!_focusManager.lock()) {
        if (auto native = CurrentDriver::nativeStage()) native->setFocus(_textField);
    }
    _textField->requestSoftKeyboard();
    // A field that already has focus need not report focusIn again, so this flag brings about the
    // validation that applies the pending caret.
    if (_textFieldHasFocus) invalidate(INVALIDATION_FLAG_SELECTED);
}

void TextFieldTextEditor::clearFocus() {
    if (!_textFieldHasFocus || _focusManager.lock()) return;
    if (auto native = CurrentDriver::nativeStage()) native->setFocus(native);
}

// Validating first gives the field the current text, so that the indices refer to the right
// characters, and applies any older pending selection before this one replaces it. During a
// validation, as when called from doPendingActions(), it must not start another.
void TextFieldTextEditor::selectRange(int32_t beginIndex, int32_t endIndex) {
    if (_textField) {
        if (!_isValidating) validate();
        _textField->setSelection(beginIndex, endIndex);
    } else {
        _pendingSelection.set(beginIndex, endIndex);
    }
}

void TextFieldTextEditor::doPendingActions() {
    if (_isWaitingToSetFocus) {
        // Cleared before the call, since setFocus() sets it again if there is still no field.
        _isWaitingToSetFocus = false;
        setFocus();
    }
    if (_pendingSelection.pending()) {
        // Copied out first, because clear() discards the values; cleared before the call so that
        // the same request cannot be applied twice.
        const int32_t begin = _pendingSelection.begin, end = _pendingSelection.end;
        _pendingSelection.clear();
        selectRange(begin, end);
    }
}

void TextFieldTextEditor::textField_changeHandler(const platform::events::EventPtr&) {
    setText(_textField->text());
}

void TextFieldTextEditor::textField_focusInHandler(const platform::events::EventPtr&) {
    _textFieldHasFocus = true;
    // Hiding the snapshot also makes the next render() show the field in its place.
    if (_textSnapshot) _textSnapshot->setVisible(false);
    invalidate(INVALIDATION_FLAG_SKIN);
    dispatchEventWith(events::UIEventType::FOCUS_IN);
}

// The snapshot is not shown again here. Data invalidation schedules a new one, and until
// textEditor_enterFrameHandler() shows it, render() keeps the native field visible, so the text
// does not vanish in between.
void TextFieldTextEditor::textField_focusOutHandler(const platform::events::EventPtr&) {
    _textFieldHasFocus = false;
    if (resetScrollOnFocusOut) {
        // Scrolling back before the new snapshot is drawn makes it show the start of the text.
        _textField->setScrollV(0);
        _textField->setScrollH(0);
    }
    invalidate(INVALIDATION_FLAG_DATA);
    invalidate(INVALIDATION_FLAG_SKIN);
    dispatchEventWith(events::UIEventType::FOCUS_OUT);
}

void TextFieldTextEditor::textField_keyDownHandler(const platform::events::EventPtr& event) {
    auto key = std::dynamic_pointer_cast<platform::events::KeyboardEvent>(event);
    // Key code 13 is the Enter key; the event is sent whether or not the editor is multiline.
    if (key && key->keyCode() == 13) dispatchEventWith(events::UIEventType::ENTER);
}

void TextFieldTextEditor::textField_softKeyboardActivateHandler(const platform::events::EventPtr&) {
    dispatchEventWith(events::UIEventType::SOFT_KEYBOARD_ACTIVATE, true);
}

void TextFieldTextEditor::textField_softKeyboardDeactivateHandler(const platform::events::EventPtr&) {
    dispatchEventWith(events::UIEventType::SOFT_KEYBOARD_DEACTIVATE, true);
}

void TextFieldTextEditor::textEditor_addedToStageHandler(const scene::events::EventPtr&) {
    addFieldToNativeStage();
}

void TextFieldTextEditor::textEditor_removedFromStageHandler(const scene::events::EventPtr&) {
    removeFieldFromNativeStage();
}

void TextFieldTextEditor::removeFieldFromNativeStage() {
    if (!_textField || !_textField->parent()) return;
    // A field that leaves the stage cannot keep the keyboard: the focus goes
    // first, so its "focusOut" tells this editor (and the input method) so.
    if (auto* nativeStage = _textField->stage(); nativeStage && nativeStage->focus() == _textField)
        nativeStage->setFocus(nullptr);
    // Checked again because taking the focus away can run focusOut listeners, and one of them may
    // already have removed the field or disposed the editor.
    if (_textField && _textField->parent()) _textField->parent()->removeChild(_textField);
}

// The frame listener goes first, so that no snapshot is drawn for a disposed editor. The field
// pointer is cleared only after the removal, because losing focus there can run
// textField_focusOutHandler(), which still uses the field.
void TextFieldTextEditor::dispose() {
    if (mListeningForFrame) {
        removeEventListener(Event::ENTER_FRAME, mEnterFrameHandler);
        mListeningForFrame = false;
    }
    if (_textSnapshot) {
        _textSnapshot->texture()->dispose();
        _textSnapshot->removeFromParent(true);
        _textSnapshot = nullptr;
    }
    removeFieldFromNativeStage();
    _textField = nullptr;
    _measureTextField = nullptr;
    UIControl::dispose();
}

} // namespace ui::controls::text
