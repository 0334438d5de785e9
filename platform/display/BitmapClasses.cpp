/*
 * Makes the bitmap classes known to the shared class registry by adding their static descriptions,
 * BitmapData first and then Bitmap.
 */
#include "platform/display/BitmapClasses.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/lang/ClassRegistry.h"

namespace platform::display {

void registerBitmapClasses() {
    auto& registry = lang::ClassRegistry::instance();
    registry.add(BitmapData::staticClassInfo());
    registry.add(Bitmap::staticClassInfo());
}

} // namespace platform::display
