#pragma once

#include "platform/lang/Value.h"

#include <string_view>

namespace platform::lang {

// The runtime's JSON.parse: strict JSON text (a UTF-8 byte-order mark is
// skipped) into Values: objects keep their members in text order, integers
// that fit 32 bits become int, every other number a Number. Input is outside
// data, so nesting is limited and nothing recurses on the call stack.
class JSON {
  public:
    JSON() = delete;

    // Throws SyntaxError 1132 for malformed text or nesting deeper than kMaxDepth.
    static Value parse(std::string_view text);
    static constexpr int kMaxDepth = 512;
};

} // namespace platform::lang
