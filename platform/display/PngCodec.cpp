#include "platform/display/PngCodec.h"

#include "platform/display/BitmapData.h"

#include <png.h>

#include <bit>
#include <cstring>

namespace platform::display {

namespace {

// Frees libpng's read or write state on every path out.
struct ImageGuard {
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

} // namespace

BitmapDataPtr PngCodec::decode(const uint8_t* bytes, size_t length, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ImageGuard guard{image};
    if (!png_image_begin_read_from_memory(&image, bytes, length)) {
        error = std::string("damaged PNG: ") + image.message;
        return nullptr;
    }
    // The header alone first: refuse sizes a bitmap cannot have before decoding.
    if (!BitmapData::fits(image.width, image.height)) {
        error = "PNG of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " pixels is larger than a bitmap may be";
        return nullptr;
    }
    // A palette with transparent entries counts as an alpha channel, as it shows one.
    const bool transparent = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_BGRA;
    auto bitmap = BitmapData::make(int(image.width), int(image.height), transparent, 0);
    // B, G, R, A bytes are the bitmap's ARGB words on this little-endian machine.
    static_assert(std::endian::native == std::endian::little);
    if (!png_image_finish_read(&image, nullptr, bitmap->data(), 0, nullptr)) {
        error = std::string("damaged PNG: ") + image.message;
        return nullptr;
    }
    if (!transparent) {
        uint32_t* px = bitmap->data();
        for (size_t i = 0, n = size_t(image.width) * image.height; i < n; ++i)
            px[i] |= 0xFF000000u;
    }
    return bitmap;
}

std::vector<uint8_t> PngCodec::encode(const uint8_t* pixels, int width, int height, int channels,
                                      int stride) {
    std::vector<uint8_t> out;
    if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4) || stride < width * channels)
        return out;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    ImageGuard guard{image};
    // libpng counts the stride in components, which for 8-bit samples are bytes.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride, nullptr)) return out;
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, stride, nullptr)) {
        out.clear();
        return out;
    }
    out.resize(size);
    return out;
}

} // namespace platform::display
