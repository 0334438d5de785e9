#pragma once

namespace circuit {

// Enters the circuit layer's classes into the class registry; safe to call twice.
void registerCircuitClasses();

} // namespace circuit
