#pragma once

#include "platform/Runtime.h"
#include "platform/display/Stage.h"

#include <vector>

namespace test {

// A windowless runtime on a manual clock: it is the current runtime while it
// lives, so getTimer(), setTimeout() and Timer run on it. Tests move its time
// with advanceTime() / advanceToNextFrame(); nothing sleeps.
class ManualRuntime : public platform::Runtime {
  public:
    ManualRuntime() : platform::Runtime(options()) {}

    platform::display::Stage& nativeStage() { return *stage(); }

  private:
    static Options options() {
        Options o;
        o.manualClock = true;
        return o;
    }
};

} // namespace test
