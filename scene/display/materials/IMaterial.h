#pragma once

#include "scene/display/shaders/Forward.h"
#include "scene/textures/Forward.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::display3d {
class Context3D;
class IndexBuffer3D;
class VertexBuffer3D;
} // namespace platform::display3d
namespace platform::geom {
class Matrix3D;
}

namespace scene::display::materials {

// How the triangles of one vector shape reach the screen: a vertex and a
// fragment shader, a colour and alpha, and the textures bound to the samplers.
// Materials are owned by std::shared_ptr; a shape disposes the material it
// holds, so a material shared by several shapes must tolerate that.
class IMaterial {
  public:
    virtual ~IMaterial() = default;

    virtual void dispose() = 0;
    virtual double alpha() const = 0;
    virtual void setAlpha(double value) = 0;
    // 0xRRGGBB.
    virtual uint32_t color() const = 0;
    virtual void setColor(uint32_t value) = 0;
    virtual const shaders::IShaderPtr& vertexShader() const = 0;
    virtual void setVertexShader(shaders::IShaderPtr value) = 0;
    virtual const shaders::IShaderPtr& fragmentShader() const = 0;
    virtual void setFragmentShader(shaders::IShaderPtr value) = 0;
    // Entry i is bound to sampler i (0 to 7); callers may fill the list in place.
    virtual std::vector<textures::TexturePtr>& textures() = 0;
    virtual void setTextures(std::vector<textures::TexturePtr> value) = 0;
    // Binds the 9-number vertices of `vertexBuffer` and draws every triangle of
    // `indexBuffer` with `matrix` (local to clip space) and `alpha` (the shape's
    // times its parent's). The caller sets the blend factors first.
    virtual void drawTriangles(platform::display3d::Context3D* context,
                               const platform::geom::Matrix3D& matrix,
                               const std::shared_ptr<platform::display3d::VertexBuffer3D>& vertexBuffer,
                               const std::shared_ptr<platform::display3d::IndexBuffer3D>& indexBuffer,
                               double alpha = 1.0) = 0;
    // A new GPU context exists: let go of what belonged to the old one.
    virtual void restoreOnLostContext() = 0;
};

} // namespace scene::display::materials
