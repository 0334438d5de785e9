#pragma once

#include "scene/display/Forward.h"
#include "scene/textures/Forward.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace scene::display {
class Image;
}

namespace scene::text {

// One glyph of a bitmap font: its image (a region of the font texture), where
// the image sits relative to the pen and the line top, how far the pen moves
// after it, and the extra advance before it after particular characters.
// Lengths are in points of the font's native size.
class BitmapChar {
  public:
    BitmapChar(int32_t id, textures::TexturePtr texture, double xOffset, double yOffset, double xAdvance);

    // A second amount for the same preceding character replaces the first.
    void addKerning(int32_t charID, double amount);
    // 0 when there is no amount for `charID`.
    double getKerning(int32_t charID) const;
    std::shared_ptr<display::Image> createImage() const;

    int32_t charID() const { return mCharID; }
    double xOffset() const { return mXOffset; }
    double yOffset() const { return mYOffset; }
    double xAdvance() const { return mXAdvance; }
    const textures::TexturePtr& texture() const { return mTexture; }
    double width() const;
    double height() const;

  private:
    int32_t mCharID;
    textures::TexturePtr mTexture;
    double mXOffset;
    double mYOffset;
    double mXAdvance;
    // Made on the first kerning pair: most glyphs have none.
    std::unique_ptr<std::unordered_map<int32_t, double>> mKernings;
};

} // namespace scene::text
