#pragma once

#include "circuit/experimentalapparatus/Forward.h"

namespace experimentalapparatus::interfaces {

// What the scene root (the stage's first child) offers the apparatus: the one
// circuit solver, null until the start-up assets made it. The scene root
// implements it; the apparatus never name the scene root's class.
class ISolverHost {
  public:
    virtual ~ISolverHost() = default;

    virtual ICircuitSolver* QVR_elec() = 0;
};

} // namespace experimentalapparatus::interfaces
