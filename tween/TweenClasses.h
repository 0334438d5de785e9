#pragma once

namespace tween {

// Fills the by-name member tables of the tween engine's classes and enters them
// in the class registry. Called once at start-up (and by the engine's own class
// initialisation); later calls do nothing.
void registerTweenClasses();

} // namespace tween
