#pragma once

#include <string>
#include <string_view>

namespace platform::utils {

// "%XX" escapes of the bytes of a UTF-8 text, as addresses and forms carry them.
class PercentEncoding {
  public:
    // Each byte that `keep` rejects becomes "%XX" (upper-case hex); with
    // `spaceAsPlus` a space becomes "+" instead, as in a form.
    static std::string encode(std::string_view text, bool (*keep)(unsigned char), bool spaceAsPlus = false);
    // Each well-formed "%XX" becomes its byte; a "%" without two hex digits after
    // it stays as it is. With `plusAsSpace` a "+" becomes a space, as in a form.
    static std::string decode(std::string_view text, bool plusAsSpace = false);
};

} // namespace platform::utils
