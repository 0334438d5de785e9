/*
 * Checks the JPEG encoder at two levels: the exact bytes of the file's header, and the picture
 * that a decoder gets back from it. Test pictures reach the encoder through the PixelSource
 * interface, and one test feeds it a runtime bitmap with the same pixels. The header tests rely on
 * fixed offsets, since the segments before the coded data have the same length for the sizes used.
 * Image quality is judged by a signal-to-noise ratio with a lower limit for each case.
 */
#include "util/images/JPGEncoder.h"
#include "util/images/PixelSource.h"

#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using platform::display::BitmapData;
using platform::utils::ByteArray;
using util::images::JPGEncoder;
using util::images::PixelSource;

namespace {

// A picture held in memory, row by row. Neither accessor checks its coordinates, so callers must
// stay inside the width and height.
class Picture : public PixelSource {
  public:
    // The cast comes before the multiplication so that the product is not computed in int. The
    // pixels start at zero, which makes a new picture black.
    Picture(int w, int h) : mWidth(w), mHeight(h), mPixels(static_cast<size_t>(w) * h) {}
    int width() const override { return mWidth; }
    int height() const override { return mHeight; }
    uint32_t getPixel32(int x, int y) const override { return mPixels[static_cast<size_t>(y) * mWidth + x]; }
    void set(int x, int y, uint32_t argb) { mPixels[static_cast<size_t>(y) * mWidth + x] = argb; }

    // Smooth colour ramps with a hard-edged square: both kinds of content a bench picture has.
    static Picture sample(int w, int h) {
        Picture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The lower limit of 1 prevents a division by zero for pictures one pixel wide or
                // high. Otherwise each ramp runs from 0 to 255 across its side.
                uint32_t r = 255 * x / std::max(1, w - 1), g = 255 * y / std::max(1, h - 1), b = (r + g) / 2;
                // At 64 by 48 the square covers columns 22 to 31 and rows 13 to 23. In very small
                // pictures, such as 9 by 9, the range is empty and only the ramps remain.
                if (x > w / 3 && x < w / 2 && y > h / 4 && y < h / 2) r = 250, g = 20, b = 40;
                // Alpha is set to 0x80, but the comparison in psnr looks at red, green and blue
                // only.
                p.set(x, y, 0x80000000u | r << 16 | g << 8 | b);
            }
        return p;
    }

  private:
    int mWidth, mHeight;
    std::vector<uint32_t> mPixels;
};

// A picture that only claims a size: the encoder must refuse it before reading pixels.
class Claimed : public PixelSource {
  public:
    // Allocates no pixels, so a side of 65536 costs nothing.
    Claimed(int w, int h) : mWidth(w), mHeight(h) {}
    int width() const override { return mWidth; }
    int height() const override { return mHeight; }
    uint32_t getPixel32(int, int) const override { return 0; }

  private:
    int mWidth, mHeight;
};

// Returns a copy of the bytes, because the encoder here is a temporary that ends with the
// statement.
std::vector<uint8_t> encode(double quality, const PixelSource& picture) {
    return JPGEncoder(quality).encode(&picture)->data();
}

// Reads two bytes with the high one first, as JPEG stores its numbers. The caller must make sure
// that at + 1 is inside the file.
int word(const std::vector<uint8_t>& b, size_t at) {
    return b[at] << 8 | b[at + 1];
}

// Peak signal-to-noise ratio of the decoded file against the picture, over R, G and B.
double psnr(const std::vector<uint8_t>& file, const Picture& picture) {
    std::string error;
    auto decoded = platform::display::ImageCodec::decode(file.data(), file.size(), &error);
    // GoogleTest's ASSERT macros cannot be used in a function that returns a value, so the failure
    // is recorded here and the 0 returned next falls below the limits of the callers as well.
    EXPECT_TRUE(decoded) << error;
    if (!decoded) return 0;
    const int w = decoded->width(), h = decoded->height();
    EXPECT_EQ(w, picture.width());
    EXPECT_EQ(h, picture.height());
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // Gives 16, 8 and 0, the places of red, green and blue in an ARGB pixel.
                int shift = 16 - 8 * c;
                int expected = (picture.getPixel32(x, y) >> shift) & 0xFF;
                double d = double((decoded->getPixel32(x, y) >> shift) & 0xFF) - expected;
                sum += d * d;
            }
    double mse = sum / (3.0 * w * h);
    // Identical pictures would mean a division by zero, so they get 99, which is above the limits
    // used here. For comparison, a mean squared error of 1 gives about 48.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

TEST(JPGEncoder, WritesTheHeaderSegmentsAtTheirOffsets) {
    // Width and height differ so that a swapped order would show, and 300 needs both bytes of its
    // field.
    Picture picture = Picture::sample(300, 2);
    auto out = JPGEncoder(50).encode(&picture);
    EXPECT_EQ(out->position(), out->length());
    const auto& b = out->data();
    // 607 header bytes and the two-byte end marker make 609, so a larger file has at least one
    // byte of coded data. Stopping here also keeps the fixed offsets below inside the file.
    ASSERT_GT(b.size(), 609u);

    const std::vector<uint8_t> app0{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',
                                    0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 20), app0);
    // A segment starts at the previous start plus 2 for the marker plus the stored length: 20 + 2
    // + 132 = 154, then 154 + 2 + 17 = 173, 173 + 2 + 418 = 593, and the coded data begins at 593
    // + 2 + 12 = 607.
    struct Field {
        size_t at;
        int value;
    } words[] = {
        {20, 0xFFDB},  {22, 132},     {154, 0xFFC0}, {156, 17},     {159, 2},      {161, 300},
        {173, 0xFFC4}, {175, 418},    {593, 0xFFDA}, {595, 12},     {598, 0x0100}, {600, 0x0211},
        {602, 0x0311}, {164, 0x0111}, {167, 0x0211}, {170, 0x0311},
    };
    for (const auto& f : words)
        EXPECT_EQ(word(b, f.at), f.value) << "word at " << f.at;
    // The table identifiers follow from the table sizes: a quantisation table is 1 + 64 bytes, so
    // the second starts at 24 + 65 = 89. A Huffman table is 1 + 16 bytes plus its symbols, so 177
    // + 29 = 206 and 206 + 179 = 385.
    struct Byte {
        size_t at;
        int value;
    } bytes[] = {
        {24, 0x00},  {89, 0x01},  {158, 8},    {163, 3}, {166, 0}, {169, 1},    {172, 1}, {177, 0x00},
        {206, 0x10}, {385, 0x01}, {414, 0x11}, {597, 3}, {604, 0}, {605, 0x3F}, {606, 0},
    };
    for (const auto& f : bytes)
        EXPECT_EQ(b[f.at], f.value) << "byte at " << f.at;
    EXPECT_EQ(word(b, b.size() - 2), 0xFFD9);

    // Every 0xFF inside the coded data is stuffed with a zero.
    for (size_t i = 607; i + 2 < b.size(); ++i)
        if (b[i] == 0xFF) {
            // Steps onto the stuffed zero so that the loop does not look at it again. The loop
            // limit keeps the end marker, a real 0xFF without a zero, out of the check.
            EXPECT_EQ(b[++i], 0x00) << "at " << i;
        }
}

TEST(JPGEncoder, WritesCompleteTypicalHuffmanTables) {
    Picture picture(1, 1);
    std::vector<uint8_t> b = encode(50, picture);
    // DC tables: 12 symbols 0..11; AC tables: EOB, ZRL and every run/size pair.
    std::set<int> acSymbols{0x00, 0xF0};
    // 16 runs times 10 sizes, plus the two special symbols, make 162. The run is in the high four
    // bits: run 5 with size 3 is 0x53.
    for (int run = 0; run < 16; ++run)
        for (int size = 1; size <= 10; ++size)
            acSymbols.insert(run << 4 | size);
    // Each offset points just past a table's identifier, at the 16 counts of codes per length; the
    // symbols follow those.
    struct Table {
        size_t at;
        size_t count;
    } tables[] = {{178, 12}, {207, 162}, {386, 12}, {415, 162}};
    for (const auto& t : tables) {
        size_t count = 0;
        double kraft = 0;
        for (int len = 1; len <= 16; ++len) {
            count += b[t.at + len - 1];
            // A code of length n takes up 1/2^n of the code space, so two codes of length 2 use
            // half of it.
            kraft += b[t.at + len - 1] / std::pow(2.0, len);
        }
        EXPECT_EQ(count, t.count) << t.at;
        EXPECT_LT(kraft, 1.0) << t.at; // a prefix code that leaves the all-ones code unused
        std::set<int> symbols(b.begin() + t.at + 16, b.begin() + t.at + 16 + t.count);
        // A set drops duplicates, so an equal size proves that no symbol is listed twice.
        EXPECT_EQ(symbols.size(), t.count);
        if (t.count == 162) {
            EXPECT_EQ(symbols, acSymbols);
        } else {
            // Twelve different byte values with 11 as the largest can only be 0 to 11.
            EXPECT_EQ(*symbols.rbegin(), 11);
        }
    }
}

TEST(JPGEncoder, ScalesTheQuantisationTablesByQuality) {
    Picture picture(1, 1);
    // Luminance quantisers in zig-zag order: natural positions 0, 1 and 8 come first.
    struct Case {
        double quality;
        int first, second, third, last;
    } cases[] = {
        {50, 16, 11, 12, 99},    {75, 8, 6, 6, 50},          {100, 1, 1, 1, 1},
        {150, 1, 1, 1, 1},       {std::nan(""), 1, 1, 1, 1}, {1, 255, 255, 255, 255},
        {0, 255, 255, 255, 255}, {-5, 255, 255, 255, 255},
    };
    // Quality 50 keeps the base table and 75 halves it, rounding up from a half: 16 becomes 8, 11
    // becomes 6 and 99 becomes 50. Entries are held within 1 and 255, which is what the two ends
    // of the scale show. Qualities beyond the ends act like the nearest end, and NaN gives the
    // same table as 100.
    for (const auto& c : cases) {
        std::vector<uint8_t> b = encode(c.quality, picture);
        // Offset 24 holds the table's identifier, so its 64 entries run from 25 to 88.
        EXPECT_EQ(b[25], c.first) << c.quality;
        EXPECT_EQ(b[26], c.second) << c.quality;
        EXPECT_EQ(b[27], c.third) << c.quality;
        EXPECT_EQ(b[88], c.last) << c.quality;
    }
    // The chrominance table at quality 50 is the example table itself.
    std::vector<uint8_t> b = encode(50, picture);
    // The second table's identifier is at 89, so its entries run from 90 to 153.
    EXPECT_EQ(b[90], 17);
    EXPECT_EQ(b[91], 18);
    EXPECT_EQ(b[153], 99);
}

TEST(JPGEncoder, DecodesBackToThePictureWithinTheQualitysTolerance) {
    struct Case {
        int width, height;
        double quality;
        // The decoded picture has to score above this, in decibels.
        double minPsnr;
    } cases[] = {
        {64, 48, 100, 48},
        {64, 48, 90, 42},
        {64, 48, 50, 34},
        {64, 48, 10, 25},
        {1, 1, 100, 60},
        // Sides that are not multiples of eight leave partial edge blocks, padded with
        // black: the hard edge costs more at lower qualities.
        {37, 21, 90, 33},
        {9, 9, 90, 38},
        {1, 17, 100, 48},
        {1, 17, 75, 23},
    };
    for (const auto& c : cases) {
        Picture picture = Picture::sample(c.width, c.height);
        std::vector<uint8_t> file = encode(c.quality, picture);
        EXPECT_GT(psnr(file, picture), c.minPsnr) << c.width << "x" << c.height << " q" << c.quality;
    }
}

TEST(JPGEncoder, EncodesManyPicturesWithOneEncoder) {
    JPGEncoder encoder(80);
    Picture first = Picture::sample(16, 16), second = Picture::sample(24, 8);
    auto a1 = encoder.encode(&first)->data();
    encoder.encode(&second);
    // Encoding a picture of another size in between must leave nothing behind, such as leftover
    // bits or the last DC values, or the first picture would no longer give the same bytes.
    EXPECT_EQ(encoder.encode(&first)->data(), a1);
}

TEST(JPGEncoder, RefusesSizesTheHeaderCannotHold) {
    JPGEncoder encoder;
    // The header stores each side in 16 bits, so 65535 is the limit and 65536 would wrap to 0.
    // Empty pictures are refused with the same error.
    for (auto [w, h] : {std::pair{65536, 1}, {1, 65536}, {0, 5}, {5, 0}})
        EXPECT_THROW(encoder.encode(std::make_unique<Claimed>(w, h).get()), platform::lang::ArgumentError);
    // The cast selects the PixelSource overload; the line after it covers the bitmap one.
    EXPECT_THROW(encoder.encode(static_cast<const PixelSource*>(nullptr)), platform::lang::TypeError);
    EXPECT_THROW(encoder.encode(platform::display::BitmapDataPtr()), platform::lang::TypeError);
}

TEST(JPGEncoder, EncodesARuntimeBitmapAsItsPixels) {
    Picture picture = Picture::sample(21, 13);
    auto bitmap = BitmapData::make(21, 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 21; ++x)
            bitmap->setPixel32(x, y, picture.getPixel32(x, y));
    JPGEncoder encoder(50);
    // Both routes must give the same file byte for byte, although the pixels are half transparent.
    EXPECT_EQ(encoder.encode(bitmap)->data(), encoder.encode(&picture)->data());

    bitmap->dispose();
    // A disposed bitmap is an ArgumentError, whereas a null one is a TypeError.
    EXPECT_THROW(encoder.encode(bitmap), platform::lang::ArgumentError);
}
