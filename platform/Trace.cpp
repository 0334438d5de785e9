#include "platform/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
TraceOutput& output() {
    static TraceOutput sOutput;
    return sOutput;
}

bool& enabled() {
    static bool sEnabled = [] {
        const char* value = std::getenv("PHYSICSLAB_TRACE");
        return value && std::strcmp(value, "1") == 0;
    }();
    return sEnabled;
}
} // namespace

void trace(std::string_view text) {
    if (output()) {
        output()(text);
        return;
    }
    if (!enabled()) return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    // Read as they come, through a pipe too (a developer filtering them, a
    // benchmark timing the start-up from outside), not when a buffer fills.
    std::fflush(stdout);
}

bool traceEnabled() {
    return enabled();
}

void setTraceEnabled(bool value) {
    enabled() = value;
}

TraceOutput setTraceOutput(TraceOutput value) {
    TraceOutput previous = std::move(output());
    output() = std::move(value);
    return previous;
}

} // namespace platform
