#pragma once

#include <chrono>

namespace platform::runtime {

// The runtime's time line in milliseconds since start. A real clock follows the
// steady system clock; a manual clock only moves when told to, which is how tests
// and deterministic headless runs drive the loop without sleeping.
class Clock {
  public:
    enum class Mode { Real, Manual };

    explicit Clock(Mode mode = Mode::Real);

    Mode mode() const { return mMode; }
    bool manual() const { return mMode == Mode::Manual; }

    double now() const;

    // Manual mode only. Time never runs backwards: an earlier time is ignored.
    void set(double ms);
    void advance(double ms) { set(now() + ms); }

  private:
    Mode mMode;
    std::chrono::steady_clock::time_point mStart;
    double mManualNow = 0;
};

} // namespace platform::runtime
