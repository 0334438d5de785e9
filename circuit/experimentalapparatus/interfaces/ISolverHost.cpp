/*
 * Looks the solver up afresh through the display tree on each call and caches nothing.
 */
#include "circuit/experimentalapparatus/interfaces/ISolverHost.h"

#include "scene/display/Stage.h"

namespace experimentalapparatus::interfaces {

ICircuitSolver* ISolverHost::solverOf(const scene::display::DisplayObject& object) {
    scene::display::Stage* stage = object.stage();
    if (!stage || stage->numChildren() == 0) return nullptr;
    // The cast gives null when the first child is not a solver host, so callers must check the
    // result even on a stage.
    auto* host = dynamic_cast<ISolverHost*>(stage->getChildAt(0).get());
    return host ? host->QVR_elec() : nullptr;
}

} // namespace experimentalapparatus::interfaces
