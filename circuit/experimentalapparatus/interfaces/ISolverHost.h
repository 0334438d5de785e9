#pragma once

#include "circuit/experimentalapparatus/Forward.h"

namespace scene::display {
class DisplayObject;
}

namespace experimentalapparatus::interfaces {

// What the scene root (the stage's first child) offers the apparatus: the one
// circuit solver, null until the start-up assets made it. The scene root
// implements it; the apparatus never name the scene root's class.
class ISolverHost {
  public:
    virtual ~ISolverHost() = default;

    virtual ICircuitSolver* QVR_elec() = 0;

    // The solver of the stage `object` is on; null off the stage or before
    // the solver exists.
    static ICircuitSolver* solverOf(const scene::display::DisplayObject& object);
};

} // namespace experimentalapparatus::interfaces
