#pragma once

namespace platform::net {

// Enters the network classes into the class registry, for lookup by qualified name.
void registerNetClasses();

} // namespace platform::net
