#pragma once

namespace app {

class PhysicsFacade;
class PhysicsMain;
class SceneRoot;
class StartupChecks;
class TopLevelContainer;
class UnderLevelContainer;

} // namespace app
