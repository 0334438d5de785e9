#pragma once

#include <string_view>

namespace util {

// The diagnostic trace output of the solver and the utilities. Off until a
// sink is installed, so callers test enabled() before they format anything and
// a solve pays one load and branch when tracing is off.
class TraceChannel {
  public:
    using Sink = void (*)(std::string_view line);

    static void setSink(Sink sink) { s_sink = sink; }
    static Sink sink() { return s_sink; }
    static bool enabled() { return s_sink != nullptr; }
    static void write(std::string_view line) {
        if (s_sink) s_sink(line);
    }

  private:
    static inline Sink s_sink = nullptr;
};

} // namespace util
