#pragma once

namespace scene::core {

class RenderSupport;
class SceneDriver;

} // namespace scene::core
