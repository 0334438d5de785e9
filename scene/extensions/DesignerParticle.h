#pragma once

#include "scene/extensions/ColorArgb.h"
#include "scene/extensions/Particle.h"

#include <limits>

namespace scene::extensions {

// A particle of a designer system: its motion under gravity (velocity and
// accelerations from the point of emission) or around the emitter (radius and
// angle), and the per-second changes of its size, rotation and colour. The
// numbers are NaN until the particle is first initialised.
class DesignerParticle : public Particle {
  public:
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    ColorArgb colorArgb;
    ColorArgb colorArgbDelta;
    double startX = NaN;
    double startY = NaN;
    double velocityX = NaN;
    double velocityY = NaN;
    double radialAcceleration = NaN;
    double tangentialAcceleration = NaN;
    double emitRadius = NaN;
    double emitRadiusDelta = NaN;
    double emitRotation = NaN;
    double emitRotationDelta = NaN;
    double rotationDelta = NaN;
    double scaleDelta = NaN;
};

} // namespace scene::extensions
