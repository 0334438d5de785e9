#pragma once

namespace vorngesture {

// Puts the gesture classes in the class table, after the layers below.
void registerGestureClasses();

} // namespace vorngesture
