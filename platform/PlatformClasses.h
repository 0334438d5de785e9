#pragma once

namespace platform {

// Enters every class of the runtime layer into the class registry, so that
// lookups by qualified name and AMF aliases find them. Called once at start-up.
void registerPlatformClasses();

} // namespace platform
