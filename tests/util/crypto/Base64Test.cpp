/*
 * Checks Base64 in both directions, for text and for byte arrays. Text is encoded as its UTF-8
 * bytes, output is one unbroken line with padding, and the decoder accepts only complete,
 * well-placed groups of four characters. Malformed input must throw an error whose message names a
 * character position.
 */
#include "util/crypto/Base64.h"

#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <gtest/gtest.h>

using platform::utils::ByteArray;
using util::crypto::Base64;

TEST(Base64, MatchesTheStandardTestVectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    // Lengths from 0 to 6 bytes cover the three endings: one leftover byte gives two padding
    // signs, two give one, and none gives none.
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::encode(c.plain), c.encoded);
        EXPECT_EQ(Base64::decode(c.encoded), c.plain);
    }
}

TEST(Base64, CarriesTextAsUtf8) {
    // U+00E9 is the two bytes C3 A9 in UTF-8, hence one padding sign.
    EXPECT_EQ(Base64::encode("\u00e9"), "w6k=");
    EXPECT_EQ(Base64::decode("w6k="), "\u00e9");
    EXPECT_EQ(Base64::decode(Base64::encode("\u4e2d\u6587 \U0001F600")), "\u4e2d\u6587 \U0001F600");
}

TEST(Base64, EncodesEveryByteWhateverThePosition) {
    ByteArray bytes(std::vector<uint8_t>{0xFF, 0x00, 0xFE, 0x10});
    // With the position at the end, an encoder that read from there would find no bytes. The
    // position must also still be 4 afterwards.
    bytes.setPosition(bytes.length());
    EXPECT_EQ(Base64::encodeByteArray(bytes), "/wD+EA==");
    EXPECT_EQ(bytes.position(), 4u);

    auto decoded = Base64::decodeToByteArray("/wD+EA==");
    EXPECT_EQ(decoded->position(), 0u);
    EXPECT_EQ(decoded->data(), bytes.data());
}

TEST(Base64, WritesLongInputOnOneLine) {
    std::string encoded = Base64::encode(std::string(1000, 'x'));
    // 1000 bytes make 333 full groups of three and one leftover byte, so 334 groups of four
    // characters: 1336.
    EXPECT_EQ(encoded.size(), 1336u);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
}

TEST(Base64, RejectsMalformedText) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"Zm9", "Invalid Base64 text at character 0"},
        {"Zm9vY", "Invalid Base64 text at character 4"},
        {"Zm 9", "Invalid Base64 text at character 2"},
        {"Zm9v\nYmFy", "Invalid Base64 text at character 8"},
        {"Zm-v", "Invalid Base64 text at character 2"},
        {"Z=9v", "Invalid Base64 text at character 1"},
        {"Zg==Zm9v", "Invalid Base64 text at character 2"},
        {"Z===", "Invalid Base64 text at character 1"},
        {"Zm=v", "Invalid Base64 text at character 2"},
        {"====", "Invalid Base64 text at character 0"},
        {"\u00e9\u00e9", "Invalid Base64 text at character 0"},
    };
    // An incomplete last group is reported at its start and before other faults: "Zm9v\nYmFy" has
    // nine characters, so it fails at 8, not at the line break at 4. With a length divisible by
    // four, the position is that of the first misplaced character.
    for (const auto& c : cases) {
        try {
            Base64::decodeToByteArray(c.text);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const platform::lang::Error& e) {
            EXPECT_EQ(e.message(), c.message) << c.text;
        }
    }
}
