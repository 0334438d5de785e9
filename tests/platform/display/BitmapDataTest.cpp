/*
 * Pins down how BitmapData stores, clips, blends and guards its pixels. Most tests build a tiny
 * bitmap, change it through one call and read single pixels back with getPixel32, which gives
 * straight-alpha ARGB words; the Cairo test reads a premultiplied surface instead. Exact equality
 * is demanded where pixels are copied or must stay untouched, while near() allows a small rounding
 * error where colours are blended or interpolated. Later tests cover size limits, disposal and the
 * change stamp that tells a cached picture it is out of date.
 */
#include "platform/display/BitmapData.h"
#include "platform/display/Bitmap.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::geom::ColorTransform;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::utils::ByteArray;
namespace lang = platform::lang;

namespace {

// Channels of two ARGB words differ by at most `tolerance`.
::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance) {
    // Channels are compared one at a time because a difference of the whole words says little:
    // 0xFF80007F and 0xFF7F007F are 0x10000 apart, yet only red differs, by one.
    for (int shift = 0; shift < 32; shift += 8) {
        int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(BitmapData, PixelBytesAreARGBRowsFromTheTopWithStraightAlpha) {
    BitmapData bmp(2, 2, true, 0);
    bmp.setPixel32(0, 0, 0x11223344);
    bmp.setPixel32(1, 0, 0x80FF0000);
    bmp.setPixel32(0, 1, 0x01FF8040); // nearly transparent: its colour must survive
    bmp.setPixel32(1, 1, 0xFFFFFFFF);
    auto bytes = bmp.getPixels(bmp.rect());
    ASSERT_EQ(bytes->length(), 16u);
    // The array comes back ready to be read from its start. setPixels below depends on that: it
    // reads from the current position and leaves it behind the 16 bytes it used.
    EXPECT_EQ(bytes->position(), 0u);
    const std::vector<uint8_t> expected{0x11, 0x22, 0x33, 0x44, 0x80, 0xFF, 0x00, 0x00,
                                        0x01, 0xFF, 0x80, 0x40, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bytes->data(), expected);

    BitmapData copy(2, 2, true, 0);
    copy.setPixels(copy.rect(), *bytes);
    EXPECT_EQ(bytes->position(), 16u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(copy.getPixel32(x, y), bmp.getPixel32(x, y));

    // A rectangle partly outside gives the pixels inside only.
    EXPECT_EQ(bmp.getPixels(Rectangle(1, -5, 10, 6))->data(), (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x00}));
}

TEST(BitmapData, PixelAccessorsKeepAlphaAndIgnoreOutside) {
    BitmapData bmp(3, 3, true, 0x40123456);
    // setPixel takes colour only, so the alpha 0x40 of the fill stays in place above the new
    // 0xABCDEF.
    bmp.setPixel(1, 1, 0xABCDEF);
    EXPECT_EQ(bmp.getPixel32(1, 1), 0x40ABCDEFu);
    EXPECT_EQ(bmp.getPixel(1, 1), 0xABCDEFu);
    // One step past each of the four edges. A write there is dropped without an error, and a read
    // gives 0.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}}) {
        bmp.setPixel32(x, y, 0xFFFFFFFF);
        EXPECT_EQ(bmp.getPixel32(x, y), 0u);
    }
    // An opaque bitmap keeps full alpha whatever it is given.
    BitmapData opaque(2, 2, false, 0x00FF0000);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFFF0000u);
    opaque.setPixel32(1, 1, 0x10000000);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFF000000u);
    EXPECT_EQ(BitmapData(1, 1).getPixel32(0, 0), 0xFFFFFFFFu) << "default fill is opaque white";
}

TEST(BitmapData, SetPixelsThatRunOutKeepWhatWasReadAndThrow) {
    BitmapData bmp(2, 2, true, 0);
    ByteArray bytes;
    bytes.writeUnsignedInt(0xFF010203);
    bytes.writeUnsignedInt(0xFF040506);
    // Nine bytes make two whole pixels and a stray byte, so the read fails at pixel (0, 1), when
    // the first row is already stored.
    bytes.writeByte(7);
    // Rewound because setPixels reads from the current position, not from the start of the array.
    bytes.setPosition(0);
    try {
        bmp.setPixels(bmp.rect(), bytes);
        FAIL() << "no error";
    } catch (const lang::EOFError& e) {
        EXPECT_EQ(e.errorID(), 2030);
    }
    EXPECT_EQ(bmp.getPixel32(0, 0), 0xFF010203u);
    EXPECT_EQ(bmp.getPixel32(1, 0), 0xFF040506u);
    EXPECT_EQ(bmp.getPixel32(0, 1), 0u);
}

TEST(BitmapData, CopyPixelsAndFillRectClipAtEveryEdge) {
    // Source: 4×4 where each pixel holds its own coordinates.
    BitmapData src(4, 4, true, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.setPixel32(x, y, 0xFF000000u | (x << 8) | y);
    // A probe expects source pixel from + probe - to, if that lies inside both the source and
    // `from`. In the third row x is -2 + 2 - 0 = 0 and y is -1 + 1 - 0 = 0: cutting 2 columns and
    // 1 row off the source rectangle has to move the destination by the same amounts.
    struct Case {
        Rectangle from;
        Point to;
        // Expected destination pixel -> source pixel (or none) at a few probes.
        int probeX, probeY, srcX, srcY; // srcX < 0: untouched
    } cases[] = {
        {{0, 0, 4, 4}, {-2, -2}, 0, 0, 2, 2},   // destination off the top-left
        {{0, 0, 4, 4}, {2, 2}, 3, 3, 1, 1},     // destination off the bottom-right
        {{-2, -1, 4, 4}, {0, 0}, 2, 1, 0, 0},   // source rectangle off the top-left moves the destination
        {{-2, -1, 4, 4}, {0, 0}, 0, 0, -1, -1}, // ...and leaves the uncovered part alone
        {{2, 2, 10, 10}, {0, 0}, 1, 1, 3, 3},   // source rectangle past the edge
        {{2, 2, 10, 10}, {0, 0}, 2, 2, -1, -1},
        {{0, 0, 4, 4}, {5, 0}, 0, 0, -1, -1},         // entirely outside
        {{1.9, 0.9, 1.9, 1.9}, {0.7, 0}, 0, 0, 1, 0}, // fractions are cut towards zero
    };
    for (const Case& c : cases) {
        // No source pixel has this value, as all of them are opaque, so an untouched pixel cannot
        // pass for a copied one.
        BitmapData dst(4, 4, true, 0x12345678);
        dst.copyPixels(src, c.from, c.to);
        uint32_t expected = c.srcX < 0 ? 0x12345678u : src.getPixel32(c.srcX, c.srcY);
        EXPECT_EQ(dst.getPixel32(c.probeX, c.probeY), expected)
            << c.from.toString() << " to " << c.to.x << "," << c.to.y;
    }

    // Overlapping copy within one bitmap reads the pixels as they were.
    BitmapData self = *src.clone();
    // The two areas share pixels (1, 1) to (2, 2). A plain forward copy in place would write (0,
    // 0) over (1, 1) and then carry it on to (2, 2), filling the diagonal with one colour.
    self.copyPixels(self, Rectangle(0, 0, 3, 3), Point(1, 1));
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(self.getPixel32(x, y), src.getPixel32(x - 1, y - 1));

    // copyPixels replaces, mergeAlpha blends.
    BitmapData half(1, 1, true, 0x80FF0000);
    BitmapData under(1, 1, true, 0xFF0000FF);
    under.copyPixels(half, half.rect(), Point(0, 0));
    EXPECT_EQ(under.getPixel32(0, 0), 0x80FF0000u);
    // The plain copy left alpha 0x80 behind, so the opaque blue is put back before the blend is
    // tried.
    under.fillRect(under.rect(), 0xFF0000FF);
    under.copyPixels(half, half.rect(), Point(0, 0), true);
    // Red at alpha 128 over opaque blue: red is 255 × 128 / 255 = 128 (0x80), blue keeps 255 × 127
    // / 255 = 127 (0x7F), and alpha stays full.
    EXPECT_TRUE(near(under.getPixel32(0, 0), 0xFF80007F, 1));

    BitmapData fill(4, 4, true, 0);
    // The rectangle runs from x -10 to 90 and from y 3 to 103, so it meets the 4×4 bitmap only in
    // its last row: origin (0, 3), size 4×1.
    fill.fillRect(Rectangle(-10, 3, 100, 100), 0xFFABCDEF);
    EXPECT_EQ(fill.getColorBoundsRect(0xFFFFFFFF, 0xFFABCDEF).toString(), Rectangle(0, 3, 4, 1).toString());
}

TEST(BitmapData, SmoothedScaledDrawIsBilinearAndEdgesDoNotFade) {
    BitmapData src(2, 2, true, 0);
    const uint32_t px[2][2] = {{0xFFFF0000, 0xFF0000FF}, {0xFF00FF00, 0xFFFFFFFF}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            src.setPixel32(x, y, px[y][x]);

    // Reference: bilinear between pixel centres, clamped to the edge.
    auto reference = [&](double sx, double sy) {
        // The two pixel centres lie at 0.5 and 1.5, so taking off 0.5 turns a position into the
        // weight of the second pixel: 0.75 gives 0.25. Clamping holds the outer half pixel at the
        // edge colour, so 0.25 gives 0 instead of a negative weight.
        double fx = std::clamp(sx - 0.5, 0.0, 1.0), fy = std::clamp(sy - 0.5, 0.0, 1.0);
        // All four source pixels are opaque, so the result must be as well. An edge mixed with the
        // emptiness around the picture would show up here as a lower alpha.
        uint32_t out = 0xFF000000;
        for (int shift = 0; shift < 24; shift += 8) {
            auto c = [&](int x, int y) { return double((px[y][x] >> shift) & 0xFF); };
            double v =
                (c(0, 0) * (1 - fx) + c(1, 0) * fx) * (1 - fy) + (c(0, 1) * (1 - fx) + c(1, 1) * fx) * fy;
            out |= uint32_t(std::lround(v)) << shift;
        }
        return out;
    };

    BitmapData smooth(4, 4, true, 0), blocky(4, 4, true, 0);
    Matrix scale(2, 0, 0, 2, 0, 0);
    smooth.draw(src, &scale, nullptr, {}, nullptr, true);
    // Smoothing is off unless asked for, so each source pixel must turn into a 2×2 block of
    // exactly its own colour.
    blocky.draw(src, &scale);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The centre of a destination pixel is halved to find its place in the source, since
            // the picture is drawn at twice its size: x = 1 samples at 0.75.
            EXPECT_TRUE(near(smooth.getPixel32(x, y), reference((x + 0.5) / 2, (y + 0.5) / 2), 2))
                << x << "," << y;
            EXPECT_EQ(blocky.getPixel32(x, y), px[y / 2][x / 2]) << x << "," << y;
        }
    }
}

TEST(BitmapData, DrawLeavesPixelsItDoesNotTouchExactlyAsTheyWere) {
    // Premultiplying a nearly transparent pixel and back would lose its colour.
    BitmapData dst(4, 1, true, 0x01FF8040);
    BitmapData dot(1, 1, true, 0xFF00FF00);
    Matrix at(1, 0, 0, 1, 2, 0);
    dst.draw(dot, &at);
    EXPECT_EQ(dst.getPixel32(2, 0), 0xFF00FF00u);
    for (int x : {0, 1, 3})
        EXPECT_EQ(dst.getPixel32(x, 0), 0x01FF8040u) << x;
}

TEST(BitmapData, DrawClipsTransformsColoursAndBlends) {
    BitmapData src(4, 4, true, 0xFFFF0000);
    BitmapData dst(4, 4, true, 0);
    Rectangle clip(1, 1, 2, 2);
    // Multipliers come first, then offsets. Red is 255 × 0 = 0, blue is 0 × 1 + 255 = 255, and
    // alpha is 255 × 0.5 = 127.5, which is why the check below allows one step of rounding.
    ColorTransform toBlue(0, 0, 1, 0.5, 0, 0, 255, 0);
    dst.draw(src, nullptr, &toBlue, {}, &clip);
    // With the last argument false the search looks for pixels whose masked value differs from the
    // colour, here any alpha above zero. Bounds equal to the clip show that nothing was drawn
    // outside it.
    EXPECT_EQ(dst.getColorBoundsRect(0xFF000000, 0, false).toString(), clip.toString());
    EXPECT_TRUE(near(dst.getPixel32(1, 1), 0x7F0000FF, 1));

    BitmapData grey(1, 1, true, 0xFF808080);
    BitmapData red(1, 1, true, 0xFFFF0000);
    grey.draw(red, nullptr, nullptr, "multiply");
    // Multiply works per channel: grey 128 × 255 / 255 keeps red at 0x80, and 128 × 0 clears green
    // and blue.
    EXPECT_TRUE(near(grey.getPixel32(0, 0), 0xFF800000, 1));
    // Erase removes alpha in step with the alpha of what is drawn; red is opaque, so none remains.
    // Only the alpha byte is checked, not the colour beneath it.
    grey.draw(red, nullptr, nullptr, "erase");
    EXPECT_EQ(grey.getPixel32(0, 0) >> 24, 0u);
    EXPECT_THROW(grey.draw(red, nullptr, nullptr, "sparkle"), lang::ArgumentError);

    // Drawing a bitmap into itself reads from the picture as it was.
    BitmapData self(2, 1, true, 0);
    self.setPixel32(0, 0, 0xFF112233);
    Matrix right(1, 0, 0, 1, 1, 0);
    self.draw(self, &right);
    EXPECT_EQ(self.getPixel32(1, 0), 0xFF112233u);

    // A Bitmap draws its bitmap data.
    Bitmap holder(BitmapData::make(1, 1, true, 0xFF00FF00));
    BitmapData target(2, 2, true, 0);
    target.draw(holder, &right);
    EXPECT_EQ(target.getPixel32(1, 0), 0xFF00FF00u);
    EXPECT_EQ(target.getPixel32(0, 0), 0u);
}

TEST(BitmapData, ColorBoundsRect) {
    BitmapData bmp(10, 8, true, 0);
    bmp.setPixel32(2, 3, 0xFF000000);
    bmp.setPixel32(6, 5, 0x80FF0000);
    // A pixel counts when its masked value equals `color`, or differs from it if `find` is false.
    // In the first row (2, 3) and (6, 5) count, so the box covers x 2 to 6 and y 3 to 5, both ends
    // included: 5 wide and 3 high.
    struct Case {
        uint32_t mask, color;
        bool find;
        Rectangle expected;
    } cases[] = {
        {0xFF000000, 0, false, {2, 3, 5, 3}},         // anything not fully transparent
        {0xFF000000, 0xFF000000, true, {2, 3, 1, 1}}, // only opaque
        {0x00FF0000, 0x00FF0000, true, {6, 5, 1, 1}}, // by colour
        {0xFFFFFFFF, 0x12345678, true, {0, 0, 0, 0}}, // none
        {0xFFFFFFFF, 0, true, {0, 0, 10, 8}},         // the background
    };
    for (const Case& c : cases)
        EXPECT_TRUE(bmp.getColorBoundsRect(c.mask, c.color, c.find).equals(c.expected))
            << std::hex << c.mask << " " << c.color << " " << c.find << ": "
            << bmp.getColorBoundsRect(c.mask, c.color, c.find).toString();
}

TEST(BitmapData, InvalidSizesAndUseAfterDisposeRaiseInvalidBitmapData) {
    // Besides empty and negative sizes, 8192 is one too many for either side, and 4096 × 4096
    // respects the side limit but holds too many pixels in total. The 8191 × 1 bitmap below must
    // still be accepted.
    for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-3, 4}, {8192, 1}, {1, 8192}, {4096, 4096}}) {
        try {
            BitmapData bmp(w, h);
            FAIL() << w << "x" << h;
        } catch (const lang::ArgumentError& e) {
            EXPECT_EQ(e.errorID(), 2015);
        }
    }
    EXPECT_NO_THROW(BitmapData(8191, 1));

    BitmapData bmp(2, 2);
    bmp.dispose();
    // Disposing twice is allowed. Afterwards the width reads as 0, while calls that touch pixels
    // throw.
    bmp.dispose();
    EXPECT_EQ(bmp.width(), 0);
    EXPECT_THROW(bmp.getPixel32(0, 0), lang::ArgumentError);
    EXPECT_THROW(bmp.fillRect(Rectangle(0, 0, 1, 1), 0), lang::ArgumentError);
    BitmapData other(1, 1);
    // A disposed bitmap is refused as a source too, although the one being written is still
    // usable.
    EXPECT_THROW(other.copyPixels(bmp, Rectangle(0, 0, 1, 1), Point()), lang::ArgumentError);
}

TEST(BitmapData, EveryWriteStampsAChangeAndReadsDoNot) {
    BitmapData source(2, 2);
    auto bytes = ByteArray::make();
    bytes->writeUnsignedInt(0xFF112233);
    // Holds one pixel and is rewound only here, so it serves a single setPixels case; another case
    // reading it would have to rewind it first.
    bytes->setPosition(0);
    struct Case {
        const char* what;
        std::function<void(BitmapData&)> act;
        bool changes;
    };
    const Case cases[] = {
        {"setPixel", [](BitmapData& b) { b.setPixel(0, 0, 0x123456); }, true},
        {"setPixel32", [](BitmapData& b) { b.setPixel32(0, 0, 0x80123456); }, true},
        {"setPixels", [&](BitmapData& b) { b.setPixels(Rectangle(0, 0, 1, 1), *bytes); }, true},
        {"copyPixels", [&](BitmapData& b) { b.copyPixels(source, source.rect(), Point()); }, true},
        {"fillRect", [](BitmapData& b) { b.fillRect(b.rect(), 0xFF000000); }, true},
        {"colorTransform",
         [](BitmapData& b) { b.colorTransform(b.rect(), ColorTransform(0.5, 0.5, 0.5, 1)); }, true},
        {"draw", [&](BitmapData& b) { b.draw(source); }, true},
        {"writable data", [](BitmapData& b) { b.data()[0] = 1; }, true},
        {"dispose", [](BitmapData& b) { b.dispose(); }, true},
        {"reads",
         [](BitmapData& b) {
             // The const reference picks the read-only data(). Calling b.data() here would pick
             // the writable one, which the case above expects to count as a change.
             const BitmapData& read = b;
             (void)read.data();
             (void)b.getPixel32(0, 0);
             (void)b.getPixels(b.rect());
             (void)b.clone();
         },
         false},
    };
    for (const Case& c : cases) {
        BitmapData bmp(2, 2);
        const uint64_t before = bmp.changes();
        c.act(bmp);
        // Only a difference is tested: the stamp need not grow by one for each change.
        EXPECT_EQ(bmp.changes() != before, c.changes) << c.what;
    }
    // A new bitmap never repeats another's stamp, so a cached picture cannot mistake one for the other.
    EXPECT_NE(BitmapData(1, 1).changes(), BitmapData(1, 1).changes());
}

// The overlay draws the splash every frame from a kept premultiplied copy: each
// way of changing the pixels must still reach the next drawing.
TEST(BitmapData, APictureDrawnOftenShowsEveryChangeOfItsPixels) {
    BitmapData bmp(2, 1, true, 0xFF0000FF);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 1);
    BitmapData::DrawOptions often;
    often.redrawnOften = true;
    auto drawn = [&](int x) {
        cairo_t* cr = cairo_create(target);
        // The target is reused between drawings, so it is wiped first; otherwise a
        // half-transparent pixel would mix with the previous picture. The operator then has to go
        // back to OVER, as CLEAR would erase instead of draw.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        bmp.drawWithCairo(cr, often);
        cairo_destroy(cr);
        // Cairo needs a flush before its surface memory is read directly, or pending drawing may
        // be absent from it.
        cairo_surface_flush(target);
        // The surface has a single row, so x alone finds the pixel and the stride does not matter.
        // ARGB32 keeps each pixel as one 32-bit word in native byte order.
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target))[x];
    };
    EXPECT_EQ(drawn(0), 0xFF0000FFu);
    // Nothing changed since the first drawing, so this one may come from the kept copy and must
    // look the same.
    EXPECT_EQ(drawn(0), 0xFF0000FFu);
    bmp.setPixel32(0, 0, 0x80FF0000);
    EXPECT_TRUE(near(drawn(0), 0x80800000, 1)); // premultiplied, as Cairo keeps it
    bmp.data()[1] = 0xFF00FF00;
    EXPECT_EQ(drawn(1), 0xFF00FF00u);
    bmp.fillRect(Rectangle(0, 0, 2, 1), 0xFFFFFFFF);
    EXPECT_EQ(drawn(0), 0xFFFFFFFFu);
    EXPECT_EQ(drawn(1), 0xFFFFFFFFu);
    cairo_surface_destroy(target);
}

TEST(BitmapData, MembersByName) {
    auto bmp = BitmapData::make(3, 2, true, 0);
    EXPECT_EQ(bmp->getProperty("width").toInt32(), 3);
    EXPECT_EQ(bmp->getProperty("transparent").toBoolean(), true);
    const lang::Value args[] = {1, 1, 0x80123456u};
    bmp->callMethod("setPixel32", args);
    // The span leaves off the colour and passes only x and y.
    EXPECT_EQ(bmp->callMethod("getPixel32", std::span(args, 2)).toUint32(), 0x80123456u);
    EXPECT_EQ(bmp->classInfo().name(), "platform.display::BitmapData");
}
