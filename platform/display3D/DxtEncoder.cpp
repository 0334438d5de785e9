/*
 * Compresses RGBA pixels into DXT1 or DXT5 blocks. The encoder gathers 4 x 4 pixels at a time,
 * writes the alpha half first for DXT5, then fits two colour end points and gives each pixel the
 * index of its nearest palette entry. The palettes are computed with the decoder's formulas, so
 * errors are measured against the values DxtDecoder would produce.
 */
#include "platform/display3D/DxtEncoder.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform::display3d {

namespace {

// Rounds each channel to its 5 or 6 bits. The clamp is needed because end points on the fitted
// axis can fall outside 0 to 255.
uint16_t to565(const float c[3]) {
    auto q = [](float v, int max) {
        return std::clamp(static_cast<int>(std::lround(v / 255.0f * max)), 0, max);
    };
    return static_cast<uint16_t>((q(c[0], 31) << 11) | (q(c[1], 63) << 5) | q(c[2], 31));
}

void from565(uint16_t c, int out[3]) {
    const int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    out[0] = (r << 3) | (r >> 2);
    out[1] = (g << 2) | (g >> 4);
    out[2] = (b << 3) | (b >> 2);
}

// The colour half of a block in four-colour mode: end points at the extremes of
// the pixels along their main axis of spread, each pixel on the nearest of the
// four palette colours. Pixels that do not `count` (alpha 0) do not pull the end points.
void colourBlock(const uint8_t px[16][4], const bool counts[16], uint8_t out[8]) {
    float mean[3] = {0, 0, 0};
    int n = 0;
    for (int i = 0; i < 16; ++i)
        if (counts[i]) {
            for (int k = 0; k < 3; ++k)
                mean[k] += px[i][k];
            ++n;
        }
    // Needs at least one counted pixel, or this divides by zero; encode sees to that.
    for (float& m : mean)
        m /= static_cast<float>(n);
    // The upper half of the symmetric covariance matrix. It is not divided by the pixel count,
    // since only its direction is used.
    float cov[6] = {0, 0, 0, 0, 0, 0}; // rr rg rb gg gb bb
    for (int i = 0; i < 16; ++i) {
        if (!counts[i]) continue;
        const float d[3] = {px[i][0] - mean[0], px[i][1] - mean[1], px[i][2] - mean[2]};
        cov[0] += d[0] * d[0], cov[1] += d[0] * d[1], cov[2] += d[0] * d[2];
        cov[3] += d[1] * d[1], cov[4] += d[1] * d[2], cov[5] += d[2] * d[2];
    }
    // Power iteration: multiplying by the matrix again and again turns the vector towards the
    // direction in which the colours spread most. It starts on the grey diagonal.
    float axis[3] = {1, 1, 1};
    for (int iteration = 0; iteration < 8; ++iteration) {
        const float v[3] = {cov[0] * axis[0] + cov[1] * axis[1] + cov[2] * axis[2],
                            cov[1] * axis[0] + cov[3] * axis[1] + cov[4] * axis[2],
                            cov[2] * axis[0] + cov[4] * axis[1] + cov[5] * axis[2]};
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // A block of one colour has a zero matrix. Stopping here avoids dividing by zero, and both
        // end points then land on the mean.
        if (length < 1e-6f) break;
        for (int k = 0; k < 3; ++k)
            axis[k] = v[k] / length;
    }
    // Each counted pixel is projected on the axis, and the lowest and highest positions become the
    // end points.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 16; ++i)
        if (counts[i]) {
            const float t = (px[i][0] - mean[0]) * axis[0] + (px[i][1] - mean[1]) * axis[1] +
                            (px[i][2] - mean[2]) * axis[2];
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
    const float end0[3] = {mean[0] + axis[0] * hi, mean[1] + axis[1] * hi, mean[2] + axis[2] * hi};
    const float end1[3] = {mean[0] + axis[0] * lo, mean[1] + axis[1] * lo, mean[2] + axis[2] * lo};
    uint16_t c0 = to565(end0), c1 = to565(end1);
    // Four-colour mode needs c0 > c1; equal end points need only index 0.
    if (c0 < c1) std::swap(c0, c1);
    int palette[4][3];
    from565(c0, palette[0]);
    from565(c1, palette[1]);
    for (int k = 0; k < 3; ++k) {
        palette[2][k] = (2 * palette[0][k] + palette[1][k]) / 3;
        palette[3][k] = (palette[0][k] + 2 * palette[1][k]) / 3;
    }
    uint32_t indices = 0;
    // With equal end points all indices stay 0. DXT1 reads such a block in its three-colour mode,
    // where index 3 would be transparent black.
    if (c0 != c1)
        for (int i = 0; i < 16; ++i) {
            int best = 0, bestError = INT_MAX;
            for (int p = 0; p < 4; ++p) {
                const int dr = px[i][0] - palette[p][0], dg = px[i][1] - palette[p][1],
                          db = px[i][2] - palette[p][2];
                const int error = dr * dr + dg * dg + db * db;
                // The strict comparison keeps the lowest index on a tie.
                if (error < bestError) bestError = error, best = p;
            }
            // Pixel i sits at bit 2 * i, counted row by row from the top left.
            indices |= static_cast<uint32_t>(best) << (2 * i);
        }
    out[0] = static_cast<uint8_t>(c0), out[1] = static_cast<uint8_t>(c0 >> 8);
    out[2] = static_cast<uint8_t>(c1), out[3] = static_cast<uint8_t>(c1 >> 8);
    for (int k = 0; k < 4; ++k)
        out[4 + k] = static_cast<uint8_t>(indices >> (8 * k));
}

// The eight alpha values a DXT5 block offers for end points a0 and a1.
void alphaPalette(int a0, int a1, int out[8]) {
    out[0] = a0, out[1] = a1;
    for (int k = 2; k < 8; ++k) {
        // The order of the end points picks the layout: 200 and 60 give steps from 180 down to 80
        // between them, while 60 and 200 give four steps plus exact 0 and 255.
        if (a0 > a1)
            out[k] = ((8 - k) * a0 + (k - 1) * a1) / 7;
        else if (k < 6)
            out[k] = ((6 - k) * a0 + (k - 1) * a1) / 5;
        else
            out[k] = k == 6 ? 0 : 255;
    }
}

// Picks the nearest palette entry for each pixel, packs the choices in 3 bits each and returns the
// summed squared error, by which alphaBlock compares its two layouts.
long alphaIndices(const uint8_t px[16][4], const int palette[8], uint64_t& bits) {
    long total = 0;
    bits = 0;
    for (int i = 0; i < 16; ++i) {
        int best = 0, bestError = INT_MAX;
        for (int p = 0; p < 8; ++p) {
            const int d = px[i][3] - palette[p];
            if (d * d < bestError) bestError = d * d, best = p;
        }
        total += bestError;
        bits |= static_cast<uint64_t>(best) << (3 * i);
    }
    return total;
}

// The alpha half of a DXT5 block. Two layouts are tried: eight steps between the
// extremes, and six steps between the extremes other than 0 and 255 with exact
// 0 and 255 beside them (good for anti-aliased edges); the closer one wins.
void alphaBlock(const uint8_t px[16][4], uint8_t out[8]) {
    // The inner range starts reversed, so it is still reversed after the loop if every alpha is 0
    // or 255.
    int lo = 255, hi = 0, innerLo = 255, innerHi = 0;
    for (int i = 0; i < 16; ++i) {
        const int a = px[i][3];
        lo = std::min(lo, a), hi = std::max(hi, a);
        if (a != 0 && a != 255) innerLo = std::min(innerLo, a), innerHi = std::max(innerHi, a);
    }
    int palette[8];
    uint64_t bits = 0, innerBits = 0;
    int a0 = hi, a1 = lo;
    alphaPalette(a0, a1, palette);
    long error = alphaIndices(px, palette, bits);
    if (innerLo > innerHi) innerLo = innerHi = lo; // nothing between 0 and 255
    int innerPalette[8];
    // Passing the smaller value first selects the six-step layout. For alphas 0, 100, 120 and 255
    // it hits all four exactly, whereas the eight-step palette has 109 as its nearest entry to
    // both 100 and 120.
    alphaPalette(innerLo, innerHi, innerPalette);
    const long innerError = alphaIndices(px, innerPalette, innerBits);
    // End points and indices must change together, as the indices mean nothing with the other
    // palette. A tie keeps the eight-step result.
    if (innerError < error) a0 = innerLo, a1 = innerHi, bits = innerBits;
    out[0] = static_cast<uint8_t>(a0);
    out[1] = static_cast<uint8_t>(a1);
    for (int k = 0; k < 6; ++k)
        out[2 + k] = static_cast<uint8_t>(bits >> (8 * k));
}

} // namespace

// Returns the blocks row by row from the top, 8 bytes each for DXT1 and 16 for DXT5. A 6 x 5 image
// in DXT5 takes 2 x 2 blocks, 64 bytes.
std::vector<uint8_t> DxtEncoder::encode(const uint8_t* rgba, int width, int height, bool dxt5) {
    const int bw = (width + 3) / 4, bh = (height + 3) / 4;
    const size_t blockSize = dxt5 ? 16 : 8;
    std::vector<uint8_t> out(static_cast<size_t>(bw) * bh * blockSize);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            uint8_t px[16][4];
            bool counts[16];
            bool any = false;
            for (int i = 0; i < 16; ++i) {
                // Positions past the image repeat its last column or row: at width 6 the second
                // block reads columns 4, 5, 5, 5. This brings no foreign colours into the fit.
                const int x = std::min(bx * 4 + i % 4, width - 1), y = std::min(by * 4 + i / 4, height - 1);
                const uint8_t* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
                std::copy(p, p + 4, px[i]);
                // DXT1 blocks are written without regard to alpha, so all their pixels count. In
                // DXT5 the colour of a fully transparent pixel is not seen and should not pull the
                // end points.
                counts[i] = !dxt5 || p[3] != 0;
                any = any || counts[i];
            }
            // In a fully transparent block every pixel is counted after all, because colourBlock
            // cannot take a mean of none.
            if (!any) std::fill(counts, counts + 16, true);
            uint8_t* block = out.data() + (static_cast<size_t>(by) * bw + bx) * blockSize;
            if (dxt5) {
                alphaBlock(px, block);
                block += 8;
            }
            colourBlock(px, counts, block);
        }
    return out;
}

} // namespace platform::display3d
