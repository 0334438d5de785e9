#include "scene/core/RenderSupport.h"

#include "scene/display/BlendMode.h"
#include "scene/display/DisplayObject.h"
#include "scene/utils/MatrixUtil.h"

namespace scene::core {

void RenderSupport::resetMatrix() {
    mMatrixStackSize = 0;
    loadIdentity();
}

void RenderSupport::transformMatrix(const display::DisplayObject& object) {
    utils::MatrixUtil::prependMatrix(mModelViewMatrix, object.transformationMatrix());
}

void RenderSupport::pushMatrix() {
    if (mMatrixStack.size() < mMatrixStackSize + 1) mMatrixStack.emplace_back();
    mMatrixStack[mMatrixStackSize++] = mModelViewMatrix;
}

void RenderSupport::popMatrix() {
    // An unbalanced pop keeps the current matrix rather than reading below the stack.
    if (mMatrixStackSize == 0) return;
    mModelViewMatrix = mMatrixStack[--mMatrixStackSize];
}

void RenderSupport::setBlendMode(std::string_view value) {
    if (value != display::BlendMode::AUTO) mBlendMode.assign(value);
}

} // namespace scene::core
