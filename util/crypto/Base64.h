#pragma once

#include "platform/lang/Forward.h"

#include <memory>
#include <string>
#include <string_view>

namespace util::crypto {

// Base64 of the standard alphabet with "=" padding and no line breaks; text
// travels as UTF-8 bytes.
class Base64 {
  public:
    Base64() = delete;

    // The alphabet in value order, then the padding character at index 64.
    static constexpr std::string_view BASE64_CHARS =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    static constexpr std::string_view version = "1.0.0";

    static std::string encode(std::string_view data);
    // Encodes every byte whatever the position, and leaves the position at the end.
    static std::string encodeByteArray(platform::utils::ByteArray& data);
    // Throws platform::lang::Error for text that is not padded Base64 of the
    // standard alphabet (a length that is not a multiple of four, any other
    // character, "=" anywhere but at the end). The result's position is 0.
    static std::shared_ptr<platform::utils::ByteArray> decodeToByteArray(std::string_view data);
    // The decoded bytes read as UTF-8 text; throws as decodeToByteArray does.
    static std::string decode(std::string_view data);
};

} // namespace util::crypto
