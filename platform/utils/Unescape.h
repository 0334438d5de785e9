#pragma once

#include <string>
#include <string_view>

namespace platform::utils {

// Decodes the %-escapes of a text: "%XX" gives a byte, "%uXXXX" a UTF-16 code
// unit (surrogate pairs combine). Escapes that are not well formed stay as they
// are. Runs of "%XX" bytes that form UTF-8 decode as UTF-8, which is how file
// and web addresses escape names; any other byte stands for the character with
// that code (U+0000 to U+00FF), as the classic unescape reads it.
std::string unescape(std::string_view text);

} // namespace platform::utils
