#pragma once

#include "platform/FrameChanges.h"
#include "scene/display/materials/IMaterial.h"

#include <array>

namespace platform::display3d {
class Program3D;
}

namespace scene::display::materials {

// The material of every vector shape: the standard vertex shader and, by
// default, the vertex-colour fragment shader. fc0 carries the colour (straight,
// not premultiplied) with the alpha; the GPU program of the shader pair comes
// from the program cache at the first draw and is held until a shader changes,
// the material is disposed or the context is replaced.
class StandardMaterial : public IMaterial {
  public:
    // Null shaders are replaced by new standard ones.
    explicit StandardMaterial(shaders::IShaderPtr vertexShader = nullptr,
                              shaders::IShaderPtr fragmentShader = nullptr);
    // Hands a held program back to the cache.
    ~StandardMaterial() override;
    StandardMaterial(const StandardMaterial&) = delete;
    StandardMaterial& operator=(const StandardMaterial&) = delete;

    // Releases the program and empties the texture list; the shaders, colour and
    // alpha stay, and a later draw takes a program again.
    void dispose() override;
    void restoreOnLostContext() override;

    std::vector<textures::TexturePtr>& textures() override { return _textures; }
    void setTextures(std::vector<textures::TexturePtr> value) override {
        platform::FrameChanges::mark();
        _textures = std::move(value);
    }
    const shaders::IShaderPtr& vertexShader() const override { return _vertexShader; }
    void setVertexShader(shaders::IShaderPtr value) override;
    const shaders::IShaderPtr& fragmentShader() const override { return _fragmentShader; }
    void setFragmentShader(shaders::IShaderPtr value) override;
    double alpha() const override { return _alpha; }
    void setAlpha(double value) override {
        if (value != _alpha) platform::FrameChanges::mark();
        _alpha = value;
    }
    uint32_t color() const override { return _color; }
    void setColor(uint32_t value) override;

    // Nothing is bound before the checks pass: a null context, a null shader or
    // a null texture among the first eight is a TypeError (null object).
    void drawTriangles(platform::display3d::Context3D* context, const platform::geom::Matrix3D& matrix,
                       const std::shared_ptr<platform::display3d::VertexBuffer3D>& vertexBuffer,
                       const std::shared_ptr<platform::display3d::IndexBuffer3D>& indexBuffer,
                       double alpha = 1.0) override;

    // The program held since the last draw, or null.
    const std::shared_ptr<platform::display3d::Program3D>& program() const { return mProgram; }

  private:
    void releaseProgram();

    std::shared_ptr<platform::display3d::Program3D> mProgram;
    // The context the program was linked on: a draw on another one (after a
    // loss nobody reported) takes a new program.
    const platform::display3d::Context3D* mProgramContext = nullptr;
    std::weak_ptr<void> mProgramContextLife;
    shaders::IShaderPtr _vertexShader;
    shaders::IShaderPtr _fragmentShader;
    double _alpha = 1.0;
    uint32_t _color = 0xFFFFFF;
    // fc0: red, green, blue from the colour; alpha written at each draw.
    std::array<double, 4> colorVector{};
    std::vector<textures::TexturePtr> _textures;
};

} // namespace scene::display::materials
