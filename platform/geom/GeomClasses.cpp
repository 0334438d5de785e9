/*
 * Registers just the object form of the colour transform, the one that carries a ClassInfo.
 */
#include "platform/geom/GeomClasses.h"

#include "platform/geom/ColorTransformObject.h"
#include "platform/lang/ClassRegistry.h"

namespace platform::geom {

void registerGeomClasses() {
    lang::ClassRegistry::instance().add(ColorTransformObject::staticClassInfo());
}

} // namespace platform::geom
