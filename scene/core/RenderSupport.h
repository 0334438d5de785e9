#pragma once

#include "platform/geom/Matrix.h"
#include "scene/display/Forward.h"

#include <string>
#include <string_view>
#include <vector>

namespace scene::core {

// The state of one render pass that the display tree drives: the model-view
// matrix with its stack of saved matrices, and the blend mode in force.
// FIXME: projection, clipping, render targets and quad batching arrive with the
// rendering work; containers already drive this part of the contract.
class RenderSupport {
  public:
    RenderSupport() = default;

    // Back to the identity.
    void loadIdentity() { mModelViewMatrix.identity(); }
    // Empties the stack (its matrices stay for reuse), then loadIdentity().
    void resetMatrix();
    // The object's own matrix acts on points before the current model-view matrix.
    void transformMatrix(const display::DisplayObject& object);
    // Saves and restores the model-view matrix by value; the stack never shrinks.
    void pushMatrix();
    void popMatrix();

    const platform::geom::Matrix& modelViewMatrix() const { return mModelViewMatrix; }
    platform::geom::Matrix& modelViewMatrix() { return mModelViewMatrix; }

    const std::string& blendMode() const { return mBlendMode; }
    // "auto" keeps the mode in force.
    void setBlendMode(std::string_view value);

  private:
    platform::geom::Matrix mModelViewMatrix;
    std::vector<platform::geom::Matrix> mMatrixStack;
    size_t mMatrixStackSize = 0;
    std::string mBlendMode = "normal";
};

} // namespace scene::core
