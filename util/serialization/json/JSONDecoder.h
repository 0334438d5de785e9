#pragma once

#include "util/serialization/json/JSONTokenizer.h"

#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"

#include <string>

namespace util::serialization::json {

// Recursive-descent reader of JSON text into dynamic values; the whole text is
// decoded by the constructor. `strict` off accepts NaN, hexadecimal numbers,
// leading and trailing commas, no-break spaces and raw control characters in
// strings, and ignores anything after the first value.
class JSONDecoder {
  public:
    // Deeper nesting is refused: each level costs stack, and the text is outside input.
    static constexpr int MAX_DEPTH = 512;

    JSONDecoder(std::string s, bool strict);

    const platform::lang::Value& getValue() const { return value; }

  private:
    JSONToken* nextToken();
    JSONToken* nextValidToken();
    void checkValidToken();
    platform::lang::Value parseValue();
    platform::lang::ArrayPtr parseArray();
    platform::lang::ObjectPtr parseObject();
    // Counts one level of nesting for as long as it lives; refuses one too many.
    class Level {
      public:
        explicit Level(JSONDecoder& decoder);
        ~Level() { --mDecoder.depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

      private:
        JSONDecoder& mDecoder;
    };
    // After the opening bracket or brace: whether the container closes at once.
    bool opensEmpty(JSONTokenType close, char closeChar);
    // After an element or member: whether the container closes there.
    bool closesAfterMember(JSONTokenType close, char closeChar);
    // The current token as it appears in messages.
    std::string tokenText() const;

    bool strict;
    platform::lang::Value value;
    JSONTokenizer tokenizer;
    JSONToken* token = nullptr;
    int depth = 0;
};

} // namespace util::serialization::json
