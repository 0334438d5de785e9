/*
 * Turns a string and its style settings into images of text in the scene, using an off-screen
 * platform text field. A setter stores the new value and raises an invalidation flag. A later
 * draw() pushes the flagged values into the field, works out a size where none is fixed, and lets
 * layout() compute the snapshot's pixel size and listen for the next frame. That frame event runs
 * refreshSnapshot(), which rasterises the field tile by tile and uploads the result. render() then
 * nudges the first image onto whole pixels.
 */
#include "ui/controls/text/TextFieldTextRenderer.h"

#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/ClassInfo.h"
#include "platform/text/StyleSheet.h"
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
#include "ui/controls/text/SnapshotImage.h"

#include <algorithm>
#include <cmath>

namespace ui::controls::text {

using platform::display::BitmapData;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::lang::ClassInfo;
using platform::lang::Function;
using scene::display::Image;
using scene::events::Event;

namespace {

// Scratch objects shared by every renderer, so a value holds only until the next use.
// refreshSnapshot() sets the matrix scale once and relies on it for all tiles, so nothing called
// inside its loops may change RENDERER_HELPER_MATRIX.
Point RENDERER_HELPER_POINT;
Matrix RENDERER_HELPER_MATRIX;
Rectangle HELPER_RECTANGLE;

// The field keeps its text this far inside each edge.
constexpr double GUTTER_SIDES = 4;
// The top byte is the alpha, and it is zero, so pixels the field does not draw stay see-through.
constexpr uint32_t RENDERER_TRANSPARENT = 0x00FF00FF;

bool isPowerOfTwoProfile() {
    return scene::core::CurrentDriver::profile() == "baselineConstrained";
}

// A side of the snapshot in pixels: whole tiles of `limit`, then the rest
// (rounded up to a power of two where textures must have such sides).
int32_t snapshotSide(double points, double scale, int32_t limit, bool powerOfTwo) {
    // Example with 1500 points, scale 2 and limit 2048: u is 3000, that is one whole tile and a
    // rest of 952. The plain result is 3000; with powers of two the rest grows to 1024 and the
    // side is 3072.
    const double u = points * scale;
    double side;
    if (powerOfTwo) {
        if (u > limit)
            side = double(int32_t(u / limit)) * limit +
                   scene::utils::getNextPowerOfTwo(int32_t(std::fmod(u, limit)));
        else
            side = scene::utils::getNextPowerOfTwo(int32_t(u));
    } else {
        side = u > limit ? double(int32_t(u / limit)) * limit + std::fmod(u, limit) : u;
    }
    // The fraction is cut off, not rounded, so less than one pixel gives 0, and refreshSnapshot()
    // draws nothing for a side of 0.
    return int32_t(side);
}

} // namespace

TextFieldTextRenderer::TextFieldTextRenderer() {
    setIsQuickHitAreaEnabled(true);
    // One function object is kept for the renderer's lifetime because adding and removing the
    // listener must name the same one.
    mEnterFrameHandler = Function::bind(this, &TextFieldTextRenderer::enterFrameHandler);
}

TextFieldTextRenderer::~TextFieldTextRenderer() = default;

ClassInfo& TextFieldTextRenderer::staticClassInfo() {
    static ClassInfo info("ui.controls.text::TextFieldTextRenderer", &UIControl::staticClassInfo());
    return info;
}

void TextFieldTextRenderer::registerClass() {
    using R = TextFieldTextRenderer;
    using platform::lang::NativeObject;
    using platform::lang::Value;
    // The getter can dereference text() without a check because the renderer stores a plain string
    // and so always returns a value.
    staticClassInfo()
        .addProperty(
            "text", [](const NativeObject& o) { return Value(*static_cast<const R&>(o).text()); },
            [](NativeObject& o, const Value& v) {
                static_cast<R&>(o).setText(v.isNullish() ? std::string() : v.toString());
            })
        .property<R>("isHTML", &R::isHTML, &R::setIsHTML)
        .property<R>("textFormat", &R::textFormat, &R::setTextFormat)
        .property<R>("disabledTextFormat", &R::disabledTextFormat, &R::setDisabledTextFormat)
        .property<R>("styleSheet", &R::styleSheet, &R::setStyleSheet)
        .property<R>("embedFonts", &R::embedFonts, &R::setEmbedFonts)
        .property<R>("baseline", &R::baseline)
        .property<R>("wordWrap", &R::wordWrap, &R::setWordWrap)
        .property<R>("snapToPixels", &R::snapToPixels, &R::setSnapToPixels)
        .property<R>("antiAliasType", &R::antiAliasType, &R::setAntiAliasType)
        .property<R>("background", &R::background, &R::setBackground)
        .property<R>("backgroundColor", &R::backgroundColor, &R::setBackgroundColor)
        .property<R>("border", &R::border, &R::setBorder)
        .property<R>("borderColor", &R::borderColor, &R::setBorderColor)
        .property<R>("condenseWhite", &R::condenseWhite, &R::setCondenseWhite)
        .property<R>("displayAsPassword", &R::displayAsPassword, &R::setDisplayAsPassword)
        .property<R>("gridFitType", &R::gridFitType, &R::setGridFitType)
        .property<R>("sharpness", &R::sharpness, &R::setSharpness)
        .property<R>("thickness", &R::thickness, &R::setThickness)
        .property<R>("maxTextureDimensions", &R::maxTextureDimensions, &R::setMaxTextureDimensions)
        .property<R>("useGutter", &R::useGutter, &R::setUseGutter);
}

namespace {

// A NaN never equals itself, so setting one always counts as a change.
template <typename T> bool changeField(T& field, const T& value) {
    // The result tells the setter whether to invalidate, so setting an equal value costs no new
    // layout or upload.
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace

// Null turns into "" before the comparison, so setting null on a renderer that is already empty
// changes nothing.
void TextFieldTextRenderer::setText(std::optional<std::string> value) {
    if (changeField(_text, value ? std::move(*value) : std::string())) invalidate(INVALIDATION_FLAG_DATA);
}
// Counts as data, not style: the flag decides whether commit() hands the same string over as HTML
// or as plain text.
void TextFieldTextRenderer::setIsHTML(bool value) {
    if (changeField(_isHTML, value)) invalidate(INVALIDATION_FLAG_DATA);
}
void TextFieldTextRenderer::setTextFormat(platform::text::TextFormatPtr value) {
    if (changeField(_textFormat, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setDisabledTextFormat(platform::text::TextFormatPtr value) {
    if (changeField(_disabledTextFormat, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
// Compared by pointer. Changing rules inside the sheet already set is not noticed here; another
// sheet object is.
void TextFieldTextRenderer::setStyleSheet(std::shared_ptr<platform::text::StyleSheet> value) {
    if (changeField(_styleSheet, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setEmbedFonts(bool value) {
    if (changeField(_embedFonts, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setWordWrap(bool value) {
    if (changeField(_wordWrap, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setAntiAliasType(const std::string& value) {
    if (changeField(_antiAliasType, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setBackground(bool value) {
    if (changeField(_background, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setBackgroundColor(uint32_t value) {
    if (changeField(_backgroundColor, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setBorder(bool value) {
    if (changeField(_border, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setBorderColor(uint32_t value) {
    if (changeField(_borderColor, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setCondenseWhite(bool value) {
    if (changeField(_condenseWhite, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setDisplayAsPassword(bool value) {
    if (changeField(_displayAsPassword, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setGridFitType(const std::string& value) {
    if (changeField(_gridFitType, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setSharpness(double value) {
    if (changeField(_sharpness, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setThickness(double value) {
    if (changeField(_thickness, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setNativeFilters(std::vector<platform::filters::BitmapFilterPtr> value) {
    if (changeField(_nativeFilters, value)) invalidate(INVALIDATION_FLAG_STYLES);
}
void TextFieldTextRenderer::setUseGutter(bool value) {
    if (changeField(_useGutter, value)) invalidate(INVALIDATION_FLAG_STYLES);
}

// Rounding comes before the comparison, so on the power-of-two profile a value of 1500 becomes
// 2048 and equals the default, and nothing is redone.
void TextFieldTextRenderer::setMaxTextureDimensions(int32_t value) {
    if (isPowerOfTwoProfile()) value = scene::utils::getNextPowerOfTwo(value);
    if (_maxTextureDimensions == value) return;
    _maxTextureDimensions = value;
    // Requested outright because layout() compares only the total pixel size, which can stay the
    // same while the cut into tiles changes. The size flag below makes layout() compute the sides
    // again with the new limit.
    _needsNewTexture = true;
    invalidate(INVALIDATION_FLAG_SIZE);
}

// The ascent of the first line, measured from the top of the renderer. With useGutter the field's
// own 2-pixel gutter lies inside the renderer and pushes the text down by that much. Returns 0
// before initialize() and after dispose(), when there is no field.
double TextFieldTextRenderer::baseline() const {
    if (!_textField) return 0;
    return _textField->getLineMetrics(0)->ascent + (_useGutter ? 2 : 0);
}

void TextFieldTextRenderer::initialize() {
    // A field that already exists is kept. dispose() clears the pointer, so a later call makes a
    // new one.
    if (_textField) return;
    // The field's display scale is the snapshot's matrix; see the class comment.
    _textField = platform::text::TextField::make();
    _textField->setMouseWheelEnabled(false);
    _textField->setSelectable(false);
    _textField->setMultiline(true);
}

Point& TextFieldTextRenderer::measureText(Point& result) {
    // With both sides fixed the answer needs no field, so this also works before initialization.
    if (!std::isnan(explicitWidth) && !std::isnan(explicitHeight)) {
        result.x = explicitWidth;
        result.y = explicitHeight;
        return result;
    }
    // commit() and measure() dereference the field without a check, so it has to exist by now.
    // Neither of them clears an invalidation flag.
    if (!_isInitialized) initializeInternal();
    commit();
    return measure(result);
}

void TextFieldTextRenderer::draw() {
    bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    commit();
    // Forgets a measurement made earlier through measureText(), so that layout() sees only whether
    // this pass has measured.
    _hasMeasured = false;
    // The call must stay on the left of the ||. The other way round, a size that is already
    // invalid would skip the measuring.
    sizeInvalid = autoSizeIfNeeded() || sizeInvalid;
    layout(sizeInvalid);
}

void TextFieldTextRenderer::commit() {
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    platform::text::TextField& field = *_textField;
    if (stylesInvalid) {
        field.setAntiAliasType(_antiAliasType);
        field.setBackground(_background);
        field.setBackgroundColor(_backgroundColor);
        field.setBorder(_border);
        field.setBorderColor(_borderColor);
        field.setCondenseWhite(_condenseWhite);
        field.setDisplayAsPassword(_displayAsPassword);
        field.setGridFitType(_gridFitType);
        field.setSharpness(_sharpness);
        field.setThickness(_thickness);
        field.setFilters(_nativeFilters);
    }
    // Switching between enabled and disabled changes the format to use, so a state change takes
    // this path too.
    if (dataInvalid || stylesInvalid || stateInvalid) {
        field.setWordWrap(_wordWrap);
        field.setEmbedFonts(_embedFonts);
        if (_styleSheet) {
            field.setStyleSheet(_styleSheet);
        } else {
            // A style sheet takes the place of the text formats. Any earlier sheet is cleared
            // before a default format is set.
            field.setStyleSheet(nullptr);
            // The disabled format applies only while the control is disabled and one is set;
            // otherwise the normal format is used. With neither set, the field keeps the default
            // format it has.
            if (!_isEnabled && _disabledTextFormat)
                field.setDefaultTextFormat(*_disabledTextFormat);
            else if (_textFormat)
                field.setDefaultTextFormat(*_textFormat);
        }
        // The text goes in last and is set again even when only a style changed, because a default
        // format applies to text set after it.
        if (_isHTML)
            field.setHtmlText(_text);
        else
            field.setText(_text);
    }
}

Point& TextFieldTextRenderer::measure(Point& result) {
    platform::text::TextField& field = *_textField;
    // Without useGutter the field is 4 larger than the renderer on each axis, so 4 is taken off
    // what the field reports and added to what it is given.
    const double gutter = _useGutter ? 0 : GUTTER_SIDES;
    const bool needsWidth = std::isnan(explicitWidth);
    const bool needsHeight = std::isnan(explicitHeight);
    // Auto-sizing with wrapping off makes the field report the width of its longest unwrapped
    // line.
    field.setAutoSize("left");
    field.setWordWrap(false);
    const double naturalWidth = field.width() - gutter;
    double newWidth = explicitWidth;
    if (needsWidth) {
        newWidth = naturalWidth;
        if (newWidth < _minWidth)
            newWidth = _minWidth;
        else if (newWidth > _maxWidth)
            newWidth = _maxWidth;
    }
    // Wrapping is turned on before the height is read, since it adds lines. Example without
    // useGutter: the field reports 84, so the natural width is 80; with a maximum of 50 the field
    // is set to 54 and may wrap. A natural width that fits leaves wrapping off.
    if (!needsWidth || naturalWidth > newWidth) {
        field.setWidth(newWidth + gutter);
        field.setWordWrap(_wordWrap);
    }
    double newHeight = explicitHeight;
    if (needsHeight) {
        newHeight = field.height() - gutter;
        if (newHeight < _minHeight)
            newHeight = _minHeight;
        else if (newHeight > _maxHeight)
            newHeight = _maxHeight;
    }
    // Puts the field back to the size in use, because measuring may happen without a layout after
    // it. If the new size is adopted, layout() resizes the field.
    field.setAutoSize("none");
    field.setWidth(actualWidth + gutter);
    field.setHeight(actualHeight + gutter);
    result.x = newWidth;
    result.y = newHeight;
    // Tells layout() that wrapping has been decided in this pass.
    _hasMeasured = true;
    return result;
}

bool TextFieldTextRenderer::autoSizeIfNeeded() {
    // Returns whether the size changed. With both sides fixed nothing is measured, and layout()
    // has to decide the wrapping itself.
    if (!std::isnan(explicitWidth) && !std::isnan(explicitHeight)) return false;
    measure(RENDERER_HELPER_POINT);
    return setSizeInternal(RENDERER_HELPER_POINT.x, RENDERER_HELPER_POINT.y, false);
}

void TextFieldTextRenderer::layout(bool sizeInvalid) {
    platform::text::TextField& field = *_textField;
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    const double scale = scene::core::CurrentDriver::contentScaleFactor();
    const double gutter = _useGutter ? 0 : GUTTER_SIDES;

    if (!_hasMeasured && _wordWrap) {
        // Wrapping only when the text does not fit, so the last word of a text
        // that fits never moves to a line of its own.
        field.setAutoSize("left");
        field.setWordWrap(false);
        // Example with a width of 100 and no useGutter: a field reporting 104 needs exactly 100
        // and stays unwrapped, while one reporting 106 needs 102 and wraps.
        if (field.width() - gutter > actualWidth) field.setWordWrap(true);
        field.setAutoSize("none");
        field.setWidth(actualWidth + gutter);
    }
    // The field is sized in points and the snapshot in pixels: a width of 100 at scale 2 gives a
    // field of 104 without useGutter and a snapshot of 200.
    if (sizeInvalid) {
        field.setWidth(actualWidth + gutter);
        field.setHeight(actualHeight + gutter);
        const bool powerOfTwo = isPowerOfTwoProfile();
        _snapshotWidth = snapshotSide(actualWidth, scale, _maxTextureDimensions, powerOfTwo);
        _snapshotHeight = snapshotSide(actualHeight, scale, _maxTextureDimensions, powerOfTwo);
        // Compared in pixels, with the size the textures were made for: an
        // unchanged pixel size re-uploads into the textures there are.
        if (!_textSnapshot || _snapshotWidth != mTexturedWidth || _snapshotHeight != mTexturedHeight)
            _needsNewTexture = true;
    }
    // The previous sizes start as NaN, which differs from every number, so the first layout always
    // passes this test.
    if (stylesInvalid || dataInvalid || stateInvalid || _needsNewTexture ||
        actualWidth != _previousActualWidth || actualHeight != _previousActualHeight) {
        _previousActualWidth = actualWidth;
        _previousActualHeight = actualHeight;
        // The flag keeps several layouts before the next frame down to one listener and one
        // drawing. An empty text asks for no drawing.
        if (!_text.empty() && !mListeningForFrame) {
            mListeningForFrame = true;
            addEventListener(Event::ENTER_FRAME, mEnterFrameHandler);
        }
        if (_textSnapshot)
            _textSnapshot->setVisible(!_text.empty() && _snapshotWidth > 0 && _snapshotHeight > 0);
    }
}

void TextFieldTextRenderer::enterFrameHandler(const scene::events::EventPtr&) {
    // Listens for one frame only. The flag is cleared as well, so that the next layout() can ask
    // for another drawing.
    removeEventListener(Event::ENTER_FRAME, mEnterFrameHandler);
    mListeningForFrame = false;
    refreshSnapshot();
}

Rectangle& TextFieldTextRenderer::measureNativeFilters(const BitmapData& bitmapData,
                                                       Rectangle& result) const {
    double x = 0, y = 0, width = 0, height = 0;
    // Each filter is measured against the same bitmap, and the smallest origin and largest sides
    // are kept. Rectangles (-4, -4, 108, 58) and (-2, -6, 104, 62) give (-4, -6, 108, 62).
    // Starting from zero keeps the origin from ever being positive.
    for (const auto& filter : _nativeFilters) {
        const Rectangle rect = bitmapData.generateFilterRect(bitmapData.rect(), *filter);
        x = std::min(x, rect.x);
        y = std::min(y, rect.y);
        width = std::max(width, rect.width);
        height = std::max(height, rect.height);
    }
    result.setTo(x, y, width, height);
    return result;
}

// Draws from the field again at once, without waiting for a frame; the bitmaps of the last drawing
// are already disposed.
void TextFieldTextRenderer::texture_onRestore() {
    refreshSnapshot();
}

void TextFieldTextRenderer::refreshSnapshot() {
    // Leaving here keeps _needsNewTexture set, so the request survives until there is a size to
    // draw. It also covers a call after dispose(), when the field is gone.
    if (_snapshotWidth < 1 || _snapshotHeight < 1 || !_textField) return;
    const double scale = scene::core::CurrentDriver::contentScaleFactor();
    RENDERER_HELPER_MATRIX.identity();
    RENDERER_HELPER_MATRIX.scale(scale, scale);
    const double offset = _useGutter ? 0 : 2 * scale;
    const int32_t limit = _maxTextureDimensions;
    // Filters are measured on a single bitmap, so this path is taken only when the whole snapshot
    // fits in one tile. A side equal to the limit still fits.
    const bool useNativeFilters =
        !_nativeFilters.empty() && _snapshotWidth <= limit && _snapshotHeight <= limit;
    const bool makeNewTextures = !_textSnapshot || _needsNewTexture;

    std::shared_ptr<BitmapData> bitmapData;
    size_t used = 0; // tiles after the first
    // Tiles run down each column, then on to the next. A 3000 by 1000 snapshot with a limit of
    // 2048 gives tiles 2048 and 952 wide: the first is _textSnapshot, the second
    // _textSnapshots[0].
    for (int32_t x = 0; x < _snapshotWidth; x += limit) {
        const int32_t tileWidth = std::min(limit, _snapshotWidth - x);
        for (int32_t y = 0; y < _snapshotHeight; y += limit) {
            const int32_t tileHeight = std::min(limit, _snapshotHeight - y);
            // Tiles of equal size share one bitmap, which must be cleared or the previous tile's
            // text would show through.
            if (bitmapData && bitmapData->width() == tileWidth && bitmapData->height() == tileHeight) {
                bitmapData->fillRect(bitmapData->rect(), RENDERER_TRANSPARENT);
            } else {
                if (bitmapData) bitmapData->dispose();
                bitmapData = std::make_shared<BitmapData>(tileWidth, tileHeight, true, RENDERER_TRANSPARENT);
            }
            // Moves this tile's corner to the bitmap's origin and leaves out the field's 2-point
            // gutter. At scale 2 without useGutter, the tile at x 2048 is drawn with tx -2052.
            RENDERER_HELPER_MATRIX.tx = -(x + offset);
            RENDERER_HELPER_MATRIX.ty = -(y + offset);
            HELPER_RECTANGLE.setTo(0, 0, actualWidth * scale, actualHeight * scale);
            bitmapData->draw(*_textField, &RENDERER_HELPER_MATRIX, nullptr, {}, &HELPER_RECTANGLE);
            std::shared_ptr<BitmapData> tileBitmap = bitmapData;
            _textSnapshotOffsetX = _textSnapshotOffsetY = 0;
            if (useNativeFilters) {
                measureNativeFilters(*bitmapData, HELPER_RECTANGLE);
                if (!HELPER_RECTANGLE.equals(bitmapData->rect())) {
                    // Moves the drawing so that what a filter adds to the left of and above the
                    // text lands inside the larger bitmap: an x of -4 shifts it 4 pixels right.
                    // The same amount is kept as an offset for render() to place the image by.
                    RENDERER_HELPER_MATRIX.tx -= HELPER_RECTANGLE.x;
                    RENDERER_HELPER_MATRIX.ty -= HELPER_RECTANGLE.y;
                    auto filtered = std::make_shared<BitmapData>(int(HELPER_RECTANGLE.width),
                                                                 int(HELPER_RECTANGLE.height), true,
                                                                 RENDERER_TRANSPARENT);
                    _textSnapshotOffsetX = HELPER_RECTANGLE.x;
                    _textSnapshotOffsetY = HELPER_RECTANGLE.y;
                    const Rectangle clip(0, 0, HELPER_RECTANGLE.width, HELPER_RECTANGLE.height);
                    filtered->draw(*_textField, &RENDERER_HELPER_MATRIX, nullptr, {}, &clip);
                    bitmapData->dispose();
                    bitmapData = filtered;
                    tileBitmap = filtered;
                }
            }

            const bool first = x == 0 && y == 0;
            std::shared_ptr<Image> image;
            if (first)
                image = _textSnapshot;
            else if (used < _textSnapshots.size())
                image = _textSnapshots[used];
            // A texture of another pixel size cannot take these pixels.
            const bool fits = image && image->texture()->root() &&
                              image->texture()->root()->nativeWidth() == tileBitmap->width() &&
                              image->texture()->root()->nativeHeight() == tileBitmap->height();
            // The bitmap is refilled for the next tile or disposed after the loops, so its pixels
            // must be taken over before this call returns. New textures are also made when only
            // this tile's size differs, as when a filter changes the bitmap's size but not the
            // snapshot's.
            image = showSnapshot(*this, image, *tileBitmap, makeNewTextures || !fits, scale, lifeToken(),
                                 [this] { texture_onRestore(); });
            if (first) {
                _textSnapshot = image;
            } else {
                if (used < _textSnapshots.size())
                    _textSnapshots[used] = image;
                else
                    _textSnapshots.push_back(image);
                ++used;
            }
            // Back from pixels to points: the tile at pixel 2048 sits at 1024 when the scale is 2.
            image->setX(x / scale);
            image->setY(y / scale);
        }
    }
    if (bitmapData) bitmapData->dispose();
    // Removes tiles left over from a larger snapshot. If the width drops from 3000 to 2000 with a
    // limit of 2048, used is 0 and the one extra tile goes.
    for (size_t i = used; i < _textSnapshots.size(); ++i) {
        _textSnapshots[i]->texture()->dispose();
        _textSnapshots[i]->removeFromParent(true);
    }
    _textSnapshots.resize(used);
    // When the textures were kept, the snapshot still has the recorded size, so there is nothing
    // to update.
    if (makeNewTextures) {
        mTexturedWidth = _snapshotWidth;
        mTexturedHeight = _snapshotHeight;
    }
    _needsNewTexture = false;
}

void TextFieldTextRenderer::render(scene::core::RenderSupport& support, double parentAlpha) {
    if (_textSnapshot) {
        if (_snapToPixels) {
            // Worked out at each render because a parent can move without this control being
            // invalidated.
            getTransformationMatrix(stage(), RENDERER_HELPER_MATRIX);
            // Shifts the image by the distance to the nearest whole pixel: a tx of 10.3 gives -0.3
            // and 10.6 gives +0.4. This replaces the position refreshSnapshot() gave the first
            // image.
            _textSnapshot->setX(_textSnapshotOffsetX + std::floor(RENDERER_HELPER_MATRIX.tx + 0.5) -
                                RENDERER_HELPER_MATRIX.tx);
            _textSnapshot->setY(_textSnapshotOffsetY + std::floor(RENDERER_HELPER_MATRIX.ty + 0.5) -
                                RENDERER_HELPER_MATRIX.ty);
        } else {
            _textSnapshot->setX(_textSnapshotOffsetX);
            _textSnapshot->setY(_textSnapshotOffsetY);
        }
    }
    UIControl::render(support, parentAlpha);
}

void TextFieldTextRenderer::dispose() {
    // A drawing still waiting for its frame is called off, since the field is about to go.
    if (mListeningForFrame) {
        removeEventListener(Event::ENTER_FRAME, mEnterFrameHandler);
        mListeningForFrame = false;
    }
    if (_textSnapshot) {
        _textSnapshot->texture()->dispose();
        _textSnapshot->removeFromParent(true);
        _textSnapshot = nullptr;
    }
    for (const auto& tile : _textSnapshots) {
        tile->texture()->dispose();
        tile->removeFromParent(true);
    }
    _textSnapshots.clear();
    _textField = nullptr;
    // Back to the starting values: NaN makes a later layout() count as changed, and the zero sizes
    // make refreshSnapshot() return early.
    _previousActualWidth = _previousActualHeight = std::numeric_limits<double>::quiet_NaN();
    _needsNewTexture = false;
    _snapshotWidth = _snapshotHeight = 0;
    mTexturedWidth = mTexturedHeight = 0;
    UIControl::dispose();
}

} // namespace ui::controls::text
