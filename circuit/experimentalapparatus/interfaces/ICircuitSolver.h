#pragma once

#include "circuit/experimentalapparatus/Forward.h"

namespace circuit::experimentalapparatus::interfaces {

// The circuit solver as the apparatus call it: a complete recompute of the
// bench that holds an apparatus, and the partial re-solve of a source whose
// voltage changed. Both run synchronously inside the call.
class ICircuitSolver {
  public:
    virtual ~ICircuitSolver() = default;

    virtual void checkAllChanged(BASEElectricity* changed) = 0;
    virtual void update_power(BASEElectricity* source, bool hasSetCoilPower) = 0;

    // A bench rebuilt as a whole (an opened experiment, an undo) reports every
    // apparatus it restores: between hold and the matching release those
    // reports are only remembered, and the last release recomputes once.
    // Holds nest.
    virtual void hold() {}
    virtual void release() {}
    // True inside a recompute or a charging step: results handed out now may
    // still change before the call returns (every recompute first resets each
    // apparatus to 0). The solver tells the apparatus that declare
    // `showResults` when they are final.
    virtual bool solving() const { return false; }
};

} // namespace circuit::experimentalapparatus::interfaces
