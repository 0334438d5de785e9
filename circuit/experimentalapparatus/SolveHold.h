#pragma once

#include "circuit/experimentalapparatus/Forward.h"

namespace scene::display {
class DisplayObject;
}

namespace experimentalapparatus {

// Holds the solver of the stage `onStage` is on for the life of the object:
// the recomputes the apparatus ask for meanwhile run once, when it ends.
class SolveHold {
  public:
    explicit SolveHold(const scene::display::DisplayObject& onStage);
    ~SolveHold();
    SolveHold(const SolveHold&) = delete;
    SolveHold& operator=(const SolveHold&) = delete;

  private:
    interfaces::ICircuitSolver* mSolver;
};

} // namespace experimentalapparatus
