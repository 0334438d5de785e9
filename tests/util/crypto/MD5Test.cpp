/*
 * Checks MD5 through the one-call functions and through the incremental context, together with the
 * rotation and hex helpers of IntUtil. The one-call functions also leave their raw digest in
 * shared state, read back with digest(), so the order of calls matters in those tests. Known
 * digests pin the results, with lengths chosen around the 64-byte block and the 64-bit length
 * count.
 */
#include "util/crypto/MD5.h"
#include "util/crypto/MD5Context.h"

#include "util/IntUtil.h"

#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <gtest/gtest.h>
#include <vector>

using platform::utils::ByteArray;
using util::IntUtil;
using util::crypto::MD5;
using util::crypto::MD5Context;

namespace {
// Ends the context and joins its state words as text. By default toHex writes the lowest byte of a
// word first, which is the order MD5 digests are printed in.
std::string hexOf(MD5Context& context) {
    std::string hex;
    for (uint32_t word : context.finish())
        hex += IntUtil::toHex(static_cast<int32_t>(word));
    return hex;
}
} // namespace

TEST(MD5, MatchesTheStandardTestSuite) {
    struct Case {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Around the padding boundary: 55 bytes fit one block with the length, 56 to 65 take two.
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {"\u00e9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
    };
    // The failure message gives the length, which tells the runs of 'a' apart.
    for (const auto& c : cases)
        EXPECT_EQ(MD5::hash(c.text), c.digest) << c.text.size() << " bytes";
}

TEST(MD5, DigestsWholeByteArraysAndKeepsTheirPosition) {
    auto bytes = std::make_shared<ByteArray>();
    bytes->writeUTFBytes("abc");
    // Writing leaves the position at the end. Hashing from there would digest nothing and give the
    // d41d8cd9 value of empty input.
    EXPECT_EQ(bytes->position(), 3u);
    EXPECT_EQ(MD5::hashBinary(bytes), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MD5::hashBytes(bytes), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(bytes->position(), 3u);
}

TEST(MD5, KeepsTheRawDigestAsBigEndianStateWords) {
    // The comma operator finishes the hash before digest() is read, so this holds the digest of
    // "a".
    auto earlier = (MD5::hash("a"), MD5::digest());
    MD5::hash("");
    auto raw = MD5::digest();
    // These are pointers: a new hash must store a new byte array instead of overwriting the one
    // handed out earlier.
    ASSERT_NE(raw, earlier);
    EXPECT_EQ(raw->position(), 0u);
    // d41d8cd9 8f00b204 e9800998 ecf8427e with each group of four reversed.
    std::vector<uint8_t> expected{0xd9, 0x8c, 0x1d, 0xd4, 0x04, 0xb2, 0x00, 0x8f,
                                  0x98, 0x09, 0x80, 0xe9, 0x7e, 0x42, 0xf8, 0xec};
    EXPECT_EQ(raw->data(), expected);
    EXPECT_EQ(earlier->length(), 16u);
    EXPECT_NE(earlier->data(), expected);
}

TEST(MD5, RefusesANullByteArrayAndKeepsTheLastDigest) {
    MD5::hash("a");
    auto before = MD5::digest();
    // The null is refused before the stored digest is replaced, so digest() still returns the same
    // object.
    EXPECT_THROW(MD5::hashBinary(nullptr), platform::lang::TypeError);
    EXPECT_EQ(MD5::digest(), before);
}

// 2^29 bytes is 2^32 bits: a length that needs the high word of the 64-bit count.
TEST(MD5, CountsTheLengthOfHugeInputsInSixtyFourBits) {
    MD5Context context;
    // One block of 2^20 bytes is fed 512 times, which reaches 2^29 bytes without holding them in
    // memory.
    std::vector<uint8_t> chunk(1 << 20, 0);
    for (int i = 0; i < 512; ++i)
        context.update(chunk.data(), chunk.size());
    // The total is now 2^32 + 24 bits. A 32-bit count would keep only the 24 and give another
    // digest.
    context.update(reinterpret_cast<const uint8_t*>("abc"), 3);
    EXPECT_EQ(hexOf(context), "a3ccf7c5cf278a179e6bf3514b6931b2");
}

TEST(MD5, GivesTheSameDigestHoweverTheInputIsSplit) {
    std::string text(200, 'q');
    std::string whole = MD5::hash(text);
    // The splits fall just before, on and after the 64-byte block edge; 130 leaves two whole
    // blocks and two bytes buffered.
    for (size_t split : {1u, 63u, 64u, 65u, 130u}) {
        MD5Context context;
        context.update(reinterpret_cast<const uint8_t*>(text.data()), split);
        context.update(reinterpret_cast<const uint8_t*>(text.data()) + split, text.size() - split);
        EXPECT_EQ(hexOf(context), whole) << split;
    }
}

TEST(IntUtil, RotatesAndWritesHex) {
    // In C++, shifting a 32-bit value by 32 is undefined, so counts of 0 and 32 need care in a
    // rotation built from two shifts.
    EXPECT_EQ(IntUtil::rol(0x12345678, 0), 0x12345678);
    EXPECT_EQ(IntUtil::rol(0x12345678, 32), 0x12345678);
    // The top bit wraps round to bit 0 and the old bit 0 moves to bit 1, giving 3.
    EXPECT_EQ(IntUtil::rol(static_cast<int32_t>(0x80000001), 1), 3);
    // The result is unsigned: all bits set reads as 4294967295, not -1.
    EXPECT_EQ(IntUtil::ror(-1, 4), 4294967295u);
    EXPECT_EQ(IntUtil::ror(1, 1), 0x80000000u);
    EXPECT_EQ(IntUtil::toHex(0x12345678), "78563412");
    EXPECT_EQ(IntUtil::toHex(0x12345678, true), "12345678");
    EXPECT_EQ(IntUtil::toHex(-1), "ffffffff");
    // The lowest byte comes first, so 255 is written as ff followed by three zero bytes.
    EXPECT_EQ(IntUtil::toHex(255), "ff000000");
}
