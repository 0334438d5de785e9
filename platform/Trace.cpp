#include "platform/Trace.h"

#include <cstdio>

namespace platform {

namespace {
TraceOutput& output() {
    static TraceOutput sOutput;
    return sOutput;
}
} // namespace

void trace(std::string_view text) {
    if (output()) {
        output()(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

TraceOutput setTraceOutput(TraceOutput value) {
    TraceOutput previous = std::move(output());
    output() = std::move(value);
    return previous;
}

} // namespace platform
