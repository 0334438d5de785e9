// Any bytes as Base64 text: decoding gives bytes or an Error, never a crash, and
// accepted text re-encodes to text of the same length that decodes to the same
// bytes. Any bytes encoded decode back to themselves.
#include "util/crypto/Base64.h"

#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using platform::utils::ByteArray;
using util::crypto::Base64;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto bytes = Base64::decodeToByteArray(text);
        std::string again = Base64::encodeByteArray(*bytes);
        if (again.size() != text.size() || Base64::decodeToByteArray(again)->data() != bytes->data())
            __builtin_trap();
        Base64::decode(text);
    } catch (const platform::lang::Error&) {
    }

    ByteArray raw(std::vector<uint8_t>(data, data + size));
    if (Base64::decodeToByteArray(Base64::encodeByteArray(raw))->data() != raw.data()) __builtin_trap();
    return 0;
}
