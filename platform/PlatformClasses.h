#pragma once

namespace platform {

// The runtime layer's class list: fills the by-name tables of its classes and
// enters them into the class registry, so that lookups by qualified name and
// AMF aliases find them. Called once at start-up, before every other layer's
// list; later calls do nothing.
void registerPlatformClasses();

} // namespace platform
