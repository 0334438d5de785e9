/*
 * Converts between PNG bytes and RgbaImage through the platform's image codec. Decoding reorders
 * each pixel from a packed word into four bytes; encoding passes the bytes on as they are.
 */
#include "tools/support/PngFile.h"

#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "tools/support/FileBytes.h"

namespace tools::support {

std::optional<RgbaImage> PngFile::decode(std::span<const uint8_t> bytes) {
    const auto bitmap = platform::display::ImageCodec::decode(bytes.data(), bytes.size());
    if (!bitmap) return std::nullopt;
    // The bitmap holds straight 0xAARRGGBB words.
    RgbaImage image(bitmap->width(), bitmap->height());
    const uint32_t* argb = bitmap->data();
    for (size_t i = 0, n = static_cast<size_t>(image.width()) * image.height(); i < n; ++i) {
        // Shifts pick the channels by value, whatever the machine's byte order: 0x80FF4020 becomes
        // the bytes FF, 40, 20, 80.
        uint8_t* p = image.bytes().data() + i * 4;
        p[0] = static_cast<uint8_t>(argb[i] >> 16);
        p[1] = static_cast<uint8_t>(argb[i] >> 8);
        p[2] = static_cast<uint8_t>(argb[i]);
        p[3] = static_cast<uint8_t>(argb[i] >> 24);
    }
    return image;
}

// An unreadable file and undecodable data both give an empty result, so the caller cannot tell
// them apart.
std::optional<RgbaImage> PngFile::read(const std::string& path) {
    auto bytes = FileBytes::read(path);
    if (!bytes) return std::nullopt;
    return decode(*bytes);
}

std::vector<uint8_t> PngFile::encode(const RgbaImage& image) {
    // The last argument is the row stride: rows follow each other without gaps, four bytes per
    // pixel.
    return platform::display::ImageCodec::encodePngRgba(image.bytes().data(), image.width(), image.height(),
                                                        image.width() * 4);
}

} // namespace tools::support
