#include "circuit/experimentalapparatus/SolveHold.h"

#include "circuit/experimentalapparatus/interfaces/ICircuitSolver.h"
#include "circuit/experimentalapparatus/interfaces/ISolverHost.h"

namespace experimentalapparatus {

SolveHold::SolveHold(const scene::display::DisplayObject& onStage)
    : mSolver(interfaces::ISolverHost::solverOf(onStage)) {
    if (mSolver) mSolver->hold();
}

SolveHold::~SolveHold() {
    if (mSolver) mSolver->release();
}

} // namespace experimentalapparatus
