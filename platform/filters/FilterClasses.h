#pragma once

namespace platform::filters {

// Enters the filter classes into the class registry, for lookup by qualified name.
void registerFilterClasses();

} // namespace platform::filters
