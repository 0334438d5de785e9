#pragma once

namespace scene::textures {

// Fills the member tables of the texture classes and enters them in the class
// registry. Called by the scene graph's registration; later calls do nothing.
void registerTextureClasses();

} // namespace scene::textures
