/*
 * Computes MD5 over input that arrives in pieces. update() cuts the bytes into 64-byte blocks,
 * transform() mixes each block into the running state, and an incomplete block waits in the buffer
 * for the next call. finish() sends the padding and the length through update() as well, so it
 * changes the context and belongs after the last piece.
 */
#include "util/crypto/MD5Context.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace util::crypto {

namespace {

// The sine-derived additive constants, in step order.
constexpr uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rotation amounts, four per round.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Chooses bit by bit: where x has a 1 the result takes y, elsewhere z.
uint32_t f(uint32_t x, uint32_t y, uint32_t z) {
    return (x & y) | (~x & z);
}
// The same choice with z as the selector: x where z has a 1, elsewhere y.
uint32_t g(uint32_t x, uint32_t y, uint32_t z) {
    return (x & z) | (y & ~z);
}
uint32_t h(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}
uint32_t i(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (x | ~z);
}

} // namespace

void MD5Context::transform(const uint8_t* block) {
    uint32_t x[16];
    // Words are read lowest byte first on any host: bytes 80 00 00 00 (hex) give 0x00000080. The
    // casts keep the shift by 24 in unsigned arithmetic.
    for (int k = 0; k < 16; ++k)
        x[k] = static_cast<uint32_t>(block[4 * k]) | static_cast<uint32_t>(block[4 * k + 1]) << 8 |
               static_cast<uint32_t>(block[4 * k + 2]) << 16 | static_cast<uint32_t>(block[4 * k + 3]) << 24;
    uint32_t a = mState[0], b = mState[1], c = mState[2], d = mState[3];
    // One step: a becomes b + rol(a + func(b, c, d) + word + constant), then the
    // four registers rotate.
    auto step = [&](uint32_t mixed, int k, int word) {
        // `next` needs the old values of all four registers, so it is computed before they move.
        // The step number picks the rotation: k = 17 uses row 1, column 1, which is 9.
        uint32_t next = b + std::rotl(a + mixed + x[word] + kT[k], kShift[k / 16][k % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    };
    for (int k = 0; k < 16; ++k)
        step(f(b, c, d), k, k);
    // The later rounds visit the same 16 words in other orders: here 1, 6, 11, 0 and so on.
    for (int k = 16; k < 32; ++k)
        step(g(b, c, d), k, (5 * k + 1) % 16);
    for (int k = 32; k < 48; ++k)
        step(h(b, c, d), k, (3 * k + 5) % 16);
    for (int k = 48; k < 64; ++k)
        step(i(b, c, d), k, (7 * k) % 16);
    // Added to the previous state, modulo 2^32, so each block's result depends on all blocks
    // before it.
    mState[0] += a;
    mState[1] += b;
    mState[2] += c;
    mState[3] += d;
}

void MD5Context::update(const uint8_t* data, size_t size) {
    mTotalBytes += size;
    // A waiting partial block is completed first to keep the byte order. With 60 bytes buffered
    // and 10 arriving, 4 complete the block and the other 6 end up in the buffer.
    if (mBuffered) {
        size_t take = std::min(size, 64 - mBuffered);
        std::memcpy(mBuffer.data() + mBuffered, data, take);
        mBuffered += take;
        data += take;
        size -= take;
        if (mBuffered < 64) return;
        transform(mBuffer.data());
        mBuffered = 0;
    }
    // Whole blocks are mixed straight from the caller's memory; only a remainder below 64 bytes is
    // copied.
    for (; size >= 64; data += 64, size -= 64)
        transform(data);
    std::memcpy(mBuffer.data(), data, size);
    mBuffered = size;
}

std::array<uint32_t, 4> MD5Context::finish() {
    // Taken before the update() below, which adds the padding to mTotalBytes too.
    uint64_t bits = mTotalBytes * 8;
    // The marker byte 0x80 is followed by zeros. 72 bytes cover the longest case: with 56
    // buffered, the padding is 120 - 56 = 64, plus 8 for the length.
    uint8_t tail[72] = {0x80};
    // Pad to 56 bytes past a block boundary, then the length, low word first.
    size_t padding = (mBuffered < 56 ? 56 : 120) - mBuffered;
    for (int k = 0; k < 8; ++k)
        tail[padding + k] = static_cast<uint8_t>(bits >> (8 * k));
    // Buffered bytes, padding and length add up to 64 or 128, so nothing stays buffered and the
    // state is final. With 3 buffered: 3 + 53 + 8 = 64.
    update(tail, padding + 8);
    return mState;
}

} // namespace util::crypto
