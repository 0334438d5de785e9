/*
 * Fills the mip levels of a GPU texture, either from a bitmap or from ATF data. Both paths check
 * that the context is usable and that level, format and size fit before they hand pixels to the
 * backend. Bitmaps go through uploadPixels, which premultiplies them, while ATF levels are passed
 * on as they were read.
 */
#include "platform/display3D/Texture.h"

#include "platform/FrameChanges.h"
#include "platform/display3D/AtfReader.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/GpuNames.h"
#include "platform/display3D/Stage3DHost.h"
#include "platform/events/Event.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Verify.h"
#include "platform/utils/ByteArray.h"

namespace platform::display3d {

lang::ClassInfo& Texture::staticClassInfo() {
    static lang::ClassInfo info("platform.display3D.textures::Texture", &TextureBase::staticClassInfo());
    return info;
}

void Texture::uploadFromBitmapData(const display::BitmapData& source, int miplevel) {
    // Called for its checks alone: a disposed texture or a lost context is reported before any
    // format or level error.
    context();
    if (isCompressed())
        throw lang::Error("Texture.uploadFromBitmapData: the texture is \"" +
                          std::string(GpuNames::name(format())) + "\"; compressed textures take ATF data");
    // Counts levels until both sides have shifted down to zero. An 8 x 2 texture has four (8 x 2,
    // 4 x 1, 2 x 1, 1 x 1), so miplevel may be 0 to 3.
    int levels = 1;
    while ((width() >> levels) > 0 || (height() >> levels) > 0)
        ++levels;
    if (miplevel < 0 || miplevel >= levels)
        throw lang::RangeError("Texture.uploadFromBitmapData: mip level " + std::to_string(miplevel) +
                               " is outside 0 to " + std::to_string(levels - 1));
    // The shorter side reaches zero first and is held at 1: level 2 of 8 x 2 is 2 x 1.
    uploadPixels(source, miplevel, std::max(1, width() >> miplevel), std::max(1, height() >> miplevel));
}

void Texture::uploadCompressedTextureFromByteArray(const utils::ByteArray& data, uint32_t byteArrayOffset,
                                                   bool async) {
    Context3D& c = context();
    // An offset equal to the length passes and gives the reader an empty span.
    if (byteArrayOffset > data.length())
        throw lang::RangeError("Texture.uploadCompressedTextureFromByteArray: offset " +
                               std::to_string(byteArrayOffset) + " is outside the byte array");
    const AtfReader::Image image =
        AtfReader::read(std::span<const uint8_t>(data.data()).subspan(byteArrayOffset));
    const bool compressedData = image.format != TextureFormat::Bgra;
    // Compressed data must match the texture's format exactly; BGRA data only needs a texture that
    // is not compressed.
    if (compressedData ? image.format != format() : isCompressed())
        throw lang::Error(std::string("Texture.uploadCompressedTextureFromByteArray: the data is \"") +
                          GpuNames::name(image.format) + "\", the texture \"" + GpuNames::name(format()) +
                          "\"");
    if (image.width != width() || image.height != height())
        throw lang::Error("Texture.uploadCompressedTextureFromByteArray: the data is " +
                          std::to_string(image.width) + " x " + std::to_string(image.height) +
                          ", the texture " + std::to_string(width()) + " x " + std::to_string(height()));
    for (size_t k = 0; k < image.levels.size(); ++k) {
        const AtfReader::Level& level = image.levels[k];
        if (compressedData) {
            c.backend().uploadCompressedTexture(id(), static_cast<int>(k), level.width, level.height,
                                                level.bytes);
            continue;
        }
        // The file's pixels are BGRA already, as the GPU takes them.
        VERIFY(level.bytes.size() >= static_cast<size_t>(level.width) * level.height * 4);
        // The backend gets a bare pointer, so the byte count has to be checked before this call.
        c.backend().uploadTexture(id(), static_cast<int>(k), level.width, level.height, level.bytes.data());
    }
    FrameChanges::mark();
    if (async && c.host()) {
        // The data is on the GPU already; the event comes on a later turn of the loop.
        std::weak_ptr<lang::NativeObject> weak = weak_from_this();
        // The task holds the texture weakly: one destroyed before the task runs sends no event.
        c.host()->post([weak] {
            if (auto self = std::static_pointer_cast<Texture>(weak.lock()))
                self->dispatchEvent(std::make_shared<events::Event>(events::Event::TEXTURE_READY));
        });
    }
}

} // namespace platform::display3d
