/*
 * Compiles one multiply, component by component, of the interpolated v0 and fc0.
 */
#include "scene/display/shaders/VertexColorFragmentShader.h"

namespace scene::display::shaders {

VertexColorFragmentShader::VertexColorFragmentShader() {
    compileAGAL("fragment", "mul oc, v0, fc0");
}

} // namespace scene::display::shaders
