#pragma once

namespace platform::text {

// Enters the text classes into the class registry, for lookup by qualified name.
void registerTextClasses();

} // namespace platform::text
