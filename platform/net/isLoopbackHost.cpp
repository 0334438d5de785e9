/*
 * Compares the host text with the loopback forms, without any name lookup.
 */
#include "platform/net/isLoopbackHost.h"

#include <algorithm>
#include <cctype>

namespace platform::net {

bool isLoopbackHost(std::string_view host) {
    auto equalsIgnoringCase = [host](std::string_view name) {
        return host.size() == name.size() &&
               std::equal(host.begin(), host.end(), name.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (equalsIgnoringCase("localhost") || host == "[::1]") return true;
    if (!host.starts_with("127.")) return false;
    return std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

} // namespace platform::net
