/*
 * Compiles two steps: the sample lands in ft1, then fc0 scales it.
 */
#include "scene/display/shaders/TextureFragmentShader.h"

namespace scene::display::shaders {

TextureFragmentShader::TextureFragmentShader() {
    compileAGAL("fragment", "tex ft1, v1, fs0 <2d, repeat, linear> \nmul oc, ft1, fc0");
}

} // namespace scene::display::shaders
