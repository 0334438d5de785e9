#pragma once

#include "scene/display/shaders/IShader.h"

#include <string_view>

namespace scene::agal {
class AGALAssembler;
}

namespace scene::display::shaders {

// The base of the shaders: subclasses compile their AGAL text once, in their
// constructor, with the one assembler that every shader shares.
class AbstractShader : public IShader {
  public:
    const std::shared_ptr<platform::utils::ByteArray>& opCode() const override { return _opCode; }
    // Shaders without constants of their own set nothing.
    void setConstants(platform::display3d::Context3D& context, int firstRegister) override;

  protected:
    AbstractShader() = default;

    // Assembles `agal` as a "vertex" or "fragment" program (version 1, limits
    // checked). The assembler's error text is not consulted: a text that does not
    // assemble leaves empty byte code, which the GPU upload rejects.
    void compileAGAL(std::string_view shaderType, std::string_view agal);

    std::shared_ptr<platform::utils::ByteArray> _opCode;

  private:
    static agal::AGALAssembler& assembler();
};

} // namespace scene::display::shaders
