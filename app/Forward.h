#pragma once

namespace app {

class PhysicsFacade;
class PhysicsMain;
class SceneRoot;
class StartupChecks;

} // namespace app
