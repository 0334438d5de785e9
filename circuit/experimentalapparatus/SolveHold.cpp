/*
 * Pairs one hold with one release on the solver, which must therefore outlive this object; null
 * skips both.
 */
#include "circuit/experimentalapparatus/SolveHold.h"

#include "circuit/experimentalapparatus/interfaces/ICircuitSolver.h"

namespace circuit::experimentalapparatus {

SolveHold::SolveHold(interfaces::ICircuitSolver* solver) : mSolver(solver) {
    if (mSolver) mSolver->hold();
}

SolveHold::~SolveHold() {
    if (mSolver) mSolver->release();
}

} // namespace circuit::experimentalapparatus
