#pragma once

#include <cstdint>
#include <string>

namespace util {

// 32-bit rotations and the hexadecimal form of a word. Shift counts are taken modulo 32.
class IntUtil {
  public:
    IntUtil() = delete;

    static int32_t rol(int32_t x, int32_t n);
    static uint32_t ror(int32_t x, int32_t n);
    // Eight lower-case digits, two per byte, high nibble first within a byte; the
    // bytes least significant first unless `bigEndian`.
    static std::string toHex(int32_t n, bool bigEndian = false);
};

} // namespace util
