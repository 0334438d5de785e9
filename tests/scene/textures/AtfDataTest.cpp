/*
 * Feeds hand-built byte arrays to AtfData and checks the signature test, the decoded header and
 * the two kinds of refusal. The header helper writes a six-byte prefix and appends the descriptor
 * (format, width exponent, height exponent, level count), so a test states little more than the
 * bytes it is about. An unknown format byte has to stay distinguishable from malformed data by the
 * type of the exception.
 */
#include "scene/textures/AtfData.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <gtest/gtest.h>

using platform::utils::ByteArray;
using scene::textures::AtfData;

namespace {

std::shared_ptr<ByteArray> atfBytes(std::vector<uint8_t> b) {
    return std::make_shared<ByteArray>(std::move(b));
}

// "ATF", bytes 3 to 5, then the descriptor at 6 (short) or, with byte 6 = 255, at 12 (long).
std::shared_ptr<ByteArray> header(std::vector<uint8_t> descriptor, bool longHeader = false,
                                  uint8_t byte5 = 0) {
    std::vector<uint8_t> b = {'A', 'T', 'F', 0, 0, byte5};
    if (longHeader) b.insert(b.end(), {255, 0, 0, 0, 0, 0});
    b.insert(b.end(), descriptor.begin(), descriptor.end());
    return atfBytes(std::move(b));
}

} // namespace

TEST(AtfData, RecognisesTheSignatureOnly) {
    // Three bytes are enough here, although the constructor refuses the same three bytes further
    // down because no descriptor follows them.
    EXPECT_TRUE(AtfData::isAtfData(ByteArray({'A', 'T', 'F'})));
    EXPECT_FALSE(AtfData::isAtfData(ByteArray({'A', 'T'})));
    EXPECT_FALSE(AtfData::isAtfData(ByteArray()));
    EXPECT_FALSE(AtfData::isAtfData(ByteArray({'a', 't', 'f'})));
}

TEST(AtfData, ReadsShortAndLongHeaders) {
    struct Case {
        std::shared_ptr<ByteArray> data;
        const char* format;
        int width, height, levels;
    };
    // Sizes are powers of two: {2, 10, 9, 11} gives 2^10 x 2^9 = 1024 x 512 with 11 levels. In
    // byte 5 the bits above the lowest replace the descriptor's level count, 0x16 >> 1 = 11, while
    // 0x01, with the lowest bit set, leaves one level although the descriptor says 9.
    const Case cases[] = {
        {header({2, 10, 9, 11}), "compressed", 1024, 512, 11},
        {header({5, 11, 11, 1}, true), "compressedAlpha", 2048, 2048, 1},
        {header({5, 11, 11, 1}, true, 0x16), "compressedAlpha", 2048, 2048, 11},
        {header({5, 11, 11, 9}, true, 0x01), "compressedAlpha", 2048, 2048, 1},
        // Byte 5 counts only in the long header.
        {header({1, 3, 2, 2}, false, 0x16), "bgra", 8, 4, 2},
        {header({0, 0, 0, 1}), "bgra", 1, 1, 1},
    };
    for (const Case& c : cases) {
        const AtfData atf(c.data);
        EXPECT_EQ(atf.format(), c.format);
        EXPECT_EQ(atf.width(), c.width);
        EXPECT_EQ(atf.height(), c.height);
        EXPECT_EQ(atf.numTextures(), c.levels);
        EXPECT_EQ(atf.data(), c.data);
    }
    // A long header takes 12 bytes and its descriptor 4, so reading ends at position 16.
    const auto data = header({0, 1, 1, 1}, true);
    AtfData atf(data);
    EXPECT_EQ(data->position(), 16u);
}

TEST(AtfData, UnknownFormatByte) {
    try {
        AtfData atf(header({6, 1, 1, 1}));
        FAIL();
    } catch (const platform::lang::Error& e) {
        EXPECT_STREQ(e.what(), "Invalid ATF format");
        // The catch above also takes an ArgumentError, which is kept for malformed data, so the
        // type is checked separately.
        EXPECT_EQ(dynamic_cast<const platform::lang::ArgumentError*>(&e), nullptr);
    }
}

TEST(AtfData, RefusesShortAndHostileHeaders) {
    const std::shared_ptr<ByteArray> cases[] = {
        atfBytes({'A', 'T', 'F'}),
        atfBytes({'A', 'T', 'G', 0, 0, 0, 0, 1, 1, 1}),
        header({2, 10, 9}),                         // cut before the level count
        header({}, true),                           // long header without a descriptor
        atfBytes({'A', 'T', 'F', 0, 0, 0, 255, 0}), // long header cut in the middle
        header({0, 15, 1, 1}),                      // 32768 pixels wide: above the GPU's limit
        header({0, 1, 200, 1}),                     // 2^200 pixels high
        header({0, 2, 2, 0}),                       // no level
        header({0, 2, 1, 4}),                       // more levels than a 4 x 2 texture has
        header({0, 2, 1, 0}, true, 0x40),           // 32 levels by byte 5
    };
    for (const auto& data : cases) {
        try {
            AtfData atf(data);
            ADD_FAILURE() << "accepted " << data->length() << " bytes";
        } catch (const platform::lang::ArgumentError& e) {
            EXPECT_STREQ(e.what(), "Invalid ATF data");
        }
    }
}
