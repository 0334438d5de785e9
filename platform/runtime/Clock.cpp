/*
 * Measures milliseconds since construction on the steady clock, or returns a hand-set time that
 * starts at 0 and moves forward only through set().
 */
#include "platform/runtime/Clock.h"

#include <cassert>

namespace platform::runtime {

Clock::Clock(Mode mode) : mMode(mode), mStart(std::chrono::steady_clock::now()) {}

double Clock::now() const {
    if (mMode == Mode::Manual) return mManualNow;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStart).count();
}

void Clock::set(double ms) {
    assert(mMode == Mode::Manual);
    if (ms > mManualNow) mManualNow = ms;
}

} // namespace platform::runtime
