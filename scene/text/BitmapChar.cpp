/*
 * Supplies the glyphs that BitmapFont cuts from its texture and lays out; a glyph's width and
 * height are read from its texture, not stored.
 */
#include "scene/text/BitmapChar.h"

#include "scene/display/Image.h"
#include "scene/textures/Texture.h"

namespace scene::text {

BitmapChar::BitmapChar(int32_t id, textures::TexturePtr texture, double xOffset, double yOffset,
                       double xAdvance)
    : mCharID(id), mTexture(std::move(texture)), mXOffset(xOffset), mYOffset(yOffset), mXAdvance(xAdvance) {}

void BitmapChar::addKerning(int32_t charID, double amount) {
    // Made before the first write; until then getKerning takes the null map to mean that the glyph
    // has no pairs.
    if (!mKernings) mKernings = std::make_unique<std::unordered_map<int32_t, double>>();
    (*mKernings)[charID] = amount;
}

double BitmapChar::getKerning(int32_t charID) const {
    if (!mKernings) return 0;
    auto found = mKernings->find(charID);
    return found == mKernings->end() ? 0 : found->second;
}

std::shared_ptr<display::Image> BitmapChar::createImage() const {
    return std::make_shared<display::Image>(mTexture);
}

double BitmapChar::width() const {
    return mTexture->width();
}

double BitmapChar::height() const {
    return mTexture->height();
}

} // namespace scene::text
