#include "circuit/CircuitClasses.h"

namespace circuit {

void registerCircuitClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // FIXME: the apparatus classes and their records enter here as they are built;
    // the solver core has no by-name tables.
}

} // namespace circuit
