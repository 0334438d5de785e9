#pragma once

#include "scene/display/shaders/AbstractShader.h"

namespace scene::display::shaders {

// The position va0 through the matrix in vc0 to vc3; the colour va1 goes on as v0, the texture coordinates
// va2 as v1.
class StandardVertexShader : public AbstractShader {
  public:
    StandardVertexShader();
};

} // namespace scene::display::shaders
