#pragma once

namespace platform::display {

// Enters the classic display list's classes into the class registry, for
// lookup by qualified name.
void registerDisplayListClasses();

} // namespace platform::display
