#pragma once

#include "platform/lang/XML.h"
#include "scene/display/Forward.h"
#include "scene/text/Forward.h"
#include "scene/textures/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scene::display {
class Image;
}

namespace scene::text {

// A font of glyph images on one texture, read from bitmap-font XML, that lays
// strings out in a box (word wrap, shrinking until the text fits, kerning,
// alignment) and turns the layout into images in a sprite or quads in a batch.
// Metrics are in points of the font's native size: the XML's pixels divided by
// the texture's scale. Made without texture and XML, it is the built-in mini
// font. The font owns its texture and disposes it with itself.
class BitmapFont {
  public:
    // A font size meaning the font's own size; other negative sizes are multiples of it.
    static constexpr double NATIVE_SIZE = -1;
    static constexpr std::string_view MINI = "mini";
    static constexpr int32_t CHAR_SPACE = 32;
    static constexpr int32_t CHAR_TAB = 9;
    static constexpr int32_t CHAR_NEWLINE = 10;
    static constexpr int32_t CHAR_CARRIAGE_RETURN = 13;
    // The most glyphs fillQuadBatch appends in one call.
    static constexpr size_t MAX_GLYPHS = 8192;

    // One laid-out glyph, in the coordinates of the box; valid until the next
    // layout on the same font.
    struct CharLocation {
        explicit CharLocation(const BitmapChar* glyph) : bitmapChar(glyph) {}
        const BitmapChar* bitmapChar;
        double scale = 1.0;
        double x = 0.0;
        double y = 0.0;
    };

    // Both null: the mini font. With XML but no texture: ArgumentError
    // "Texture cannot be null".
    explicit BitmapFont(textures::TexturePtr texture = nullptr,
                        const platform::lang::XMLPtr& fontXml = nullptr);
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Disposes the font texture; the glyphs share it.
    void dispose();

    // Null when the font has no glyph for the code.
    BitmapChar* getChar(int32_t charID) const;
    void addChar(int32_t charID, BitmapCharPtr bitmapChar);
    size_t numChars() const { return mChars.size(); }

    // One image per visible glyph, tinted with `color`, in a new sprite.
    std::shared_ptr<display::Sprite> createSprite(double width, double height, std::string_view text,
                                                  double fontSize = NATIVE_SIZE, uint32_t color = 0xFFFFFF,
                                                  std::string_view hAlign = "center",
                                                  std::string_view vAlign = "center", bool autoScale = true,
                                                  bool kerning = true);
    // Appends one quad per visible glyph; the batch is not emptied first.
    // ArgumentError "Bitmap Font text is limited to 8192 characters." (nothing
    // appended) when there are more.
    void fillQuadBatch(display::QuadBatch& quadBatch, double width, double height, std::string_view text,
                       double fontSize = NATIVE_SIZE, uint32_t color = 0xFFFFFF,
                       std::string_view hAlign = "center", std::string_view vAlign = "center",
                       bool autoScale = true, bool kerning = true);

    // The visible glyphs of `text` laid out in a box of width x height points,
    // line by line, left to right. The records are reused by the next layout.
    // Each character that the font lacks is traced as "[SceneDriver] Missing
    // character: " and its code, and takes no room.
    const std::vector<CharLocation*>& arrangeChars(double width, double height, std::string_view text,
                                                   double fontSize = NATIVE_SIZE,
                                                   std::string_view hAlign = "center",
                                                   std::string_view vAlign = "center", bool autoScale = true,
                                                   bool kerning = true);

    const std::string& name() const { return mName; }
    double size() const { return mSize; }
    double lineHeight() const { return mLineHeight; }
    void setLineHeight(double value) { mLineHeight = value; }
    const std::string& smoothing() const;
    // ArgumentError "Invalid smoothing mode: " plus the value.
    void setSmoothing(std::string_view value);
    double baseline() const { return mBaseline; }
    void setBaseline(double value) { mBaseline = value; }
    double offsetX() const { return mOffsetX; }
    void setOffsetX(double value) { mOffsetX = value; }
    double offsetY() const { return mOffsetY; }
    void setOffsetY(double value) { mOffsetY = value; }
    const textures::TexturePtr& texture() const { return mTexture; }
    // Records waiting for the next layout.
    size_t poolSize() const { return mCharLocationPool.size(); }

  private:
    using Line = std::vector<std::unique_ptr<CharLocation>>;

    void parseFontXml(const platform::lang::XML& fontXml);
    std::unique_ptr<CharLocation> takeLocation(const BitmapChar* glyph);
    // One pass at one scale: whether it laid out the whole text. Leaves the
    // lines it completed in mLines and the top of its last line in `currentY`.
    bool layoutPass(double containerWidth, double containerHeight, bool autoScale, bool kerning,
                    double& currentY);

    textures::TexturePtr mTexture;
    std::unordered_map<int32_t, BitmapCharPtr> mChars;
    std::string mName = "unknown";
    double mSize = 14;
    double mLineHeight = 14;
    double mBaseline = 14;
    double mOffsetX = 0;
    double mOffsetY = 0;
    std::shared_ptr<display::Image> mHelperImage;
    std::vector<std::unique_ptr<CharLocation>> mCharLocationPool;
    // Scratch of the layout, kept between calls.
    std::u16string mText;
    std::vector<Line> mLines;
    std::vector<CharLocation*> mResult;
};

} // namespace scene::text
