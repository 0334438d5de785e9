#pragma once

#include "platform/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/net/TransferQueue.h"

#include <chrono>
#include <functional>

namespace test {

// A windowless runtime on a manual clock: it is the current runtime while it
// lives, so getTimer(), setTimeout() and Timer run on it. Tests move its time
// with advanceTime() / advanceToNextFrame(); nothing sleeps.
class ManualRuntime : public platform::Runtime {
  public:
    ManualRuntime() : platform::Runtime(options()) {}

    platform::display::Stage& nativeStage() { return *stage(); }

    // Turns the loop until `done` holds, for replies from a loopback server:
    // between turns it waits on the transfers' sockets, and it gives up after
    // `ms` of real time so a silent server cannot hang a test. `stepMs`
    // moves the manual clock on each turn, for work that waits on timers too.
    bool turnUntil(const std::function<bool()>& done, int ms = 10'000, double stepMs = 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (stepMs > 0) advanceTime(stepMs);
            runOnce();
            if (!done()) platform::net::TransferQueue::of(*this)->wait(5);
        }
        return true;
    }

  private:
    static Options options() {
        Options o;
        o.manualClock = true;
        return o;
    }
};

} // namespace test
