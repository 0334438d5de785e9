#include "platform/Trace.h"

#include <cstdio>

namespace platform {

void trace(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

} // namespace platform
