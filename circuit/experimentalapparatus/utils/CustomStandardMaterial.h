#pragma once

#include "scene/display/materials/StandardMaterial.h"

namespace circuit::experimentalapparatus::utils {

// The wire's stroke material. Shapes dispose the material they hold; this one
// ignores that, so clearing a wire's drawing never releases its program or its
// line texture, which the wire keeps for every redraw.
class CustomStandardMaterial : public scene::display::materials::StandardMaterial {
  public:
    explicit CustomStandardMaterial(scene::display::shaders::IShaderPtr vertexShader = nullptr,
                                    scene::display::shaders::IShaderPtr fragmentShader = nullptr)
        : StandardMaterial(std::move(vertexShader), std::move(fragmentShader)) {}

    void dispose() override {}
};

} // namespace circuit::experimentalapparatus::utils
