/*
 * Builds ATF texture data from an RGBA picture or from finished levels. encode checks the input,
 * converts the picture with levelBytes, repeats this on ever smaller copies made by halve when
 * mipmaps are wanted, and hands the levels to assemble, which writes the header and the
 * length-prefixed bodies. Each smaller level is computed from the RGBA pixels of the one above,
 * not from its compressed form, so compression losses do not add up.
 */
#include "platform/display3D/AtfWriter.h"

#include "platform/display3D/DxtEncoder.h"
#include "platform/lang/Error.h"

#include <algorithm>
#include <bit>
#include <string>

namespace platform::display3d {

namespace {

// Each format has two codes that AtfReader accepts; one of them is written. The packed format has
// none and throws.
uint8_t formatByte(TextureFormat format) {
    switch (format) {
    case TextureFormat::Bgra:
        return 1;
    case TextureFormat::Compressed:
        return 2;
    case TextureFormat::CompressedAlpha:
        return 4;
    default:
        throw lang::ArgumentError("ATF data cannot hold the packed format");
    }
}

// The lower bound also keeps negative numbers away from the unsigned cast, where the smallest int
// would look like a single bit.
void checkSide(int side) {
    if (side < 1 || side > (1 << 14) || !std::has_single_bit(static_cast<unsigned>(side)))
        throw lang::ArgumentError("ATF sides must be powers of two up to 16384, not " + std::to_string(side));
}

// Converts one level to its body layout. For "bgra" this swaps bytes 0 and 2 of each pixel; the
// other formats go through the DXT encoder, with alpha for "compressedAlpha" only.
std::vector<uint8_t> levelBytes(std::span<const uint8_t> rgba, int width, int height, TextureFormat format) {
    if (format == TextureFormat::Bgra) {
        std::vector<uint8_t> bgra(rgba.begin(), rgba.end());
        for (size_t i = 0; i + 3 < bgra.size(); i += 4)
            std::swap(bgra[i], bgra[i + 2]);
        return bgra;
    }
    return DxtEncoder::encode(rgba.data(), width, height, format == TextureFormat::CompressedAlpha);
}

} // namespace

std::vector<uint8_t> AtfWriter::assemble(TextureFormat format, int width, int height,
                                         const std::vector<std::vector<uint8_t>>& levels) {
    checkSide(width);
    checkSide(height);
    // Byte 6 holds the format directly, which makes this the short header. The sides are stored as
    // exponents: 1024 becomes 10.
    std::vector<uint8_t> out = {'A',
                                'T',
                                'F',
                                0,
                                0,
                                0,
                                formatByte(format),
                                static_cast<uint8_t>(std::countr_zero(static_cast<unsigned>(width))),
                                static_cast<uint8_t>(std::countr_zero(static_cast<unsigned>(height))),
                                static_cast<uint8_t>(levels.size())};
    for (const auto& level : levels) {
        const uint32_t n = static_cast<uint32_t>(level.size());
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<uint8_t>(n >> (8 * k)));
        out.insert(out.end(), level.begin(), level.end());
    }
    return out;
}

std::vector<uint8_t> AtfWriter::halve(std::span<const uint8_t> rgba, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Clamping repeats the last column or row when a side is already 1. There are then
            // still four samples, so the divisors below hold.
            const int xs[2] = {std::min(2 * x, width - 1), std::min(2 * x + 1, width - 1)};
            const int ys[2] = {std::min(2 * y, height - 1), std::min(2 * y + 1, height - 1)};
            // weighted sums colour times alpha, plain sums colour alone. The largest weighted sum,
            // 4 x 255 x 255, fits easily.
            unsigned weighted[3] = {0, 0, 0}, plain[3] = {0, 0, 0}, alpha = 0;
            for (int sy : ys)
                for (int sx : xs) {
                    const uint8_t* p = rgba.data() + (static_cast<size_t>(sy) * width + sx) * 4;
                    for (int k = 0; k < 3; ++k) {
                        weighted[k] += p[k] * p[3];
                        plain[k] += p[k];
                    }
                    alpha += p[3];
                }
            uint8_t* o = out.data() + (static_cast<size_t>(y) * w + x) * 4;
            // One opaque pixel of red 200 beside three transparent ones gives 51000 / 255 = 200,
            // with alpha (255 + 2) / 4 = 64. If all four are transparent there is no weight to
            // divide by, so the plain average is used.
            for (int k = 0; k < 3; ++k)
                o[k] = static_cast<uint8_t>(alpha ? (weighted[k] + alpha / 2) / alpha : (plain[k] + 2) / 4);
            o[3] = static_cast<uint8_t>((alpha + 2) / 4);
        }
    return out;
}

std::vector<uint8_t> AtfWriter::encode(std::span<const uint8_t> rgba, int width, int height,
                                       TextureFormat format, bool mipmaps) {
    checkSide(width);
    checkSide(height);
    // Called only for its exception, so that the packed format is refused before levelBytes would
    // send it to the DXT encoder.
    formatByte(format);
    if (rgba.size() != static_cast<size_t>(width) * height * 4)
        throw lang::ArgumentError("the picture holds " + std::to_string(rgba.size()) + " bytes, not " +
                                  std::to_string(static_cast<size_t>(width) * height * 4));
    std::vector<std::vector<uint8_t>> levels;
    levels.push_back(levelBytes(rgba, width, height, format));
    std::vector<uint8_t> current;
    std::span<const uint8_t> source = rgba;
    int w = width, h = height;
    while (mipmaps && (w > 1 || h > 1)) {
        // halve returns a new vector before current is replaced, so source may still point at the
        // old one while it is read. It must be pointed at the new pixels right afterwards.
        current = halve(source, w, h);
        source = current;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        levels.push_back(levelBytes(source, w, h, format));
    }
    return assemble(format, width, height, levels);
}

} // namespace platform::display3d
