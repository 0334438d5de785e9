#include "platform/display/ImageCodec.h"
#include "platform/display/BitmapData.h"
#include "platform/utils/ByteArray.h"

#include <gtest/gtest.h>

using platform::display::BitmapData;
using platform::display::ImageCodec;
using platform::utils::ByteArray;

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
    BitmapData bmp(5, 3, true, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            bmp.setPixel32(x, y, (uint32_t(x * 60) << 24) | (uint32_t(y * 100) << 16) | (x * 7 << 8) | 0x42);
    auto png = ImageCodec::encodePng(bmp);
    ASSERT_GT(png->length(), 8u);
    EXPECT_EQ(png->data()[1], 'P');

    auto back = ImageCodec::decode(*png);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->transparent());
    ASSERT_EQ(back->width(), 5);
    ASSERT_EQ(back->height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(back->getPixel32(x, y), bmp.getPixel32(x, y)) << x << "," << y;
}

TEST(ImageCodec, DamagedOrOversizedFilesGiveNull) {
    EXPECT_FALSE(ImageCodec::decode(ByteArray()));
    EXPECT_FALSE(ImageCodec::decode(ByteArray(std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'})));

    BitmapData bmp(4, 4, false, 0xFF336699);
    auto png = ImageCodec::encodePng(bmp);
    auto opaque = ImageCodec::decode(*png);
    ASSERT_TRUE(opaque);
    EXPECT_FALSE(opaque->transparent());
    EXPECT_EQ(opaque->getPixel32(3, 3), 0xFF336699u);
    // Cut short inside the pixel data.
    ByteArray cut(std::vector<uint8_t>(png->data().begin(), png->data().begin() + png->length() / 2));
    EXPECT_FALSE(ImageCodec::decode(cut));

    // A header that claims more pixels than a bitmap may hold is refused before
    // anything is allocated. The width lives at bytes 16..19 of the first chunk.
    ByteArray huge(png->data());
    huge.data()[16] = 0;
    huge.data()[17] = 0;
    huge.data()[18] = 0x40; // 16384 wide
    huge.data()[19] = 0;
    EXPECT_FALSE(ImageCodec::decode(huge));
}

namespace {

// An 8×8 grey baseline JPEG whose one scan codes every coefficient as zero with
// one-symbol Huffman tables. `scanTables` is the scan's table byte (DC << 4 | AC):
// 0x00 uses the tables the file defines, 0x11 tables it never defines.
std::vector<uint8_t> tinyJpeg(uint8_t scanTables) {
    std::vector<uint8_t> f = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    f.insert(f.end(), 64, 0x01);
    const uint8_t frame[] = {0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x08, 0x00, 0x08, 0x01, 0x01, 0x11, 0x00};
    f.insert(f.end(), std::begin(frame), std::end(frame));
    // DC table 0 and AC table 0, each one symbol (category 0, end of block) coded "0".
    const uint8_t tables[] = {0xFF, 0xC4, 0x00, 0x26};
    f.insert(f.end(), std::begin(tables), std::end(tables));
    for (uint8_t kind : {0x00, 0x10}) {
        f.push_back(kind);
        f.push_back(1);
        f.insert(f.end(), 15, 0);
        f.push_back(0x00);
    }
    const uint8_t scan[] = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, scanTables,
                            0x00, 0x3F, 0x00, 0x3F, 0xFF, 0xD9}; // data "00" padded with ones, then the end
    f.insert(f.end(), std::begin(scan), std::end(scan));
    return f;
}

// A 2×1 GIF: a red pixel and one in colour 1, which a control block makes transparent.
std::vector<uint8_t> tinyGif() {
    return {'G',  'I',  'F',  '8',  '9',  'a',  2,    0,    1, 0,    0x80, 0, 0, // screen, 2-colour table
            0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,                                  // red, blue
            0x21, 0xF9, 0x04, 0x01, 0,    0,    0x01, 0x00,                      // colour 1 is transparent
            0x2C, 0,    0,    0,    0,    2,    0,    1,    0, 0x00,             // the picture, whole screen
            0x02, 0x02, 0x44, 0x0A, 0x00,                                        // codes: clear, 0, 1, end
            0x3B};
}

} // namespace

TEST(ImageCodec, SmallJpegAndGifDecode) {
    std::string error;
    auto jpeg = ImageCodec::decode(ByteArray(tinyJpeg(0x00)), &error);
    ASSERT_TRUE(jpeg) << error;
    EXPECT_FALSE(jpeg->transparent());
    EXPECT_EQ(jpeg->width(), 8);
    EXPECT_EQ(jpeg->getPixel32(7, 7), 0xFF808080u); // every coefficient zero: mid grey

    auto gif = ImageCodec::decode(ByteArray(tinyGif()), &error);
    ASSERT_TRUE(gif) << error;
    EXPECT_TRUE(gif->transparent());
    EXPECT_EQ(gif->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(gif->getPixel32(1, 0), 0x00000000u);
}

// A damaged file is an error with a reason, never a picture.
TEST(ImageCodec, DamagedJpegAndGifAreErrorsWithAReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto cut = [](std::vector<uint8_t> bytes, size_t keep) {
        bytes.resize(keep);
        return bytes;
    };
    const Case cases[] = {
        {"a scan using Huffman tables the file never defined", tinyJpeg(0x11)},
        {"a JPEG cut inside its scan", cut(tinyJpeg(0x00), tinyJpeg(0x00).size() - 3)},
        {"a JPEG cut in its header", cut(tinyJpeg(0x00), 40)},
        {"a GIF cut inside its picture data", cut(tinyGif(), tinyGif().size() - 4)},
        {"a GIF cut before its picture", cut(tinyGif(), 27)},
        {"not a picture at all", {'B', 'M', 0, 0}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ImageCodec::decode(c.bytes.data(), c.bytes.size(), &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(ImageCodec, OversizedJpegAndGifAreRefusedOnTheirHeader) {
    auto wideJpeg = tinyJpeg(0x00);
    wideJpeg[2 + 69 + 7] = 0x40; // width 0x4008: 16392 pixels
    auto wideGif = tinyGif();
    wideGif[7] = 0x40; // screen width 0x4002
    for (const auto& bytes : {wideJpeg, wideGif}) {
        std::string error;
        EXPECT_FALSE(ImageCodec::decode(bytes.data(), bytes.size(), &error));
        EXPECT_NE(error.find("larger than a bitmap"), std::string::npos) << error;
    }
}
