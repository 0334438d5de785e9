#pragma once

namespace scene {

// The scene layer's class list: fills the by-name member tables of the scene
// graph's classes and enters them in the class registry. Called once at
// start-up, after the platform's; later calls do nothing.
void registerSceneClasses();

} // namespace scene
