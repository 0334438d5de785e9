#pragma once

namespace platform::display {

// Enters BitmapData and Bitmap into the class registry, for lookup by qualified name.
void registerBitmapClasses();

} // namespace platform::display
