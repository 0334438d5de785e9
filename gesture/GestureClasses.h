#pragma once

namespace gesture {

// Puts the gesture classes in the class table, after the layers below.
void registerGestureClasses();

} // namespace gesture
