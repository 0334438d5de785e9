#pragma once

#include "platform/lang/Forward.h"

#include <memory>
#include <string>
#include <string_view>

namespace util::crypto {

// MD5 digests as 32 lower-case hexadecimal digits. Text is digested as its UTF-8 bytes.
class MD5 {
  public:
    MD5() = delete;

    static std::string hash(std::string_view s);
    // Both digest every byte whatever the position, and leave the position alone.
    // A null array throws the runtime's null-reference error.
    static std::string hashBytes(const std::shared_ptr<platform::utils::ByteArray>& s);
    static std::string hashBinary(const std::shared_ptr<platform::utils::ByteArray>& s);

    // The raw result of the latest digest: the state words A, B, C, D, each big-endian,
    // position 0; null before the first digest. Each digest installs a new array.
    static const std::shared_ptr<platform::utils::ByteArray>& digest() { return s_digest; }

  private:
    static std::string hashRaw(const uint8_t* data, size_t size);

    static inline std::shared_ptr<platform::utils::ByteArray> s_digest;
};

} // namespace util::crypto
