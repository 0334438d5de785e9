#pragma once

#include <cstdint>

namespace scene::extensions {

// One particle of a particle system: a textured quad centred at (x, y), scaled,
// rotated (radians), coloured, and aged. It is dead once its age is not less
// than its life span. Systems write the fields directly.
class Particle {
  public:
    Particle() = default;
    virtual ~Particle() = default;

    double x = 0;
    double y = 0;
    double scale = 1.0;
    double rotation = 0;
    // 0xRRGGBB.
    uint32_t color = 0xFFFFFF;
    double alpha = 1.0;
    // Age and life span in seconds.
    double currentTime = 0;
    double totalTime = 1.0;
};

} // namespace scene::extensions
