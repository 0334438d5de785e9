/*
 * Exercises a byte buffer whose typed reads and writes share one moving position, so a test
 * writes, sets the position back to 0 and reads in the same order. Several tests also pin the
 * exact stored bytes through bytesOf, because an error made alike in both directions would survive
 * a round trip. Compression works in place on the same buffer, and zlibBomb supplies the input for
 * its output limit. Several failure tests compare bytes, position or length after the throw with
 * what they were before it.
 */
#include "platform/utils/ByteArray.h"

#include "platform/lang/Error.h"

#include <functional>
#include <gtest/gtest.h>
#include <zlib.h>

using platform::lang::EOFError;
using platform::lang::IOError;
using platform::utils::ByteArray;
using platform::utils::Endian;

namespace {
// Returns a copy, so a snapshot taken before a failing call can be compared with the buffer after
// it.
std::vector<uint8_t> bytesOf(const ByteArray& b) {
    return b.data();
}

// A zlib bomb: `mebibytes` MiB of zeros in about a kilobyte each. Every MiB is
// compressed after a full flush, which forgets the history, so one compressed
// MiB can be repeated. The stream never ends: only a limit stops inflating it.
ByteArray zlibBomb(size_t mebibytes) {
    // Zeroing matters: deflateInit reads the allocator fields, and null there selects zlib's own
    // allocator.
    z_stream zs{};
    EXPECT_EQ(deflateInit(&zs, Z_BEST_COMPRESSION), Z_OK);
    // The 64 KiB output leaves ample room for one compressed MiB of zeros. If it filled up,
    // deflate would still return Z_OK and the rest of the block would be missing.
    std::vector<uint8_t> zeros(size_t(1) << 20), out(1 << 16), bomb;
    auto flushMiB = [&] {
        zs.next_in = zeros.data();
        zs.avail_in = uInt(zeros.size());
        zs.next_out = out.data();
        zs.avail_out = uInt(out.size());
        EXPECT_EQ(deflate(&zs, Z_FULL_FLUSH), Z_OK);
        // deflate has moved next_out past the last byte it wrote, so this range is exactly the
        // block produced.
        return std::vector<uint8_t>(out.data(), zs.next_out);
    };
    bomb = flushMiB(); // with the zlib header
    // The second block has no header, so only this one can be appended again and again.
    const std::vector<uint8_t> repeated = flushMiB();
    // Z_FINISH was never sent, so deflateEnd reports Z_DATA_ERROR here; it frees the state all the
    // same.
    deflateEnd(&zs);
    // Starts at 1 because bomb already holds the first MiB: for 40, one block plus 39 repeats.
    for (size_t i = 1; i < mebibytes; ++i)
        bomb.insert(bomb.end(), repeated.begin(), repeated.end());
    return ByteArray(std::move(bomb));
}
} // namespace

TEST(ByteArray, EveryReadAndWriteRoundTripsInBothEndians) {
    for (const char* endian : {Endian::BIG, Endian::LITTLE}) {
        SCOPED_TRACE(endian);
        ByteArray b;
        b.setEndian(endian);
        b.writeBoolean(true);
        b.writeByte(-5);
        // 200 is stored as 0xC8, which a signed read would give as -56; 65535 and 4000000000 below
        // probe the wider types in the same way.
        b.writeByte(200);
        b.writeShort(-2);
        b.writeShort(65535);
        b.writeInt(-123456);
        b.writeUnsignedInt(4000000000u);
        b.writeFloat(1.5f);
        b.writeDouble(-0.1);
        b.writeUTF("h\xC3\xA9llo");
        // No length is stored with these bytes, so the reader has to ask for 4 itself.
        b.writeUTFBytes("tail");
        EXPECT_EQ(b.position(), b.length());

        b.setPosition(0);
        EXPECT_TRUE(b.readBoolean());
        EXPECT_EQ(b.readByte(), -5);
        EXPECT_EQ(b.readUnsignedByte(), 200);
        EXPECT_EQ(b.readShort(), -2);
        EXPECT_EQ(b.readUnsignedShort(), 65535);
        EXPECT_EQ(b.readInt(), -123456);
        EXPECT_EQ(b.readUnsignedInt(), 4000000000u);
        EXPECT_EQ(b.readFloat(), 1.5f);
        EXPECT_EQ(b.readDouble(), -0.1);
        EXPECT_EQ(b.readUTF(), "h\xC3\xA9llo");
        // Everything before the tail, including the two-byte prefix of writeUTF, must be consumed
        // exactly for 4 bytes to be left.
        EXPECT_EQ(b.bytesAvailable(), 4u);
        EXPECT_EQ(b.readUTFBytes(4), "tail");
        EXPECT_EQ(b.bytesAvailable(), 0u);
    }

    // A round trip would also pass if setEndian did nothing, so the stored bytes are compared
    // here. big is never given an order, which pins big-endian as the default.
    ByteArray big, little;
    little.setEndian(Endian::LITTLE);
    big.writeInt(0x12345678);
    little.writeInt(0x12345678);
    EXPECT_EQ(bytesOf(big), (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(bytesOf(little), (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12}));
    EXPECT_THROW(big.setEndian("middle"), platform::lang::ArgumentError);
}

TEST(ByteArray, UtfCarriesAByteLengthPrefix) {
    ByteArray b;
    b.writeUTF("\xE4\xB8\xAD"); // one character, three bytes
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{0, 3, 0xE4, 0xB8, 0xAD}));
    // The prefix has two bytes and so counts up to 65535; 65536 is the first length that does not
    // fit.
    EXPECT_THROW(b.writeUTF(std::string(65536, 'x')), platform::lang::RangeError);
    // Still 2 + 3 bytes: the refused string left neither a prefix nor any text behind.
    EXPECT_EQ(b.length(), 5u);
}

// The buffer holds 00 00 00 10 01. From position 2, readUTF can read its prefix of 16 but finds
// one byte after it, so it has to step back over the prefix when it throws.
TEST(ByteArray, ReadPastTheEndThrowsAndLeavesThePosition) {
    ByteArray b;
    b.writeShort(0);
    b.writeShort(0x0010); // a UTF prefix that promises 16 bytes
    b.writeByte(1);
    ByteArray sink;
    // The lambdas hold b and sink by reference, so each read acts on the position set just before
    // it in the loop.
    std::pair<const char*, std::function<void()>> reads[] = {
        {"readInt", [&] { b.readInt(); }},
        {"readUnsignedInt", [&] { b.readUnsignedInt(); }},
        {"readFloat", [&] { b.readFloat(); }},
        {"readDouble", [&] { b.readDouble(); }},
        {"readUTF", [&] { b.readUTF(); }},
        {"readUTFBytes", [&] { b.readUTFBytes(6); }},
        {"readMultiByte", [&] { b.readMultiByte(6, "gb2312"); }},
        {"readBytes", [&] { b.readBytes(sink, 0, 6); }},
    };
    for (auto& [name, read] : reads) {
        b.setPosition(2); // three bytes left
        EXPECT_THROW(read(), EOFError) << name;
        EXPECT_EQ(b.position(), 2u) << name;
    }
    b.setPosition(5);
    EXPECT_THROW(b.readByte(), EOFError);
    EXPECT_EQ(b.position(), 5u);
    // The failed readBytes must not have grown its target either.
    EXPECT_EQ(sink.length(), 0u);
}

TEST(ByteArray, CompressesWithZlibAndDeflate) {
    // 200 phrases of 12 bytes make 2400 bytes with only seven different digits, repetitive enough
    // to shrink under either algorithm.
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "resistor " + std::to_string(i % 7) + "; ";
    for (const char* algorithm : {"zlib", "deflate"}) {
        SCOPED_TRACE(algorithm);
        ByteArray b;
        b.writeUTFBytes(text);
        b.compress(algorithm);
        EXPECT_LT(b.length(), text.size());
        EXPECT_EQ(b[0] == 0x78, std::string(algorithm) == "zlib"); // only zlib has the header
        b.uncompress(algorithm);
        // uncompress leaves the position at the start, so the read below needs no rewind.
        EXPECT_EQ(b.position(), 0u);
        EXPECT_EQ(b.readUTFBytes(b.length()), text);
    }
}

TEST(ByteArray, DamagedDataThrowsIOErrorAndKeepsTheBytes) {
    ByteArray good;
    good.writeUTFBytes("a circuit that will be cut short");
    good.compress();
    ByteArray truncated;
    truncated.writeBytes(good, 0, good.length() / 2);
    // 0x78 0x9C is a valid zlib header, so the failure comes from the body: the low bits of 0xFF
    // select a block type that deflate reserves.
    ByteArray garbage(std::vector<uint8_t>{0x78, 0x9C, 0xFF, 0xFF, 0x00, 0x12});
    for (ByteArray* b : {&truncated, &garbage}) {
        // A position other than 0 shows whether a failed call rewinds the buffer.
        b->setPosition(1);
        auto before = bytesOf(*b);
        EXPECT_THROW(b->uncompress(), IOError);
        EXPECT_EQ(bytesOf(*b), before);
        EXPECT_EQ(b->position(), 1u);
    }
}

TEST(ByteArray, UncompressRefusesDataThatExpandsPastItsLimit) {
    // 40 MiB from some forty kilobytes, against a limit of 32 MiB.
    ByteArray bomb = zlibBomb(40);
    // The input itself is far below the limit, so only the inflated size can trigger the refusal.
    ASSERT_LT(bomb.length(), 1u << 20);
    const auto before = bytesOf(bomb);
    try {
        bomb.uncompress("zlib", size_t(32) << 20);
        ADD_FAILURE() << "a bomb inflated";
    } catch (const IOError& e) {
        // 33554432 is 32 << 20, the limit passed above; the message check tells this refusal from
        // an IOError for damaged data.
        EXPECT_NE(e.message().find("expands past 33554432 bytes"), std::string::npos) << e.message();
    }
    EXPECT_EQ(bytesOf(bomb), before);

    // The limit is the largest length allowed, not one less.
    ByteArray exact(std::vector<uint8_t>(4096, 7));
    exact.compress();
    // Copied while still compressed, so the same input can be tried against both limits after
    // exact has been inflated.
    ByteArray tooLong = exact;
    exact.uncompress("zlib", 4096);
    EXPECT_EQ(exact.length(), 4096u);
    EXPECT_THROW(tooLong.uncompress("zlib", 4095), IOError);
}

TEST(ByteArray, MultiByteGb2312RoundTripsChineseText) {
    const std::string text = "\xE7\x94\xB5\xE8\xB7\xAF ok"; // 电路 ok
    ByteArray b;
    b.writeMultiByte(text, "gb2312");
    // Each Chinese character takes three bytes in UTF-8 but two here, so nine bytes of text become
    // seven.
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{0xB5, 0xE7, 0xC2, 0xB7, ' ', 'o', 'k'}));
    b.setPosition(0);
    EXPECT_EQ(b.readMultiByte(b.length(), "gb2312"), text);
    EXPECT_EQ(b.bytesAvailable(), 0u);
}

TEST(ByteArray, MultiByteUsesTheNamedCharacterSet) {
    // The windows-1252 text is written as two adjacent literals because a 1 straight after \xAC
    // would be taken as part of the hex escape.
    struct Case {
        const char* charSet;
        std::string text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"iso-8859-1", "caf\xC3\xA9", {'c', 'a', 'f', 0xE9}},
        {"windows-1252",
         "\xE2\x82\xAC"
         "1",
         {0x80, '1'}},
        {"utf-16le", "A\xE4\xB8\xAD", {'A', 0, 0x2D, 0x4E}},
        {"big5", "\xE4\xB8\xAD", {0xA4, 0xA4}},
        {"UTF-8", "\xE4\xB8\xAD", {0xE4, 0xB8, 0xAD}},
        // A name no converter knows reads and writes UTF-8.
        {"no-such-set", "\xE4\xB8\xAD", {0xE4, 0xB8, 0xAD}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charSet);
        ByteArray b;
        b.writeMultiByte(c.text, c.charSet);
        EXPECT_EQ(bytesOf(b), c.bytes);
        b.setPosition(0);
        EXPECT_EQ(b.readMultiByte(b.length(), c.charSet), c.text);
    }

    // Text that grows many times over in its encoding arrives whole.
    std::string many(20000, 'x');
    ByteArray wide;
    wide.writeMultiByte(many, "utf-32le");
    // Four bytes for each of the 20000 characters, with no byte order mark added.
    EXPECT_EQ(wide.length(), 80000u);
    wide.setPosition(0);
    EXPECT_EQ(wide.readMultiByte(wide.length(), "utf-32le"), many);
}

TEST(ByteArray, ToStringHonoursTheByteOrderMark) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::string text;
    };
    // The mark selects the encoding and is dropped from the text; without one the bytes are read
    // as UTF-8. FF FE 00 00 also begins with the UTF-16 mark FF FE, so the longer mark has to win.
    // The bytes 3D D8 00 DE form the surrogate pair D83D DE00, one character.
    const Case cases[] = {
        {{'h', 0xC3, 0xA9}, "h\xC3\xA9"},
        {{0xEF, 0xBB, 0xBF, '<', 'a'}, "<a"},
        {{0xFF, 0xFE, '<', 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE}, "<\xC3\xA9\xF0\x9F\x98\x80"},
        {{0xFE, 0xFF, 0, '{', 0, '}', 0}, "{}"}, // the odd last byte is no character
        {{0xFF, 0xFE, 0, 0, '[', 0, 0, 0}, "["},
        {{0, 0, 0xFE, 0xFF, 0, 1, 0xF6, 0x00}, "\xF0\x9F\x98\x80"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteArray(c.bytes).toString(), c.text) << c.text;
}
