/*
 * Unpacks DXT blocks of 4 x 4 pixels into plain RGBA. For each block the decoder builds a small
 * palette from two stored end points, then looks up every pixel by its index. DXT5 blocks carry a
 * separate alpha half in front of the colour half, while DXT1 takes alpha from the colour palette.
 */
#include "platform/display3D/DxtDecoder.h"

namespace platform::display3d {

namespace {

// Copies the top bits into the empty low bits so the full range is reached: red 31 becomes 248 | 7
// = 255, and 16 becomes 132.
void expand565(uint16_t c, uint8_t out[3]) {
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    out[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    out[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    out[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
}

// The colour part of a block: two 5:6:5 end points and 2-bit indices.
void colourBlock(const uint8_t* b, bool fourColours, uint8_t palette[4][4]) {
    const uint16_t c0 = static_cast<uint16_t>(b[0] | (b[1] << 8));
    const uint16_t c1 = static_cast<uint16_t>(b[2] | (b[3] << 8));
    expand565(c0, palette[0]);
    expand565(c1, palette[1]);
    palette[0][3] = palette[1][3] = 255;
    for (int k = 0; k < 3; ++k) {
        // In DXT1 the order of the end points picks the mode: c0 > c1 gives two blends at thirds,
        // otherwise one halfway blend and transparent black. DXT5 colour uses the thirds whatever
        // the order.
        if (fourColours || c0 > c1) {
            palette[2][k] = static_cast<uint8_t>((2 * palette[0][k] + palette[1][k]) / 3);
            palette[3][k] = static_cast<uint8_t>((palette[0][k] + 2 * palette[1][k]) / 3);
        } else {
            palette[2][k] = static_cast<uint8_t>((palette[0][k] + palette[1][k]) / 2);
            palette[3][k] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = (fourColours || c0 > c1) ? 255 : 0;
}

} // namespace

void DxtDecoder::decode(std::span<const uint8_t> blocks, bool dxt5, int width, int height, uint8_t* rgba) {
    const int bw = (width + 3) / 4, bh = (height + 3) / 4;
    const size_t blockSize = dxt5 ? 16 : 8;
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx) {
            const size_t at = (static_cast<size_t>(by) * bw + bx) * blockSize;
            // Data that ends early stops the decoding; the pixels of the remaining blocks keep
            // what the caller's buffer held.
            if (at + blockSize > blocks.size()) return;
            const uint8_t* block = blocks.data() + at;
            uint8_t alpha[16];
            if (dxt5) {
                uint8_t a[8] = {block[0], block[1]};
                for (int k = 2; k < 8; ++k) {
                    // With a[0] > a[1] there are six steps between them: 255 and 0 give 218 for
                    // a[2]. Otherwise there are four steps, and the last two entries are exactly 0
                    // and 255.
                    if (a[0] > a[1])
                        a[k] = static_cast<uint8_t>(((8 - k) * a[0] + (k - 1) * a[1]) / 7);
                    else if (k < 6)
                        a[k] = static_cast<uint8_t>(((6 - k) * a[0] + (k - 1) * a[1]) / 5);
                    else
                        a[k] = k == 6 ? 0 : 255;
                }
                // The sixteen 3-bit indices cross byte borders (pixel 5 uses bits 15 to 17), so
                // the six bytes are joined first, lowest byte first.
                uint64_t bits = 0;
                for (int k = 0; k < 6; ++k)
                    bits |= static_cast<uint64_t>(block[2 + k]) << (8 * k);
                for (int k = 0; k < 16; ++k)
                    alpha[k] = a[(bits >> (3 * k)) & 7];
                // Past the alpha half, the colour half has the same layout in both formats.
                block += 8;
            }
            uint8_t palette[4][4];
            colourBlock(block, dxt5, palette);
            const uint32_t indices =
                static_cast<uint32_t>(block[4]) | (static_cast<uint32_t>(block[5]) << 8) |
                (static_cast<uint32_t>(block[6]) << 16) | (static_cast<uint32_t>(block[7]) << 24);
            for (int py = 0; py < 4; ++py) {
                for (int px = 0; px < 4; ++px) {
                    const int x = bx * 4 + px, y = by * 4 + py;
                    // Blocks on the right and bottom edges may overhang the image: at width 6 the
                    // second block's last two columns are dropped.
                    if (x >= width || y >= height) continue;
                    const int k = py * 4 + px;
                    const uint8_t* c = palette[(indices >> (2 * k)) & 3];
                    uint8_t* out = rgba + (static_cast<size_t>(y) * width + x) * 4;
                    out[0] = c[0];
                    out[1] = c[1];
                    out[2] = c[2];
                    out[3] = dxt5 ? alpha[k] : c[3];
                }
            }
        }
    }
}

} // namespace platform::display3d
