#pragma once

#include <functional>
#include <string_view>

namespace platform {

// The diagnostic trace, for developers: one line to standard output, and only
// when asked for (PHYSICSLAB_TRACE=1 in the environment, or setTraceEnabled).
// What a user must see goes to standard error instead, always.
void trace(std::string_view text);

// Whether trace lines reach standard output.
bool traceEnabled();
void setTraceEnabled(bool enabled);

using TraceOutput = std::function<void(std::string_view)>;
// Sends trace lines to `output` instead (null: back to standard output) and
// returns the output in use before, so a test can capture and restore it. An
// output set here hears every line, enabled or not.
TraceOutput setTraceOutput(TraceOutput output);

} // namespace platform
