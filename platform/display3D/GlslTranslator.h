#pragma once

#include "platform/display3D/AgalProgram.h"

#include <string>

namespace platform::display3d {

// GLSL ES 3.00 sources for one pair of AGAL programs.
//
// Conventions the rest of the GPU layer relies on:
// - constants are the uniform arrays "vc" and "fc", samplers "fs0".."fs7";
//   attributes are "va0".."va7" (bound to locations 0..7);
// - every render target keeps its top row first, so clip-space y is negated on
//   the way out, and AGAL's clip-space depth (0..w) is moved to GL's (-w..w);
// - varyings are declared from what the fragment program reads; a varying the
//   vertex program never writes reads as zero.
struct GlslSources {
    std::string vertex;
    std::string fragment;
    int vertexConstants = 0;   // length of "vc"
    int fragmentConstants = 0; // length of "fc"
};

class GlslTranslator {
  public:
    static GlslSources translate(const AgalProgram& vertex, const AgalProgram& fragment);
};

} // namespace platform::display3d
