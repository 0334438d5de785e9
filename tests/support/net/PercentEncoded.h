#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace test {

// `text` as one path segment for a loopback server: every byte but letters and
// digits percent-encoded, so slashes and spaces survive the trip.
inline std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace test
