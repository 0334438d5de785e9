/*
 * Turns a UTF-8 string into glyph quads held by one child batch. Setters only store a value and
 * raise an invalidation flag; draw later picks the format, empties the batch, lays the text out
 * and stores the resulting size. Layout decodes the string to code points, may shorten it, then
 * walks it line by line, and measuring runs the same walk without placing glyphs. Where a glyph's
 * place can still change, it waits in a buffer shared by the renderers and reaches the batch once
 * its line or word is settled. Rendering only shifts the finished batch to whole pixels.
 */
#include "ui/controls/text/BitmapFontTextRenderer.h"

#include "platform/Trace.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Utf16.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Image.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Stage.h"
#include "scene/text/BitmapChar.h"
#include "scene/text/BitmapFont.h"
#include "scene/text/TextField.h"

#include <cmath>
#include <limits>

namespace ui::controls::text {

using platform::geom::Point;
using platform::lang::ClassInfo;
using platform::lang::NativeObject;
using platform::lang::Utf16;
using platform::lang::Value;
using scene::text::BitmapChar;
using scene::text::BitmapFont;
using ui::text::BitmapFontTextFormat;
using ui::text::BitmapFontTextFormatPtr;

// One buffered glyph waiting for its line to be finished.
struct BitmapFontTextRenderer::CharLocation {
    // Borrowed from the font, and set back to null whenever the record returns to the pool.
    const BitmapChar* charData = nullptr;
    double scale = std::numeric_limits<double>::quiet_NaN();
    // Scaled position of the glyph's image in the text, with the glyph's own offsets already
    // added; wrapping and alignment shift it until the record is flushed.
    double x = std::numeric_limits<double>::quiet_NaN();
    double y = std::numeric_limits<double>::quiet_NaN();
};

namespace {

using CharLocationPtr = std::unique_ptr<BitmapFontTextRenderer::CharLocation>;

// Shared by every renderer: a layout empties the buffer before it returns, so
// they hold nothing between layouts.
struct SharedLayoutState {
    // Created for the first glyph drawn, then given a new texture and position for each later one.
    std::shared_ptr<scene::display::Image> HELPER_IMAGE;
    // draw receives the final size in it, and layoutCharacters also uses it for a trial
    // measurement, so a value read from it must be used before the next layout step.
    Point HELPER_POINT;
    platform::geom::Matrix HELPER_MATRIX;
    // Glyphs in text order that are not yet in the batch. Code that leaves some behind counts them
    // from the end.
    std::vector<CharLocationPtr> CHARACTER_BUFFER;
    // Spare records. It is not shrunk, so it settles at the largest number ever buffered at once.
    std::vector<CharLocationPtr> CHAR_LOCATION_POOL;
};

// Built on the first call. Nothing locks it, so layouts must run one at a time.
SharedLayoutState& shared() {
    static SharedLayoutState state;
    return state;
}

constexpr double INF = std::numeric_limits<double>::infinity();

// Decides where word wrap may break a line. Other code points, a non-breaking space among them,
// count as part of a word.
bool isWhitespace(int32_t c) {
    return c == BitmapFontTextRenderer::CHARACTER_ID_SPACE || c == BitmapFontTextRenderer::CHARACTER_ID_TAB;
}

bool isLineBreak(int32_t c) {
    return c == BitmapFontTextRenderer::CHARACTER_ID_LINE_FEED ||
           c == BitmapFontTextRenderer::CHARACTER_ID_CARRIAGE_RETURN;
}

// Format size over font size: a size of 24 with a font made at 12 gives 2. A NaN quotient, as from
// an unset size, falls back to the font's natural scale.
double scaleOf(const BitmapFontTextFormat& format, const BitmapFont& font) {
    const double scale = format.size / font.size();
    return std::isnan(scale) ? 1 : scale;
}

void traceMissing(char32_t c, const BitmapFont& font) {
    std::string line = "Missing character ";
    Utf16::appendUtf8(line, c);
    line += " in font ";
    line += font.name();
    line += ".";
    platform::trace(line);
}

// The loop has no step of its own: it ends because Utf16::next takes the index by reference and
// moves it past the bytes it read.
void decode(std::string_view utf8, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size();)
        out.push_back(Utf16::next(utf8, i));
}

} // namespace

BitmapFontTextRenderer::BitmapFontTextRenderer() {
    // Building the shared state here makes it outlive a renderer object with static storage, since
    // statics are destroyed in reverse order of construction.
    shared();
    setIsQuickHitAreaEnabled(true);
}

BitmapFontTextRenderer::~BitmapFontTextRenderer() = default;

ClassInfo& BitmapFontTextRenderer::staticClassInfo() {
    static ClassInfo info("ui.controls.text::BitmapFontTextRenderer", &UIControl::staticClassInfo());
    return info;
}

namespace {

// Keeps a null text apart from an empty one when it is read as a Value.
Value optionalText(const std::optional<std::string>& text) {
    return text ? Value(*text) : Value::null();
}

// The reverse of optionalText: a nullish value clears the text, and other values are stored in
// their string form.
std::optional<std::string> textOf(const Value& v) {
    if (v.isNullish()) return std::nullopt;
    return v.toString();
}

} // namespace

// The two optional strings need hand-written accessors to map null both ways; the other properties
// bind straight to the methods. The baseline has no setter and is read-only.
void BitmapFontTextRenderer::registerClass() {
    using R = BitmapFontTextRenderer;
    auto self = [](const NativeObject& o) -> const R& { return static_cast<const R&>(o); };
    auto mut = [](NativeObject& o) -> R& { return static_cast<R&>(o); };
    staticClassInfo()
        .property<R>("textFormat", &R::textFormat, &R::setTextFormat)
        .property<R>("disabledTextFormat", &R::disabledTextFormat, &R::setDisabledTextFormat)
        .addProperty(
            "text", [self](const NativeObject& o) { return optionalText(self(o).text()); },
            [mut](NativeObject& o, const Value& v) { mut(o).setText(textOf(v)); })
        .property<R>("smoothing", &R::smoothing, &R::setSmoothing)
        .property<R>("wordWrap", &R::wordWrap, &R::setWordWrap)
        .property<R>("snapToPixels", &R::snapToPixels, &R::setSnapToPixels)
        .property<R>("truncateToFit", &R::truncateToFit, &R::setTruncateToFit)
        .addProperty(
            "truncationText",
            [self](const NativeObject& o) { return optionalText(self(o).truncationText()); },
            [mut](NativeObject& o, const Value& v) { mut(o).setTruncationText(textOf(v)); })
        .property<R>("useSeparateBatch", &R::useSeparateBatch, &R::setUseSeparateBatch)
        .property<R>("baseline", &R::baseline);
}

void BitmapFontTextRenderer::setTextFormat(BitmapFontTextFormatPtr value) {
    // Compares pointers, not contents: changing a field of the current format and setting it again
    // raises no flag and so causes no new layout.
    if (_textFormat == value) return;
    _textFormat = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BitmapFontTextRenderer::setDisabledTextFormat(BitmapFontTextFormatPtr value) {
    if (_disabledTextFormat == value) return;
    _disabledTextFormat = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BitmapFontTextRenderer::setText(std::optional<std::string> value) {
    // Null and an empty string compare as different here, although both decode to no code points
    // and draw nothing.
    if (_text == value) return;
    _text = std::move(value);
    // Without this, codePoints would go on returning the previous text's decoding.
    mCodePointsStale = true;
    invalidate(INVALIDATION_FLAG_DATA);
}

void BitmapFontTextRenderer::setSmoothing(const std::string& value) {
    if (_smoothing == value) return;
    _smoothing = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BitmapFontTextRenderer::setWordWrap(bool value) {
    if (_wordWrap == value) return;
    _wordWrap = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BitmapFontTextRenderer::setSnapToPixels(bool value) {
    if (_snapToPixels == value) return;
    _snapToPixels = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void BitmapFontTextRenderer::setTruncateToFit(bool value) {
    if (_truncateToFit == value) return;
    _truncateToFit = value;
    invalidate(INVALIDATION_FLAG_DATA);
}

void BitmapFontTextRenderer::setTruncationText(std::optional<std::string> value) {
    if (_truncationText == value) return;
    _truncationText = std::move(value);
    invalidate(INVALIDATION_FLAG_DATA);
}

void BitmapFontTextRenderer::setUseSeparateBatch(bool value) {
    if (_useSeparateBatch == value) return;
    _useSeparateBatch = value;
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Distance from the top to the first line's baseline, in scaled units. It is 0 while no format
// with a font is set, so it can change once refreshTextFormat has installed the fallback format.
double BitmapFontTextRenderer::baseline() const {
    if (!_textFormat || !_textFormat->font) return 0;
    const BitmapFont& font = *_textFormat->font;
    const double scale = scaleOf(*_textFormat, font);
    // A font that gives no baseline is treated as if its glyphs stood on the bottom of the line.
    if (std::isnan(font.baseline())) return font.lineHeight() * scale;
    return font.baseline() * scale;
}

// The returned reference stays the same object, but its contents change when the text has changed
// and this is called again.
const std::u32string& BitmapFontTextRenderer::codePoints() {
    if (mCodePointsStale) {
        decode(_text ? std::string_view(*_text) : std::string_view(), mCodePoints);
        mCodePointsStale = false;
    }
    return mCodePoints;
}

// Needs a current format, so refreshTextFormat must have run before.
const BitmapFont& BitmapFontTextRenderer::currentFont() const {
    if (!currentTextFormat->font) throw platform::lang::nullObjectError();
    return *currentTextFormat->font;
}

void BitmapFontTextRenderer::initialize() {
    // Keeps a repeated call from adding a second batch as a child.
    if (_characterBatch) return;
    _characterBatch = std::make_shared<scene::display::QuadBatch>();
    _characterBatch->setTouchable(false);
    addChild(_characterBatch);
}

// Chooses the format that measuring and drawing use. The disabled format wins only when the
// control is disabled and such a format is set; otherwise the normal one is used, and is created
// if absent.
void BitmapFontTextRenderer::refreshTextFormat() {
    if (!_isEnabled && _disabledTextFormat) {
        currentTextFormat = _disabledTextFormat;
        return;
    }
    if (!_textFormat) {
        // The fallback font is registered only if no font has that name yet, so one registered
        // earlier is kept.
        if (!scene::text::TextField::getBitmapFont(BitmapFont::MINI)) {
            auto mini = std::make_shared<BitmapFont>();
            scene::text::TextField::registerBitmapFont(mini, mini->name());
        }
        // Written to the field directly rather than through setTextFormat, because the setter
        // would raise the styles flag again in the middle of a layout.
        _textFormat = std::make_shared<BitmapFontTextFormat>(Value(BitmapFont::MINI), NAN, 0x000000, "left");
    }
    currentTextFormat = _textFormat;
}

Point& BitmapFontTextRenderer::measureText(Point& result) {
    // With both sides fixed by the owner the text cannot change the answer, so no layout is done.
    if (!std::isnan(explicitWidth) && !std::isnan(explicitHeight)) {
        result.x = explicitWidth;
        result.y = explicitHeight;
        return result;
    }
    // Before its first validation a renderer has no current format yet, and an
    // owner that measures it first must still get the size it will draw at.
    if (!currentTextFormat || isInvalid(INVALIDATION_FLAG_STYLES) || isInvalid(INVALIDATION_FLAG_STATE))
        refreshTextFormat();
    const std::u32string& chars = codePoints();
    // An empty text measures 0 by 0, not one line high; draw reports the same size.
    if (!currentTextFormat || chars.empty()) {
        result.x = result.y = 0;
        return result;
    }
    return layoutLines(chars, !std::isnan(explicitWidth) ? explicitWidth : _maxWidth, false, result);
}

void BitmapFontTextRenderer::draw() {
    const bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    const bool stylesInvalid = isInvalid(INVALIDATION_FLAG_STYLES);
    const bool sizeInvalid = isInvalid(INVALIDATION_FLAG_SIZE);
    const bool stateInvalid = isInvalid(INVALIDATION_FLAG_STATE);
    if (stylesInvalid || stateInvalid) refreshTextFormat();
    if (!(dataInvalid || stylesInvalid || sizeInvalid || stateInvalid)) return;
    // Said before the glyphs go: a reading that changes every few frames then
    // draws again over its own place only, not the whole screen.
    markChanged();
    // The sense is inverted: asking for a separate batch means this one must not be merged with
    // others.
    _characterBatch->setBatchable(!_useSeparateBatch);
    // Emptied before the check for missing text, so that clearing the text also removes the old
    // glyphs.
    _characterBatch->reset();
    if (!currentTextFormat || codePoints().empty()) {
        setSizeInternal(0, 0, false);
        return;
    }
    Point& size = layoutCharacters(shared().HELPER_POINT);
    setSizeInternal(size.x, size.y, false);
}

// Settles the line width, shortens the text if asked, places the glyphs and then positions the
// batch as a whole.
Point& BitmapFontTextRenderer::layoutCharacters(Point& result) {
    SharedLayoutState& state = shared();
    const BitmapFontTextFormat& format = *currentTextFormat;
    const bool isAligned = format.align != "left";
    const bool hasExplicitWidth = !std::isnan(explicitWidth);
    double maxLineWidth = hasExplicitWidth ? explicitWidth : _maxWidth;
    // Centring or right-aligning needs a finite width to measure from, so the text's own natural
    // width stands in for an unlimited one.
    if (isAligned && maxLineWidth == INF) {
        // This may be the very point passed in as the result. That works because the width is
        // copied out at once and layoutLines overwrites the point later.
        measureText(state.HELPER_POINT);
        maxLineWidth = state.HELPER_POINT.x;
    }
    const std::u32string& textToDraw = _truncateToFit ? getTruncatedText(maxLineWidth) : codePoints();

    // A layout that failed half-way may have left records behind: back to the pool, undrawn.
    for (CharLocationPtr& location : state.CHARACTER_BUFFER) {
        location->charData = nullptr;
        state.CHAR_LOCATION_POOL.push_back(std::move(location));
    }
    state.CHARACTER_BUFFER.clear();
    layoutLines(textToDraw, maxLineWidth, true, result);

    // Lines were aligned within the maximum width, but the control is only as wide as its widest
    // line, so the batch moves back by the difference. With a maximum of 200 and a widest line of
    // 80, centring put that line at 60 and the batch goes to -60; right alignment put it at 120
    // and the batch goes to -120.
    if (isAligned && !hasExplicitWidth) {
        if (format.align == "center")
            _batchX = (result.x - maxLineWidth) / 2;
        else if (format.align == "right")
            _batchX = result.x - maxLineWidth;
    } else {
        _batchX = 0;
    }
    _characterBatch->setX(_batchX);
    return result;
}

// Keeps a pen position that advances glyph by glyph. When a word crosses the limit, the line
// before it is closed and the word's buffered glyphs move to the start of the next line.
Point& BitmapFontTextRenderer::layoutLines(const std::u32string& text, double maxLineWidth, bool place,
                                           Point& result) {
    SharedLayoutState& state = shared();
    const BitmapFont& font = currentFont();
    const BitmapFontTextFormat& format = *currentTextFormat;
    const double scale = scaleOf(format, font);
    const double lineHeight = font.lineHeight() * scale;
    const double letterSpacing = format.letterSpacing;
    const bool kerning = format.isKerningEnabled;
    const bool isAligned = format.align != "left";
    // Only wrapping and alignment move a glyph after it is first placed; without them glyphs skip
    // the buffer and go straight to the batch.
    const bool isBuffering = place && (_wordWrap || isAligned);
    double maxX = 0, currentX = 0, currentY = 0;
    double startXOfPreviousWord = 0, widthOfWhitespaceAfterWord = 0;
    int32_t wordLength = 0, wordCountForLine = 0;
    // -1 means no glyph precedes on this line, so there is nothing to kern against and no
    // whitespace to break at.
    int32_t previous = -1;
    for (char32_t ch : text) {
        const auto c = static_cast<int32_t>(ch);
        if (isLineBreak(c)) {
            // Spacing is added after each glyph, so the last one is taken off; the floor of 0
            // keeps an empty line from getting a negative width.
            const double lineWidth = std::max(0.0, currentX - letterSpacing);
            if (isBuffering) {
                alignBuffer(maxLineWidth, lineWidth, 0);
                addBufferToBatch(0);
            }
            maxX = std::max(maxX, lineWidth);
            previous = -1;
            currentX = 0;
            currentY += lineHeight;
            startXOfPreviousWord = 0;
            widthOfWhitespaceAfterWord = 0;
            wordLength = 0;
            wordCountForLine = 0;
            continue;
        }
        const BitmapChar* charData = font.getChar(c);
        // A character the font lacks takes no width and leaves the previous character as it was,
        // so the next glyph kerns against the last one found.
        if (!charData) {
            traceMissing(ch, font);
            continue;
        }
        if (kerning && previous >= 0) currentX += charData->getKerning(previous) * scale;
        const double advance = charData->xAdvance() * scale;
        if (_wordWrap) {
            const bool previousIsWhitespace = previous >= 0 && isWhitespace(previous);
            if (isWhitespace(c)) {
                // A new run of whitespace starts from zero, and neighbouring spaces add up: two of
                // width 10 count as 20.
                if (!previousIsWhitespace) widthOfWhitespaceAfterWord = 0;
                widthOfWhitespaceAfterWord += advance;
            } else if (previousIsWhitespace) {
                // Counts word starts that follow whitespace. The first word of a line leaves it at
                // 0, so a word too wide for the line is never split and runs past the limit.
                ++wordCountForLine;
                wordLength = 0;
                // The earlier words of a left-aligned line are final.
                if (isBuffering && !isAligned) addBufferToBatch(0);
                startXOfPreviousWord = currentX;
            }
            // With advances of 10, no spacing and a limit of 50, "abc def" wraps at "e": the word
            // began at 40 and the pen is at 50, so 60 exceeds 50. The closed line is 40 - 10 = 30
            // wide, "d" moves to 0 on the next line and the pen becomes 10, where "e" is placed.
            if (wordCountForLine > 0 && currentX + advance > maxLineWidth) {
                const double lineWidth = startXOfPreviousWord - widthOfWhitespaceAfterWord;
                if (isBuffering) {
                    if (isAligned) {
                        // Order matters: trim the spaces before the moving word, align what
                        // remains, then flush it. Each step leaves the word's glyphs at the end of
                        // the buffer untouched, and afterwards only they remain.
                        trimBuffer(wordLength);
                        alignBuffer(maxLineWidth, lineWidth, wordLength);
                        addBufferToBatch(wordLength);
                    }
                    // No glyphs are skipped, because the buffer now holds just the moving word;
                    // for left-aligned text the earlier words were flushed when it began.
                    moveBufferedCharacters(-startXOfPreviousWord, lineHeight, 0);
                }
                wordLength = 0;
                wordCountForLine = 0;
                maxX = std::max(maxX, lineWidth);
                widthOfWhitespaceAfterWord = 0;
                currentY += lineHeight;
                currentX -= startXOfPreviousWord;
                startXOfPreviousWord = 0;
            }
        }
        const double x = currentX + charData->xOffset() * scale;
        const double y = currentY + charData->yOffset() * scale;
        if (isBuffering) {
            CharLocationPtr location;
            if (state.CHAR_LOCATION_POOL.empty()) {
                location = std::make_unique<CharLocation>();
            } else {
                // Pooled records still carry old coordinates, so all four fields are set again
                // below.
                location = std::move(state.CHAR_LOCATION_POOL.back());
                state.CHAR_LOCATION_POOL.pop_back();
            }
            location->charData = charData;
            location->x = x;
            location->y = y;
            location->scale = scale;
            state.CHARACTER_BUFFER.push_back(std::move(location));
            ++wordLength;
        } else if (place) {
            addCharacterToBatch(*charData, x, y, scale);
        }
        previous = c;
        currentX += advance + letterSpacing;
    }
    const double lineWidth = std::max(0.0, currentX - letterSpacing);
    // The last line has no break after it to flush it, so it is aligned and sent here.
    if (isBuffering) {
        alignBuffer(maxLineWidth, lineWidth, 0);
        addBufferToBatch(0);
    }
    result.x = std::max(maxX, lineWidth);
    // The pen's y is the top of the last line, so its height is added: three lines of 20 end at 40
    // and give 60. A trailing line break therefore counts as one more empty line.
    result.y = currentY + lineHeight;
    return result;
}

// Removes the whitespace just before the last skipCount records. For "ab  cd" with a skip of 2,
// the end is 4 and the scan stops at 2, so records 2 and 3 go and "abcd" stays with its positions
// unchanged.
void BitmapFontTextRenderer::trimBuffer(int32_t skipCount) {
    auto& buffer = shared().CHARACTER_BUFFER;
    const auto end = static_cast<int32_t>(buffer.size()) - skipCount;
    int32_t begin = end;
    while (begin > 0 && isWhitespace(buffer[size_t(begin - 1)]->charData->charID()))
        --begin;
    if (begin == end) return;
    // The trailing spaces take no part in the line; their records go back to the pool.
    auto& pool = shared().CHAR_LOCATION_POOL;
    for (int32_t i = begin; i < end; ++i) {
        buffer[size_t(i)]->charData = nullptr;
        pool.push_back(std::move(buffer[size_t(i)]));
    }
    buffer.erase(buffer.begin() + begin, buffer.begin() + end);
}

// Shifts the line being closed, leaving the last skipCount glyphs in place. With 100 available and
// a line of 45, right alignment shifts by 55, while centring rounds 27.5 up to 28. Left-aligned
// text is not moved.
void BitmapFontTextRenderer::alignBuffer(double maxLineWidth, double currentLineWidth, int32_t skipCount) {
    const std::string& align = currentTextFormat->align;
    if (align == "center")
        moveBufferedCharacters(std::floor((maxLineWidth - currentLineWidth) / 2 + 0.5), 0, skipCount);
    else if (align == "right")
        moveBufferedCharacters(maxLineWidth - currentLineWidth, 0, skipCount);
}

// Draws all but the last skipCount records in text order and returns them to the pool. The skipped
// ones slide to the front of the buffer.
void BitmapFontTextRenderer::addBufferToBatch(int32_t skipCount) {
    auto& buffer = shared().CHARACTER_BUFFER;
    auto& pool = shared().CHAR_LOCATION_POOL;
    const auto count = static_cast<int32_t>(buffer.size()) - skipCount;
    if (count <= 0) return;
    for (int32_t i = 0; i < count; ++i) {
        CharLocationPtr& location = buffer[size_t(i)];
        if (location->charData)
            addCharacterToBatch(*location->charData, location->x, location->y, location->scale);
        location->charData = nullptr;
        pool.push_back(std::move(location));
    }
    buffer.erase(buffer.begin(), buffer.begin() + count);
}

// A skip count as large as the buffer or larger moves nothing.
void BitmapFontTextRenderer::moveBufferedCharacters(double xOffset, double yOffset, int32_t skipCount) {
    auto& buffer = shared().CHARACTER_BUFFER;
    const auto count = static_cast<int32_t>(buffer.size()) - skipCount;
    for (int32_t i = 0; i < count; ++i) {
        buffer[size_t(i)]->x += xOffset;
        buffer[size_t(i)]->y += yOffset;
    }
}

void BitmapFontTextRenderer::addCharacterToBatch(const BitmapChar& charData, double x, double y,
                                                 double scale) {
    // A glyph without area (a space) would add an invisible quad.
    if (!charData.texture() || charData.width() <= 0 || charData.height() <= 0) return;
    // One image serves as a stamp for each glyph, which relies on addImage having taken what it
    // needs before the next glyph changes the image.
    auto& image = shared().HELPER_IMAGE;
    if (!image) {
        image = std::make_shared<scene::display::Image>(charData.texture());
    } else {
        image->setTexture(charData.texture());
        // A new texture alone would leave the image at the size of the glyph before it.
        image->readjustSize();
    }
    image->setScaleY(scale);
    image->setScaleX(scale);
    image->setX(x);
    image->setY(y);
    image->setColor(currentTextFormat->color);
    image->setSmoothing(_smoothing);
    _characterBatch->addImage(*image, 1.0, nullptr);
}

// Returns a reference to one of two members, so it holds only until the text changes or the next
// truncation. Text that wraps, has no width limit or contains a line break is returned whole.
const std::u32string& BitmapFontTextRenderer::getTruncatedText(double width) {
    const std::u32string& chars = codePoints();
    if (chars.empty()) {
        mTruncated.clear();
        return mTruncated;
    }
    if (width == INF || _wordWrap) return chars;
    for (char32_t c : chars)
        if (isLineBreak(int32_t(c))) return chars;

    const BitmapFont& font = currentFont();
    const double scale = scaleOf(*currentTextFormat, font);
    const double letterSpacing = currentTextFormat->letterSpacing;
    const bool kerning = currentTextFormat->isKerningEnabled;
    auto kerningOf = [&](const BitmapChar& charData, int32_t previous) {
        return kerning && previous >= 0 ? charData.getKerning(previous) * scale : 0.0;
    };

    double currentX = 0;
    int32_t previous = -1;
    size_t truncationIndex = chars.size();
    for (size_t i = 0; i < chars.size(); ++i) {
        const BitmapChar* charData = font.getChar(int32_t(chars[i]));
        if (!charData) continue;
        currentX += kerningOf(*charData, previous) + charData->xAdvance() * scale;
        // The small tolerance keeps rounding error from cutting a text whose limit is its own
        // measured width.
        if (currentX > width && std::abs(currentX - width) > FUZZY_MAX_WIDTH_PADDING) {
            truncationIndex = i;
            break;
        }
        currentX += letterSpacing;
        previous = int32_t(chars[i]);
    }
    if (truncationIndex == chars.size()) return chars;

    // A null truncation text appends nothing.
    decode(_truncationText ? std::string_view(*_truncationText) : std::string_view(), mTruncationCodePoints);
    for (char32_t c : mTruncationCodePoints) {
        const BitmapChar* charData = font.getChar(int32_t(c));
        if (!charData) continue;
        currentX += kerningOf(*charData, previous) + charData->xAdvance() * scale + letterSpacing;
        previous = int32_t(c);
    }
    currentX -= letterSpacing;

    // Starts at the glyph that overflowed and drops glyphs from the end until the rest fits. With
    // glyphs of 10, dots of 4, no spacing or kerning and a width of 45, "abcdef" overflows at "e"
    // with 50; the dots make it 62, dropping "e" gives 52 and dropping "d" gives 42, so the result
    // is "abc...".
    for (size_t i = truncationIndex + 1; i-- > 0;) {
        const BitmapChar* charData = font.getChar(int32_t(chars[i]));
        if (!charData) continue;
        const int32_t before = i > 0 ? int32_t(chars[i - 1]) : -1;
        currentX -= kerningOf(*charData, before) + charData->xAdvance() * scale + letterSpacing;
        if (currentX <= width) {
            mTruncated.assign(chars, 0, i);
            mTruncated += mTruncationCodePoints;
            return mTruncated;
        }
    }
    // Not even one character fits beside the truncation text, so that text is returned alone, even
    // if it is itself wider than the limit.
    mTruncated = mTruncationCodePoints;
    return mTruncated;
}

void BitmapFontTextRenderer::render(scene::core::RenderSupport& support, double parentAlpha) {
    double offsetX = 0, offsetY = 0;
    if (_snapToPixels) {
        auto& matrix = shared().HELPER_MATRIX;
        getTransformationMatrix(stage(), matrix);
        // The distance to the nearest whole pixel: 10.3 gives about -0.3 and 10.6 about 0.4.
        offsetX = std::floor(matrix.tx + 0.5) - matrix.tx;
        offsetY = std::floor(matrix.ty + 0.5) - matrix.ty;
    }
    // The batch does not exist until initialize has run.
    if (_characterBatch) {
        // Computed afresh from the stored layout position, so offsets do not pile up from frame to
        // frame and vanish when snapping is turned off. It must precede the base class call, which
        // draws the batch as a child.
        _characterBatch->setX(_batchX + offsetX);
        _characterBatch->setY(offsetY);
    }
    UIControl::render(support, parentAlpha);
}

} // namespace ui::controls::text
