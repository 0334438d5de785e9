#pragma once

namespace scene::core {

// Fills the by-name member tables of the scene graph's classes and enters them
// in the class registry. Called once at start-up; later calls do nothing.
void registerSceneClasses();

} // namespace scene::core
