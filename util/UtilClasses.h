#pragma once

namespace util {

// Enters the utilities' classes into the class registry, for lookup by
// qualified name.
void registerUtilClasses();

} // namespace util
