#include "platform/display/ImageCodec.h"

#include "platform/display/BitmapData.h"
#include "platform/utils/ByteArray.h"

#include <climits>
#include <fstream>

// The one place in the program that compiles the image codecs. Only the formats
// the program loads are built in, which keeps the surface for hostile files small.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform::display {

namespace {

std::vector<uint8_t> encode(const uint8_t* pixels, int width, int height, int channels, int stride) {
    std::vector<uint8_t> out;
    if (!pixels || width <= 0 || height <= 0) return out;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &out, width, height, channels, pixels, stride)) out.clear();
    return out;
}

} // namespace

BitmapDataPtr ImageCodec::decode(const utils::ByteArray& bytes) {
    return decode(bytes.data().data(), bytes.data().size());
}

BitmapDataPtr ImageCodec::decode(const uint8_t* bytes, size_t length) {
    if (!bytes || length == 0 || length > size_t(INT_MAX)) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The header alone first: refuse sizes a bitmap cannot have before decoding.
    if (!stbi_info_from_memory(bytes, int(length), &w, &h, &channels)) return nullptr;
    if (w <= 0 || h <= 0 || w > BitmapData::MAX_SIDE || h > BitmapData::MAX_SIDE ||
        int64_t(w) * h > BitmapData::MAX_PIXELS)
        return nullptr;
    bool isGif = length >= 3 && bytes[0] == 'G' && bytes[1] == 'I' && bytes[2] == 'F';
    unsigned char* rgba = stbi_load_from_memory(bytes, int(length), &w, &h, &channels, 4);
    if (!rgba) return nullptr;
    bool transparent = isGif || channels == 2 || channels == 4;
    auto bitmap = BitmapData::make(w, h, transparent, 0);
    uint32_t* out = bitmap->data();
    for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
        const unsigned char* p = rgba + i * 4;
        uint32_t a = transparent ? p[3] : 0xFF;
        out[i] = (a << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    stbi_image_free(rgba);
    return bitmap;
}

std::vector<uint8_t> ImageCodec::encodePngRgba(const uint8_t* rgba, int width, int height, int stride) {
    return encode(rgba, width, height, 4, stride);
}

std::shared_ptr<utils::ByteArray> ImageCodec::encodePng(const BitmapData& bitmap) {
    // An opaque bitmap is written without an alpha channel, so it reads back opaque.
    int w = bitmap.width(), h = bitmap.height(), channels = bitmap.transparent() ? 4 : 3;
    std::vector<uint8_t> pixels(size_t(w) * h * channels);
    const uint32_t* px = bitmap.data();
    for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
        uint8_t* out = pixels.data() + i * channels;
        out[0] = uint8_t(px[i] >> 16);
        out[1] = uint8_t(px[i] >> 8);
        out[2] = uint8_t(px[i]);
        if (channels == 4) out[3] = uint8_t(px[i] >> 24);
    }
    return std::make_shared<utils::ByteArray>(encode(pixels.data(), w, h, channels, w * channels));
}

bool ImageCodec::writePng(const BitmapData& bitmap, const std::string& path) {
    auto png = encodePng(bitmap);
    if (png->length() == 0) return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png->data().data()), png->length());
    return bool(file);
}

} // namespace platform::display
