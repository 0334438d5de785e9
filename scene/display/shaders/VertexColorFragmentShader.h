#pragma once

#include "scene/display/shaders/AbstractShader.h"

namespace scene::display::shaders {

// The vertex colour times the material's colour and alpha in fc0.
class VertexColorFragmentShader : public AbstractShader {
  public:
    VertexColorFragmentShader();
};

} // namespace scene::display::shaders
