#pragma once

#include "platform/display/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::utils {
class ByteArray;
}

namespace platform::display {

// Decoding of PNG, JPEG and GIF files into bitmaps, and PNG encoding of bitmaps
// (screenshots, test pictures). Files are outside input (saved experiments,
// avatars from the account server): a damaged, truncated or hostile file is a
// decode error, never a picture and never a crash, and pictures larger than a
// BitmapData may be are refused before their pixels are allocated.
class ImageCodec {
  public:
    // The picture in `bytes` (the whole array, whatever its position); a GIF
    // gives its first frame. A picture with an alpha channel (or a GIF) becomes
    // a transparent bitmap, others an opaque one. Null when it cannot be read;
    // `error`, when given, then says why.
    static BitmapDataPtr decode(const utils::ByteArray& bytes, std::string* error = nullptr);
    static BitmapDataPtr decode(const uint8_t* bytes, size_t length, std::string* error = nullptr);

    // A PNG file of the bitmap, with its alpha.
    static std::shared_ptr<utils::ByteArray> encodePng(const BitmapData& bitmap);
    static bool writePng(const BitmapData& bitmap, const std::string& path);
    // A PNG file of raw pixels: 4 bytes R, G, B, A a pixel, rows from the top,
    // `stride` bytes apart. Empty when there is nothing to encode.
    static std::vector<uint8_t> encodePngRgba(const uint8_t* rgba, int width, int height, int stride);
};

} // namespace platform::display
