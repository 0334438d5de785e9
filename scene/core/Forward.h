/*
 * Lets headers name these classes without including their full definitions.
 */
#pragma once

namespace scene::core {

class ProgramRegistry;
class RenderSupport;
class SceneDriver;

} // namespace scene::core
