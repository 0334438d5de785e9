/*
 * Compiles its program on construction; v0 and v1 must match what fragment shaders read.
 */
#include "scene/display/shaders/StandardVertexShader.h"

namespace scene::display::shaders {

StandardVertexShader::StandardVertexShader() {
    compileAGAL("vertex", "m44 op, va0, vc0 \nmov v0, va1 \nmov v1, va2 \n");
}

} // namespace scene::display::shaders
