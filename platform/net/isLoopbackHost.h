#pragma once

#include <string_view>

namespace platform::net {

// Whether a URL's host (as it stands between "//" and the port, brackets kept
// for IPv6) names this machine: "localhost", "[::1]" or a dotted 127.x
// address, in any letter case. Plain http is taken only to such a host, so
// credentials never cross the network unencrypted.
bool isLoopbackHost(std::string_view host);

} // namespace platform::net
