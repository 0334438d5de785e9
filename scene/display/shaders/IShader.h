#pragma once

#include <memory>

namespace platform::display3d {
class Context3D;
}
namespace platform::utils {
class ByteArray;
}

namespace scene::display::shaders {

// One GPU program's byte code, with the constants of its own. Shaders are
// shared by std::shared_ptr: the program cache knows them by identity, so two
// materials share a GPU program exactly when they hold the same shader objects.
class IShader {
  public:
    virtual ~IShader() = default;

    // The AGAL byte code; null for a shader that was never compiled.
    virtual const std::shared_ptr<platform::utils::ByteArray>& opCode() const = 0;
    // Writes the shader's own constants from `firstRegister` on; the registers
    // below it belong to the material.
    virtual void setConstants(platform::display3d::Context3D& context, int firstRegister) = 0;
};

} // namespace scene::display::shaders
