/*
 * Rotates 32-bit words and spells them in hex, working on the unsigned form so that right shifts
 * bring in zeros, not sign bits.
 */
#include "util/IntUtil.h"

#include <bit>

namespace util {

int32_t IntUtil::rol(int32_t x, int32_t n) {
    return static_cast<int32_t>(std::rotl(static_cast<uint32_t>(x), n & 31));
}

uint32_t IntUtil::ror(int32_t x, int32_t n) {
    return std::rotr(static_cast<uint32_t>(x), n & 31);
}

std::string IntUtil::toHex(int32_t n, bool bigEndian) {
    static constexpr char hexChars[] = "0123456789abcdef";
    auto u = static_cast<uint32_t>(n);
    std::string out;
    out.reserve(8);
    for (int k = 0; k < 4; ++k) {
        // For 0x12345678 the default order gives "78563412" and bigEndian gives "12345678".
        int j = bigEndian ? 3 - k : k;
        out += hexChars[(u >> (8 * j + 4)) & 15];
        out += hexChars[(u >> (8 * j)) & 15];
    }
    return out;
}

} // namespace util
