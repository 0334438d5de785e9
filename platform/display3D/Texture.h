#pragma once

#include "platform/display3D/TextureBase.h"

namespace platform::utils {
class ByteArray;
}

namespace platform::display3d {

// A texture that may have mip levels; level k is max(1, width >> k) by
// max(1, height >> k) pixels.
class Texture : public TextureBase {
  public:
    using TextureBase::TextureBase;

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Takes the level's size from the top-left corner of `source`, which must be
    // at least that large.
    void uploadFromBitmapData(const display::BitmapData& source, int miplevel = 0);
    // ATF data from `byteArrayOffset` (header and levels; see AtfReader). With
    // `async` the texture sends "textureReady" once the data is on the GPU.
    void uploadCompressedTextureFromByteArray(const utils::ByteArray& data, uint32_t byteArrayOffset,
                                              bool async = false);
};

} // namespace platform::display3d
