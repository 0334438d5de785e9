#pragma once

#include <functional>
#include <string_view>

namespace platform {

// The diagnostic trace: writes one line to standard output.
void trace(std::string_view text);

using TraceOutput = std::function<void(std::string_view)>;
// Sends trace lines to `output` instead (null: back to standard output) and
// returns the output in use before, so a test can capture and restore it.
TraceOutput setTraceOutput(TraceOutput output);

} // namespace platform
