/*
 * Turns bitmap-font XML into glyphs cut from one texture, and strings into positioned glyphs.
 * createSprite and fillQuadBatch both go through arrangeChars, which repeats layoutPass at falling
 * sizes while the text does not fit and auto-scaling allows, then aligns the lines and scales them
 * to the box. The scratch vectors and the record pool belong to the font, so a result must be used
 * up before the next layout on the same font.
 */
#include "scene/text/BitmapFont.h"

#include "platform/Trace.h"
#include "platform/lang/Error.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Utf16.h"
#include "platform/lang/Value.h"
#include "platform/lang/XMLList.h"
#include "scene/display/Image.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Sprite.h"
#include "scene/text/BitmapChar.h"
#include "scene/text/MiniBitmapFont.h"
#include "scene/textures/SubTexture.h"
#include "scene/textures/Texture.h"
#include "scene/textures/TextureSmoothing.h"
#include "scene/utils/HAlign.h"
#include "scene/utils/VAlign.h"

#include <cmath>

namespace scene::text {

using platform::lang::NumberFormat;
using platform::lang::XML;

namespace {

double readNumber(const XML& element, std::string_view name) {
    return NumberFormat::parseFloat(element.attributeValue(name));
}

int32_t readInt(const XML& element, std::string_view name) {
    return platform::lang::Value(NumberFormat::parseInt(element.attributeValue(name), 10)).toInt32();
}

// The first element of that name below `parent`, or null.
platform::lang::XMLPtr firstElement(const XML& parent, std::string_view name) {
    auto list = parent.elements(name);
    return list->length() ? list->at(0) : nullptr;
}

} // namespace

BitmapFont::BitmapFont(textures::TexturePtr texture, const platform::lang::XMLPtr& fontXml) {
    platform::lang::XMLPtr xml = fontXml;
    // A texture without XML gives a font with no glyphs and the default metrics of 14, to be
    // filled through addChar.
    if (!texture && !xml) {
        texture = MiniBitmapFont::texture();
        xml = MiniBitmapFont::xml();
    }
    mTexture = std::move(texture);
    // Must exist before the XML is parsed, because the XML may set the smoothing, which this image
    // holds for the font.
    mHelperImage = std::make_shared<display::Image>(mTexture);
    if (xml) parseFontXml(*xml);
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::dispose() {
    if (mTexture) mTexture->dispose();
}

void BitmapFont::parseFontXml(const XML& fontXml) {
    const double scale = mTexture->scale();
    const platform::geom::Rectangle* frame = mTexture->frame();
    const double frameX = frame ? frame->x : 0, frameY = frame ? frame->y : 0;

    auto info = firstElement(fontXml, "info");
    auto common = firstElement(fontXml, "common");
    auto number = [](const platform::lang::XMLPtr& element, std::string_view name) {
        return element ? readNumber(*element, name) : std::nan("");
    };
    mName = info ? info->attributeValue("face") : "";
    mSize = number(info, "size") / scale;
    mLineHeight = number(common, "lineHeight") / scale;
    mBaseline = number(common, "base") / scale;
    if (info && info->attributeValue("smooth") == "0") setSmoothing(textures::TextureSmoothing::NONE);

    // A size of 0 becomes 16 and one of -24 becomes 24. It must not stay 0, because arrangeChars
    // divides by it.
    if (mSize <= 0) {
        platform::trace("[SceneDriver] Warning: invalid font size in '" + mName + "' font.");
        mSize = mSize == 0.0 ? 16.0 : std::abs(mSize);
    }

    if (auto chars = firstElement(fontXml, "chars")) {
        auto list = chars->elements("char");
        for (int i = 0; i < list->length(); ++i) {
            const XML& element = *list->at(i);
            const int32_t id = readInt(element, "id");
            // With a texture scale of 2, a glyph at pixel 64 and 20 pixels wide gets x = 32 plus
            // the frame's x, and a width of 10.
            const platform::geom::Rectangle region(
                readNumber(element, "x") / scale + frameX, readNumber(element, "y") / scale + frameY,
                readNumber(element, "width") / scale, readNumber(element, "height") / scale);
            auto glyphTexture = textures::Texture::fromTexture(mTexture, region);
            addChar(id, std::make_shared<BitmapChar>(
                            id, std::move(glyphTexture), readNumber(element, "xoffset") / scale,
                            readNumber(element, "yoffset") / scale, readNumber(element, "xadvance") / scale));
        }
    }
    // Read after the glyphs, because a pair is stored on its second glyph; a pair whose second
    // glyph is absent is dropped.
    if (auto kernings = firstElement(fontXml, "kernings")) {
        auto list = kernings->elements("kerning");
        for (int i = 0; i < list->length(); ++i) {
            const XML& element = *list->at(i);
            if (BitmapChar* second = getChar(readInt(element, "second")))
                second->addKerning(readInt(element, "first"), readNumber(element, "amount") / scale);
        }
    }
}

BitmapChar* BitmapFont::getChar(int32_t charID) const {
    auto found = mChars.find(charID);
    return found == mChars.end() ? nullptr : found->second.get();
}

void BitmapFont::addChar(int32_t charID, BitmapCharPtr bitmapChar) {
    mChars[charID] = std::move(bitmapChar);
}

const std::string& BitmapFont::smoothing() const {
    return mHelperImage->smoothing();
}

void BitmapFont::setSmoothing(std::string_view value) {
    mHelperImage->setSmoothing(value);
}

std::shared_ptr<display::Sprite> BitmapFont::createSprite(double width, double height, std::string_view text,
                                                          double fontSize, uint32_t color,
                                                          std::string_view hAlign, std::string_view vAlign,
                                                          bool autoScale, bool kerning) {
    const auto& locations = arrangeChars(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning);
    auto sprite = std::make_shared<display::Sprite>();
    for (const CharLocation* location : locations) {
        auto image = location->bitmapChar->createImage();
        image->setX(location->x);
        image->setY(location->y);
        image->setScaleX(location->scale);
        image->setScaleY(location->scale);
        image->setColor(color);
        sprite->addChild(image);
    }
    return sprite;
}

void BitmapFont::fillQuadBatch(display::QuadBatch& quadBatch, double width, double height,
                               std::string_view text, double fontSize, uint32_t color,
                               std::string_view hAlign, std::string_view vAlign, bool autoScale,
                               bool kerning) {
    const auto& locations = arrangeChars(width, height, text, fontSize, hAlign, vAlign, autoScale, kerning);
    mHelperImage->setColor(color);
    // Counts visible glyphs, so spaces without an area do not use up the limit. The check stands
    // before the first addImage so that a failure leaves the batch as it was.
    if (locations.size() > MAX_GLYPHS)
        throw platform::lang::ArgumentError("Bitmap Font text is limited to 8192 characters.");
    for (const CharLocation* location : locations) {
        // The one helper image takes on each glyph in turn. readjustSize must follow setTexture,
        // or the quad would keep the previous glyph's size.
        mHelperImage->setTexture(location->bitmapChar->texture());
        mHelperImage->readjustSize();
        mHelperImage->setX(location->x);
        mHelperImage->setY(location->y);
        mHelperImage->setScaleX(location->scale);
        mHelperImage->setScaleY(location->scale);
        quadBatch.addImage(*mHelperImage, 1.0);
    }
}

// Takes a pooled record if there is one. The position of a reused record is NaN until layoutPass
// sets it.
std::unique_ptr<BitmapFont::CharLocation> BitmapFont::takeLocation(const BitmapChar* glyph) {
    if (mCharLocationPool.empty()) return std::make_unique<CharLocation>(glyph);
    auto location = std::move(mCharLocationPool.back());
    mCharLocationPool.pop_back();
    location->bitmapChar = glyph;
    location->scale = 1.0;
    location->x = location->y = std::nan("");
    return location;
}

// Walks the text once, moving a pen (currentX, currentY) and gathering glyphs into the current
// line. False means that the text did not fit in width or height; arrangeChars still shows the
// finished lines if it makes no further try.
bool BitmapFont::layoutPass(double containerWidth, double containerHeight, bool autoScale, bool kerning,
                            double& currentY) {
    const int numChars = int(mText.size());
    double currentX = 0;
    currentY = 0;
    int lastWhiteSpace = -1;
    // The white space's place in the line: a character the font lacks has a
    // place in the text but none in the line, so the two counts differ.
    size_t lastWhiteSpaceGlyph = 0;
    int32_t lastCharID = -1;
    Line currentLine;

    for (int i = 0; i < numChars; ++i) {
        bool lineFull = false;
        const int32_t charID = mText[size_t(i)];

        if (charID == CHAR_NEWLINE || charID == CHAR_CARRIAGE_RETURN) {
            lineFull = true;
        } else if (const BitmapChar* glyph = getChar(charID); !glyph) {
            platform::trace("[SceneDriver] Missing character: " + std::to_string(charID));
        } else {
            if (charID == CHAR_SPACE || charID == CHAR_TAB) {
                lastWhiteSpace = i;
                lastWhiteSpaceGlyph = currentLine.size();
            }
            // At the start of a line lastCharID is -1, so a glyph there is not kerned against the
            // line before.
            if (kerning) currentX += glyph->getKerning(lastCharID);

            auto location = takeLocation(glyph);
            location->x = currentX + glyph->xOffset();
            location->y = currentY + glyph->yOffset();
            // The right edge of the image decides, not the advance, so the space after a line's
            // last glyph may hang over the box.
            const bool sticksOut = location->x + glyph->width() > containerWidth;
            currentLine.push_back(std::move(location));

            if (sticksOut) {
                // One word that does not fit: shrink instead of breaking it.
                if (autoScale && lastWhiteSpace == -1) return false;
                // Move the word after the last white space (or the one glyph)
                // to the next line.
                const int charsToRemove = lastWhiteSpace == -1 ? 1 : i - lastWhiteSpace;
                // In "ab cd", say the d at i = 4 sticks out and the space was at 2. Two characters
                // and 5 - 1 - 2 = 2 glyphs are taken back, i returns to 2, and the loop's ++i
                // starts the next line at c.
                const size_t glyphsToRemove =
                    lastWhiteSpace == -1 ? 1 : currentLine.size() - 1 - lastWhiteSpaceGlyph;
                currentLine.resize(currentLine.size() - glyphsToRemove);
                // A single glyph is wider than the box. It would stick out again on the next line,
                // so the pass ends here instead of looping.
                if (currentLine.empty()) return false;
                i -= charsToRemove;
                lineFull = true;
            }
            currentX += glyph->xAdvance();
            lastCharID = charID;
        }

        // NOTE: a character the font lacks still ends the text when it is the
        // last one, so the last line is never lost.
        if (i == numChars - 1) {
            // Returning before the line-break branch means that a newline at the very end of the
            // text adds no empty line.
            mLines.push_back(std::move(currentLine));
            return true;
        }
        if (lineFull) {
            mLines.push_back(std::move(currentLine));
            // Broken at a white space, which is now the line's last glyph.
            if (lastWhiteSpace == i && !mLines.back().empty()) mLines.back().pop_back();
            // The next line's bottom edge must lie within the box. With a line height of 10 and a
            // box height of 25, a line at 10 is allowed (0 + 20) but one at 20 is not (10 + 20).
            if (currentY + 2 * mLineHeight > containerHeight) return false;
            currentLine = Line();
            currentX = 0;
            currentY += mLineHeight;
            lastWhiteSpace = -1;
            lastCharID = -1;
        }
    }
    return true;
}

const std::vector<BitmapFont::CharLocation*>&
BitmapFont::arrangeChars(double width, double height, std::string_view text, double fontSize,
                         std::string_view hAlign, std::string_view vAlign, bool autoScale, bool kerning) {
    mResult.clear();
    mLines.clear();
    if (text.empty()) return mResult;
    // Glyphs are looked up by UTF-16 code unit, so a character stored as a surrogate pair is
    // looked up as two codes.
    mText = platform::lang::Utf16::toUtf16(text);
    if (fontSize < 0) fontSize *= -mSize;

    double scale = 1, containerWidth = 0, containerHeight = 0, currentY = 0;
    for (;;) {
        mLines.clear();
        // The pass works in native units, so the box is scaled instead of the glyphs: size 8 for a
        // font of size 16 gives a scale of 0.5, and a box 100 wide becomes 200.
        scale = fontSize / mSize;
        containerWidth = width / scale;
        containerHeight = height / scale;
        currentY = 0;
        bool finished = false;
        // When not even one line fits in height, no pass runs and nothing is laid out at this
        // size.
        if (mLineHeight <= containerHeight)
            finished = layoutPass(containerWidth, containerHeight, autoScale, kerning, currentY);
        // NOTE: a size so large (or infinite) that taking 1 off leaves it
        // unchanged would shrink for ever; it keeps its last pass instead.
        if (autoScale && !finished && fontSize > 3 && fontSize - 1 < fontSize)
            fontSize -= 1;
        else
            break;
    }

    const double bottom = currentY + mLineHeight;
    double yOffset = 0;
    if (vAlign == utils::VAlign::BOTTOM)
        yOffset = std::trunc(containerHeight - bottom);
    else if (vAlign == utils::VAlign::CENTER)
        yOffset = std::trunc((containerHeight - bottom) / 2);

    for (Line& line : mLines) {
        if (line.empty()) continue;
        const CharLocation& last = *line.back();
        // Where the pen stands after the last glyph: x = 42 with an xOffset of 2 and an xAdvance
        // of 10 gives 50. Centred in a width of 80, the line moves by trunc(30 / 2) = 15.
        const double right = last.x - last.bitmapChar->xOffset() + last.bitmapChar->xAdvance();
        double xOffset = 0;
        if (hAlign == utils::HAlign::RIGHT)
            xOffset = std::trunc(containerWidth - right);
        else if (hAlign == utils::HAlign::CENTER)
            xOffset = std::trunc((containerWidth - right) / 2);

        for (auto& location : line) {
            location->x = scale * (location->x + xOffset + mOffsetX);
            location->y = scale * (location->y + yOffset + mOffsetY);
            location->scale = scale;
            // Glyphs without an area, such as an empty space, took part in the layout but are left
            // out of the result.
            if (location->bitmapChar->width() > 0 && location->bitmapChar->height() > 0)
                mResult.push_back(location.get());
            // Moving the pointer into the pool does not move the record, so the raw pointer in
            // mResult stays good until takeLocation hands the record out again.
            mCharLocationPool.push_back(std::move(location));
        }
    }
    mLines.clear();
    return mResult;
}

} // namespace scene::text
