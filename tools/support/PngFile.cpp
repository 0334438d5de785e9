#include "tools/support/PngFile.h"

#include "tools/support/FileBytes.h"

#include <climits>
#include <cstring>

// Private to this file, so the program's other users of the same single-header
// library cannot clash with it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace tools::support {

std::optional<RgbaImage> PngFile::decode(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    unsigned char* rgba = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!rgba) return std::nullopt;
    RgbaImage image(w, h);
    std::memcpy(image.bytes().data(), rgba, image.bytes().size());
    stbi_image_free(rgba);
    return image;
}

std::optional<RgbaImage> PngFile::read(const std::string& path) {
    auto bytes = FileBytes::read(path);
    if (!bytes) return std::nullopt;
    return decode(*bytes);
}

std::vector<uint8_t> PngFile::encode(const RgbaImage& image) {
    std::vector<uint8_t> out;
    if (image.empty()) return out;
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &out, image.width(), image.height(), 4, image.bytes().data(),
                                image.width() * 4))
        out.clear();
    return out;
}

} // namespace tools::support
