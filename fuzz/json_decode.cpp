// Any bytes as JSON text, strict and lenient: decoding either gives a value or a
// JSONParseError, never a crash; and what the encoder writes of a decoded value
// decodes strictly to a value that is written the same way.
#include "util/serialization/json/JSON.h"
#include "util/serialization/json/JSONParseError.h"

#include <cstddef>
#include <cstdint>
#include <string>

using util::serialization::json::JSON;
using util::serialization::json::JSONParseError;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (bool strict : {true, false}) {
        try {
            std::string once = JSON::encode(JSON::decode(text, strict));
            std::string twice = JSON::encode(JSON::decode(once, true));
            if (once != twice) __builtin_trap();
        } catch (const JSONParseError&) {
        }
    }
    return 0;
}
