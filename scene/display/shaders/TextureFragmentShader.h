#pragma once

#include "scene/display/shaders/AbstractShader.h"

namespace scene::display::shaders {

// The texture of sampler 0 (repeating, linear, no mip maps) at v1, times the material's colour and alpha in
// fc0; the vertex colour is not used.
class TextureFragmentShader : public AbstractShader {
  public:
    TextureFragmentShader();
};

} // namespace scene::display::shaders
