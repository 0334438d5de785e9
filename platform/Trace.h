#pragma once

#include <string_view>

namespace platform {

// The diagnostic trace: writes one line to standard output.
void trace(std::string_view text);

} // namespace platform
