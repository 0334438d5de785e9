#pragma once

namespace platform {

// Enters the runtime's own classes (stage, application, timer, invoke event) into
// the class registry, for lookup by qualified name.
void registerRuntimeClasses();

} // namespace platform
