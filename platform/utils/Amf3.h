#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::utils::amf3 {

// Type markers of the AMF 3 format.
enum Marker : uint8_t {
    Undefined = 0x00,
    Null = 0x01,
    False = 0x02,
    True = 0x03,
    Integer = 0x04,
    Double = 0x05,
    String = 0x06,
    XmlDocument = 0x07,
    Date = 0x08,
    Array = 0x09,
    Object = 0x0A,
    Xml = 0x0B,
    ByteArray = 0x0C,
    VectorInt = 0x0D,
    VectorUInt = 0x0E,
    VectorDouble = 0x0F,
    VectorObject = 0x10,
    Dictionary = 0x11,
};

// Integers travel in 29 bits: [-2^28, 2^28 - 1]; anything else goes as a double.
constexpr int32_t kMinInteger = -0x10000000;
constexpr int32_t kMaxInteger = 0x0FFFFFFF;
// The largest length or index an inline-flagged U29 can carry.
constexpr uint32_t kMaxLength = 0x0FFFFFFF;
// Values nested deeper than this are refused both ways, so anything the writer
// produces the reader takes back, and hostile input cannot exhaust the stack.
constexpr int kMaxDepth = 256;
// Text that a reader may build, beyond 16 times the size of its input: a text
// read once can be repeated by two-byte references, so without a limit a few
// megabytes could demand gigabytes.
constexpr size_t kTextAllowance = size_t(64) << 20;

} // namespace platform::utils::amf3
