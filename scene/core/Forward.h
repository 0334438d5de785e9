#pragma once

namespace scene::core {

class RenderSupport;

} // namespace scene::core
