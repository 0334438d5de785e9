#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace util::crypto {

// Incremental MD5: bytes are fed in any number of pieces and the message length
// is counted in 64 bits, so inputs of any size digest by the standard.
class MD5Context {
  public:
    void update(const uint8_t* data, size_t size);
    // Pads, counts the length in, and gives the final state words A, B, C, D.
    // The context must not be updated afterwards.
    std::array<uint32_t, 4> finish();

  private:
    void transform(const uint8_t* block);

    std::array<uint32_t, 4> mState{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    uint64_t mTotalBytes = 0;
    std::array<uint8_t, 64> mBuffer{};
    size_t mBuffered = 0;
};

} // namespace util::crypto
