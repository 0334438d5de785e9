/*
 * Unpacks the mini font's compiled-in sheet into a texture and parses its XML, which happens once,
 * on the first call.
 */
#include "scene/text/MiniBitmapFont.h"

#include "platform/display/BitmapData.h"
#include "platform/utils/ByteArray.h"
#include "scene/textures/Texture.h"

namespace scene::text {

textures::TexturePtr MiniBitmapFont::texture() {
    auto bitmapData = std::make_shared<platform::display::BitmapData>(BITMAP_WIDTH, BITMAP_HEIGHT);
    platform::utils::ByteArray bytes;
    // Rebuilds the zlib stream from its words; uncompress then turns it into the pixels that
    // setPixels reads.
    for (uint32_t word : BITMAP_DATA)
        bytes.writeUnsignedInt(word);
    bytes.uncompress("zlib");
    bitmapData->setPixels({0, 0, double(BITMAP_WIDTH), double(BITMAP_HEIGHT)}, bytes);
    return textures::Texture::fromBitmapData(bitmapData, false, false, 1, "bgra", false);
}

const platform::lang::XMLPtr& MiniBitmapFont::xml() {
    static const platform::lang::XMLPtr sXml = platform::lang::XML::parse(XML_DATA);
    return sXml;
}

} // namespace scene::text
