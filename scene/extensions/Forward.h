/*
 * Forward declarations and shared-pointer aliases let headers name the particle types without
 * including their definitions.
 */
#pragma once

#include <memory>

namespace scene::extensions {

class ColorArgb;
class DesignerParticle;
class DesignerParticleSystem;
class Particle;
class ParticleSystem;

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;
using DesignerParticleSystemPtr = std::shared_ptr<DesignerParticleSystem>;

} // namespace scene::extensions
