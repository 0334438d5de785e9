#pragma once

#include "platform/lang/Value.h"

#include <string>

namespace util::serialization::json {

// The JSON codec's entry points. This codec is its own, separate from the
// runtime's built-in parser.
class JSON {
  public:
    JSON() = delete;

    // Throws JSONParseError on malformed text.
    static platform::lang::Value decode(const std::string& s, bool strict = true);
    // Throws ArgumentError for a value that contains itself.
    static std::string encode(const platform::lang::Value& o);
};

} // namespace util::serialization::json
