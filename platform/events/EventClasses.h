#pragma once

namespace platform::events {

// Enters the event classes into the class registry, for lookup by qualified name.
void registerEventClasses();

} // namespace platform::events
