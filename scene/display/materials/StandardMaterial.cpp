/*
 * Draws a mesh with one shader pair, a colour and up to eight textures. A draw checks its inputs,
 * binds the vertex streams, makes sure it holds a program for this context, then sets textures and
 * constants and issues the triangles. The program is taken from the shared cache on demand, and
 * changing a shader, disposing or losing the context gives it back, so the next draw fetches a
 * fitting one. Changes to shaders and colour also mark the frame as changed.
 */
#include "scene/display/materials/StandardMaterial.h"

#include "platform/display3D/Context3D.h"
#include "platform/lang/Error.h"
#include "scene/display/materials/Program3DCache.h"
#include "scene/display/shaders/StandardVertexShader.h"
#include "scene/display/shaders/VertexColorFragmentShader.h"
#include "scene/textures/Texture.h"

#include <algorithm>

namespace scene::display::materials {

using platform::display3d::Context3D;

namespace {
constexpr int NUM_SAMPLERS = 8;
}

StandardMaterial::StandardMaterial(shaders::IShaderPtr vertexShader, shaders::IShaderPtr fragmentShader) {
    setVertexShader(vertexShader ? std::move(vertexShader)
                                 : std::make_shared<shaders::StandardVertexShader>());
    setFragmentShader(fragmentShader ? std::move(fragmentShader)
                                     : std::make_shared<shaders::VertexColorFragmentShader>());
    // Needed although the colour field already starts white: the constant vector starts at zero
    // and is filled only here.
    setColor(0xFFFFFF);
}

StandardMaterial::~StandardMaterial() {
    // NOTE: a destructor must not throw; a program the cache no longer counts
    // has nothing left to release.
    if (mProgram) Program3DCache::releaseIfCounted(mProgram);
}

void StandardMaterial::releaseProgram() {
    if (!mProgram) return;
    // Cleared first: a release that throws must not leave a program counted twice.
    auto program = std::move(mProgram);
    mProgram = nullptr;
    mProgramContext = nullptr;
    mProgramContextLife.reset();
    Program3DCache::releaseProgram3D(program);
}

void StandardMaterial::dispose() {
    // Released before the textures are dropped; if the release throws, the texture list stays as
    // it was.
    releaseProgram();
    _textures = {};
}

void StandardMaterial::restoreOnLostContext() {
    releaseProgram();
}

void StandardMaterial::setVertexShader(shaders::IShaderPtr value) {
    platform::FrameChanges::mark();
    _vertexShader = std::move(value);
    // The held program was linked from the previous pair, so it must go before the next draw.
    releaseProgram();
}

void StandardMaterial::setFragmentShader(shaders::IShaderPtr value) {
    platform::FrameChanges::mark();
    _fragmentShader = std::move(value);
    releaseProgram();
}

void StandardMaterial::setColor(uint32_t value) {
    platform::FrameChanges::mark();
    _color = value;
    // Red is not masked: a colour above 24 bits gives a red above 1.
    colorVector[0] = (value >> 16) / 255.0;
    // For 0xFF8000 the vector gets red 1, green 128/255 (about 0.502) and blue 0.
    colorVector[1] = ((value >> 8) & 0xFF) / 255.0;
    colorVector[2] = (value & 0xFF) / 255.0;
}

void StandardMaterial::drawTriangles(Context3D* context, const platform::geom::Matrix3D& matrix,
                                     const std::shared_ptr<platform::display3d::VertexBuffer3D>& vertexBuffer,
                                     const std::shared_ptr<platform::display3d::IndexBuffer3D>& indexBuffer,
                                     double alpha) {
    if (!context || !_vertexShader || !_fragmentShader) throw platform::lang::nullObjectError();
    // Entries beyond the eighth are neither checked nor bound.
    const int numTextures = static_cast<int>(std::min<size_t>(_textures.size(), NUM_SAMPLERS));
    for (int i = 0; i < numTextures; ++i)
        if (!_textures[static_cast<size_t>(i)]) throw platform::lang::nullObjectError();

    // The offsets split the nine numbers of a vertex: three for position from 0, four for colour
    // from 3, two for texture coordinates from 7.
    context->setVertexBufferAt(0, vertexBuffer, 0, "float3");
    context->setVertexBufferAt(1, vertexBuffer, 3, "float4");
    context->setVertexBufferAt(2, vertexBuffer, 7, "float2");
    // The address alone is not enough, as a new context may be allocated where an old one stood;
    // the expired token tells them apart.
    if (mProgram && (mProgramContext != context || mProgramContextLife.expired())) releaseProgram();
    if (!mProgram) {
        mProgram = Program3DCache::getProgram3D(*context, _vertexShader, _fragmentShader);
        mProgramContext = context;
        mProgramContextLife = context->lifeToken();
    }
    context->setProgram(mProgram);
    // All eight samplers are set, unused ones to null, so no texture of an earlier draw stays
    // bound.
    for (int i = 0; i < NUM_SAMPLERS; ++i)
        context->setTextureAt(i, i < numTextures ? _textures[static_cast<size_t>(i)]->base() : nullptr);
    context->setProgramConstantsFromMatrix("vertex", 0, matrix, true);
    // The matrix fills vertex constants 0 to 3, so the shader's own start at 4; in the fragment
    // shader the colour takes 0 and they start at 1.
    _vertexShader->setConstants(*context, 4);
    // Computed at each draw because the passed alpha can differ: 0.5 here and 0.5 passed give
    // 0.25.
    colorVector[3] = _alpha * alpha;
    context->setProgramConstantsFromVector("fragment", 0, colorVector, -1);
    _fragmentShader->setConstants(*context, 1);
    context->drawTriangles(indexBuffer, 0, -1);
}

} // namespace scene::display::materials
