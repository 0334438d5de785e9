#pragma once

#include "util/serialization/json/JSONToken.h"

#include <cstdint>
#include <string>

namespace util::serialization::json {

// Splits JSON text into tokens, one UTF-16 code unit at a time, so that every
// position it reports counts code units. It owns the one token it hands out and
// overwrites it for each new token: nothing is allocated per token.
class JSONTokenizer {
  public:
    JSONTokenizer(std::string s, bool strict);

    // The next token, or null at the end of the text.
    JSONToken* getNextToken();
    [[noreturn]] void parseError(const std::string& message) const;

  private:
    // `ch` at the end of the text: the runtime's empty string.
    static constexpr int32_t END = -1;

    int32_t nextChar();
    void skipIgnored();
    void skipWhite();
    void skipComments();
    bool isWhiteSpace(int32_t c) const;
    static bool isDigit(int32_t c);
    static bool isHexDigit(int32_t c);
    JSONToken* readNumber();
    JSONToken* readString();
    JSONToken* readWord(const char* word, JSONTokenType type, platform::lang::Value value);
    std::string unescapeString(size_t begin, size_t end) const;
    JSONToken* create(JSONTokenType type, platform::lang::Value value);
    static std::string charText(int32_t c);

    bool strict;
    std::string jsonString;
    std::u16string units;
    // May run past the end of the text: every read advances it.
    int64_t loc = 0;
    int32_t ch = END;
    JSONToken token;
};

} // namespace util::serialization::json
