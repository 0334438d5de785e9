/*
 * Turns AGAL text into byte code with one function-local assembler, built on first use;
 * compileAGAL stores the result, which opCode then hands out.
 */
#include "scene/display/shaders/AbstractShader.h"

#include "scene/agal/AGALAssembler.h"

namespace scene::display::shaders {

void AbstractShader::setConstants(platform::display3d::Context3D&, int) {}

agal::AGALAssembler& AbstractShader::assembler() {
    static agal::AGALAssembler sAssembler(false);
    return sAssembler;
}

void AbstractShader::compileAGAL(std::string_view shaderType, std::string_view agal) {
    _opCode = assembler().assemble(shaderType, agal);
}

} // namespace scene::display::shaders
