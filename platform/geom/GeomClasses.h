#pragma once

namespace platform::geom {

// Enters the colour transform's by-name form into the class registry.
void registerGeomClasses();

} // namespace platform::geom
