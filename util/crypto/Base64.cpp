/*
 * Converts between bytes and padded Base64 text, three bytes to four characters at a time. The
 * text functions wrap the byte array ones, and both directions rely on BASE64_CHARS, which
 * encoding indexes directly and decoding uses through a reverse table. Decoding checks each group
 * before it adds that group's bytes, and an error discards the whole result.
 */
#include "util/crypto/Base64.h"

#include "platform/lang/Error.h"
#include "platform/lang/Utf16.h"
#include "platform/utils/ByteArray.h"

#include <array>

namespace util::crypto {

using platform::utils::ByteArray;

namespace {

constexpr uint8_t kInvalid = 0xFF;
// Must equal the index of "=" in BASE64_CHARS: encoding writes padding through it and decoding
// recognises padding by it.
constexpr uint8_t kPad = 64;

constexpr std::array<uint8_t, 256> makeValues() {
    std::array<uint8_t, 256> values{};
    values.fill(kInvalid);
    for (size_t i = 0; i < Base64::BASE64_CHARS.size(); ++i)
        values[static_cast<unsigned char>(Base64::BASE64_CHARS[i])] = static_cast<uint8_t>(i);
    return values;
}
// Indexed by the raw byte: "A" gives 0, "=" gives 64, and a byte outside the alphabet gives
// kInvalid.
constexpr std::array<uint8_t, 256> kValues = makeValues();

[[noreturn]] void malformed(std::string_view data, size_t byteIndex) {
    throw platform::lang::Error("Invalid Base64 text at character " +
                                std::to_string(platform::lang::Utf16::unitOffset(data, byteIndex)));
}

} // namespace

std::string Base64::encode(std::string_view data) {
    ByteArray bytes;
    bytes.writeUTFBytes(data);
    return encodeByteArray(bytes);
}

std::string Base64::encodeByteArray(ByteArray& data) {
    const auto& bytes = data.data();
    std::string out;
    // Rounds up to whole groups: 5 bytes give (5 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t b0 = bytes[i];
        uint32_t b1 = n > 1 ? bytes[i + 1] : 0;
        uint32_t b2 = n > 2 ? bytes[i + 2] : 0;
        uint32_t values[4] = {b0 >> 2, ((b0 & 0x03) << 4) | (b1 >> 4), ((b1 & 0x0F) << 2) | (b2 >> 6),
                              b2 & 0x3F};
        // n bytes fill n + 1 values and the rest become padding. The single byte 0x4D gives 19 and
        // 16, then two pads: "TQ==".
        for (size_t k = n + 1; k < 4; ++k)
            values[k] = kPad;
        for (uint32_t v : values)
            out += BASE64_CHARS[v];
    }
    data.setPosition(data.length());
    return out;
}

std::shared_ptr<ByteArray> Base64::decodeToByteArray(std::string_view data) {
    // The error points at the start of the incomplete group: for 6 bytes of text, at byte 4.
    if (data.size() % 4 != 0) malformed(data, data.size() - data.size() % 4);
    auto result = ByteArray::make();
    auto& out = result->data();
    out.reserve(data.size() / 4 * 3);
    for (size_t g = 0; g < data.size(); g += 4) {
        bool last = g + 4 == data.size();
        uint8_t d[4];
        // All four values are looked up before padding is judged, because "=" in third place is
        // allowed only if the fourth is "=" too.
        for (size_t k = 0; k < 4; ++k) {
            d[k] = kValues[static_cast<unsigned char>(data[g + k])];
            if (d[k] == kInvalid) malformed(data, g + k);
        }
        // Padding is only "xx==" or "xxx=" in the final group.
        for (size_t k = 0; k < 4; ++k) {
            bool padAllowed = last && (k == 3 || (k == 2 && d[3] == kPad));
            if (d[k] == kPad && !padAllowed) malformed(data, g + k);
        }
        // For "TQ==" this is (19 << 2) + (16 >> 4) = 77, the byte 0x4D; both pads then skip the
        // other two bytes.
        out.push_back(static_cast<uint8_t>((d[0] << 2) + ((d[1] & 0x30) >> 4)));
        if (d[2] != kPad) out.push_back(static_cast<uint8_t>(((d[1] & 0x0F) << 4) + ((d[2] & 0x3C) >> 2)));
        if (d[3] != kPad) out.push_back(static_cast<uint8_t>(((d[2] & 0x03) << 6) + d[3]));
    }
    // decode() reads from the current position, so it has to be at the start.
    result->setPosition(0);
    return result;
}

std::string Base64::decode(std::string_view data) {
    auto bytes = decodeToByteArray(data);
    return bytes->readUTFBytes(bytes->length());
}

} // namespace util::crypto
