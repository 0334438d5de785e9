#pragma once

namespace util::serialization::json {

// The token types the tokenizer hands to the decoder. The value 5 is unused.
// NOTE: the literals carry a trailing underscore because TRUE, FALSE, NULL and
// NAN are preprocessor macros in common C headers.
enum class JSONTokenType : int {
    UNKNOWN = -1,
    COMMA = 0,
    LEFT_BRACE = 1,
    RIGHT_BRACE = 2,
    LEFT_BRACKET = 3,
    RIGHT_BRACKET = 4,
    COLON = 6,
    TRUE_ = 7,
    FALSE_ = 8,
    NULL_ = 9,
    STRING = 10,
    NUMBER = 11,
    NAN_ = 12,
};

} // namespace util::serialization::json
