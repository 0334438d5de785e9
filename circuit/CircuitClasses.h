#pragma once

namespace circuit {

// The circuit layer's class list: fills the by-name tables of its classes and
// enters them into the class registry. Called once at start-up, after the lists
// of the layers below; later calls do nothing.
void registerCircuitClasses();

} // namespace circuit
