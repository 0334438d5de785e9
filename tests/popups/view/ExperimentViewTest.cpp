/*
 * Checks how a record's stored bytes and size become a picture: first when they are accepted at
 * all, then how the accepted bytes map to pixels.
 */
#include "popups/view/ExperimentView.h"

#include "model/data/ExperimentData.h"
#include "platform/display/BitmapData.h"
#include "platform/utils/ByteArray.h"

#include <gmock/gmock.h>

using model::data::ExperimentData;
using popups::view::ExperimentView;

// Bytes and size come from a stored record and may disagree, so the result is null unless the
// length is exactly width x height x 4.
TEST(ExperimentViewPicture, OnlyBytesThatFillTheStoredSizeMakeAPicture) {
    struct Case {
        const char* what;
        int width, height;
        int64_t bytes; // -1: none
        bool picture;
    };
    // A 3 x 2 picture needs 24 bytes, so 23 and 28 both fail. For 70000 x 1 the 280000 bytes do
    // match, so the size alone refuses it. 65536 x 16384 x 4 is 2^32, which wraps to 0 in 32 bits
    // and would then seem to match the empty array.
    const Case cases[] = {
        {"whole", 3, 2, 24, true},
        {"one byte short", 3, 2, 23, false},
        {"one pixel too many", 3, 2, 28, false},
        {"no bytes", 3, 2, -1, false},
        {"zero width", 0, 2, 0, false},
        {"negative height", 3, -2, 24, false},
        {"a size no stage picture has", 70000, 1, 280000, false},
        {"a size whose bytes would overflow 32 bits", 65536, 16384, 0, false},
    };
    for (const auto& c : cases) {
        ExperimentData record;
        record.setBitmapWidth(c.width);
        record.setBitmapHeight(c.height);
        if (c.bytes >= 0) {
            auto bytes = platform::utils::ByteArray::make();
            bytes->setLength(uint32_t(c.bytes));
            record.setBitmapDataByteArray(bytes);
        }
        EXPECT_EQ(ExperimentView::pictureOf(record) != nullptr, c.picture) << c.what;
    }
}

TEST(ExperimentViewPicture, BytesAreAlphaRedGreenBlueTopRowFirst) {
    ExperimentData record;
    auto bytes = platform::utils::ByteArray::make();
    for (uint8_t b : {0xFF, 0x11, 0x22, 0x33, 0x80, 0x44, 0x55, 0x66, 0xFF, 0xAA, 0xBB, 0xCC, 0xFF, 0, 0, 0})
        bytes->writeByte(b);
    // Moves the read position into the second pixel: a reader that began there would shift every
    // colour, and one that rewound without restoring it would fail the last check.
    bytes->setPosition(5);
    record.setBitmapDataByteArray(bytes);
    record.setBitmapWidth(2);
    record.setBitmapHeight(2);
    auto picture = ExperimentView::pictureOf(record);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getPixel32(0, 0), 0xFF112233u);
    // Only the alpha is compared here, because a half-transparent colour may come back rounded
    // from a bitmap that stores premultiplied values.
    EXPECT_EQ(picture->getPixel32(1, 0) >> 24, 0x80u);
    EXPECT_EQ(picture->getPixel32(0, 1), 0xFFAABBCCu);
    EXPECT_EQ(picture->getPixel32(1, 1), 0xFF000000u);
    EXPECT_EQ(bytes->position(), 5u) << "the record's bytes are left as found";
}
