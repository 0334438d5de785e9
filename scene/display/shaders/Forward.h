/*
 * Declares the shader classes by name, so a header can hold an IShaderPtr without their
 * definitions.
 */
#pragma once

#include <memory>

namespace scene::display::shaders {

class IShader;
class AbstractShader;
class StandardVertexShader;
class VertexColorFragmentShader;
class TextureFragmentShader;

using IShaderPtr = std::shared_ptr<IShader>;

} // namespace scene::display::shaders
