#pragma once

namespace laboratory {

// The laboratory layer's class list: enters its classes into the class registry
// under their qualified names. Called once at start-up, after the lists of the
// layers below; later calls do nothing.
void registerLaboratoryClasses();

} // namespace laboratory
