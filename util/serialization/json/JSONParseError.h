#pragma once

#include "platform/lang/Error.h"

#include <cstdint>
#include <string>

namespace util::serialization::json {

// Every malformed JSON text ends in this error. The location is the reader's
// position in UTF-16 code units when the fault was found; at the end of the text
// it can lie past the text's length.
class JSONParseError : public platform::lang::Error {
  public:
    explicit JSONParseError(std::string message = "", int64_t location = 0, std::string text = "")
        : Error(std::move(message), 0), _location(location), _text(std::move(text)) {}

    const char* name() const override { return "JSONParseError"; }
    int64_t location() const { return _location; }
    const std::string& text() const { return _text; }

  private:
    int64_t _location;
    std::string _text;
};

} // namespace util::serialization::json
