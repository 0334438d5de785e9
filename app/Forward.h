/*
 * Declares the application's classes so headers can name them without full definitions.
 */
#pragma once

namespace app {

class PhysicsFacade;
class PhysicsMain;
class SceneRoot;
class StartupChecks;
class ToolBarSharePopup;

} // namespace app
