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
