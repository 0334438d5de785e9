/*
 * Declares the material types and the shared pointer that holds materials.
 */
#pragma once

#include <memory>

namespace scene::display::materials {

class IMaterial;
class StandardMaterial;
class Program3DCache;

using IMaterialPtr = std::shared_ptr<IMaterial>;

} // namespace scene::display::materials
