/*
 * Parses ATF texture data into a list of mipmap levels, checking every size before the bytes it
 * covers are used. read finds the descriptor behind the short or long header, derives format,
 * sides and level count from it, and then walks the length-prefixed levels, comparing each length
 * with levelSize. Pixel data is not copied: the levels point into the caller's data, which must
 * outlive the Image.
 */
#include "platform/display3D/AtfReader.h"

#include "platform/lang/Error.h"

#include <string>

namespace platform::display3d {

// Partly filled 4 x 4 blocks count as whole ones, so a 1 x 1 level still takes one block: 8 bytes
// for DXT1, 16 for DXT5. A 16 x 8 level has 4 x 2 blocks, hence 64 or 128 bytes, against 512
// uncompressed.
size_t AtfReader::levelSize(TextureFormat format, int width, int height) {
    const size_t blocks = static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4);
    switch (format) {
    case TextureFormat::Compressed:
        return blocks * 8;
    case TextureFormat::CompressedAlpha:
        return blocks * 16;
    default:
        return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
}

AtfReader::Image AtfReader::read(std::span<const uint8_t> data) {
    auto bad = [](const std::string& why) { return lang::Error("Invalid ATF data: " + why); };
    if (data.size() < 3 || data[0] != 'A' || data[1] != 'T' || data[2] != 'F')
        throw bad("no \"ATF\" signature");
    if (data.size() < 7) throw bad("the header is cut short");
    // In the short header byte 6 is the format, which is at most 5, so 255 cannot be mistaken for
    // one.
    const bool longHeader = data[6] == 255;
    const size_t p = longHeader ? 12 : 6;
    if (data.size() < p + 4) throw bad("the header is cut short");

    Image image;
    const uint8_t formatByte = data[p];
    if (formatByte > 5) throw lang::Error("Invalid ATF format");
    image.format = formatByte < 2   ? TextureFormat::Bgra
                   : formatByte < 4 ? TextureFormat::Compressed
                                    : TextureFormat::CompressedAlpha;
    // Bounds the exponents before they are used as shift counts.
    if (data[p + 1] > 14 || data[p + 2] > 14) throw bad("a side of more than 16384 pixels");
    image.width = 1 << data[p + 1];
    image.height = 1 << data[p + 2];
    int count = data[p + 3];
    // With byte 5 equal to 8, bit 0 is clear and the count becomes 4.
    if (longHeader && data[5] != 0) count = (data[5] & 1) ? 1 : (data[5] >> 1) & 0x7f;
    if (count < 1) throw bad("no texture level");
    // Counts the halvings until both sides are 1. A 16 x 4 texture has levels 16, 8, 4, 2 and 1
    // wide, so at most 5.
    int maxLevels = 1;
    while ((image.width >> (maxLevels - 1)) > 1 || (image.height >> (maxLevels - 1)) > 1)
        ++maxLevels;
    if (count > maxLevels)
        throw bad(std::to_string(count) + " levels for a " + std::to_string(image.width) + " x " +
                  std::to_string(image.height) + " texture");

    size_t at = p + 4;
    for (int k = 0; k < count; ++k) {
        Level level;
        level.width = std::max(1, image.width >> k);
        level.height = std::max(1, image.height >> k);
        // at never passes the end of the data, so this unsigned subtraction cannot wrap around.
        if (data.size() - at < 4) throw bad("level " + std::to_string(k) + " is missing");
        const size_t length = static_cast<size_t>(data[at]) | (static_cast<size_t>(data[at + 1]) << 8) |
                              (static_cast<size_t>(data[at + 2]) << 16) |
                              (static_cast<size_t>(data[at + 3]) << 24);
        at += 4;
        const size_t expected = levelSize(image.format, level.width, level.height);
        if (length != expected)
            throw bad("level " + std::to_string(k) + " holds " + std::to_string(length) +
                      " bytes instead of " + std::to_string(expected));
        if (data.size() - at < length) throw bad("level " + std::to_string(k) + " is cut short");
        level.bytes = data.subspan(at, length);
        at += length;
        image.levels.push_back(level);
    }
    return image;
}

} // namespace platform::display3d
