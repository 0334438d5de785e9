#pragma once

#include "circuit/experimentalapparatus/Forward.h"

namespace circuit::experimentalapparatus {

// Holds `solver` (none: nothing) for the life of the object: the recomputes
// the apparatus ask for meanwhile run once, when it ends.
class SolveHold {
  public:
    explicit SolveHold(interfaces::ICircuitSolver* solver);
    ~SolveHold();
    SolveHold(const SolveHold&) = delete;
    SolveHold& operator=(const SolveHold&) = delete;

  private:
    interfaces::ICircuitSolver* mSolver;
};

} // namespace circuit::experimentalapparatus
