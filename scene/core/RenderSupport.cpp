/*
 * Collects quads from the display tree into batches and draws a batch once the state it was
 * collected under ends. Callers set matrix and blend mode, then hand over quads; batchQuad and
 * batchQuadBatch finish the current batch when its state differs, and changes of projection,
 * target or clip finish it through applyClipRect. The last batch waits for such a change or a
 * direct finishQuadBatch. nextFrame has to run between frames to rewind the pool, and after an
 * error the unwind methods restore the depths without drawing.
 */
#include "scene/core/RenderSupport.h"

#include "platform/display3D/Context3D.h"
#include "platform/display3D/Program3D.h"
#include "platform/lang/Error.h"
#include "platform/lang/ScopeGuard.h"
#include "platform/utils/ByteArray.h"
#include "scene/agal/AGALAssembler.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/BlendMode.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/Quad.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Stage.h"
#include "scene/display/StageDamage.h"
#include "scene/errors/MissingContextError.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/textures/Texture.h"
#include "scene/utils/MatrixUtil.h"
#include "scene/utils/RectangleUtil.h"

namespace scene::core {

using display::QuadBatch;
using platform::display3d::Context3D;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using utils::MatrixUtil;

namespace {

// These class-level operations read the driver's context as a plain property:
// without one they fail as any null access does (a TypeError), unlike the
// door's requireContext, whose missing-context error the shader work raises.
Context3D& contextOrNullAccess() {
    Context3D* context = CurrentDriver::context();
    if (!context) throw platform::lang::nullObjectError();
    return *context;
}

} // namespace

RenderSupport::RenderSupport() {
    // The pool needs a batch before the projection is set: that call reaches finishQuadBatch,
    // which indexes the pool.
    mQuadBatches.push_back(std::make_shared<QuadBatch>());
    loadIdentity();
    setOrthographicProjection(0, 0, 400, 300);
}

RenderSupport::~RenderSupport() = default;

void RenderSupport::dispose() {
    for (const auto& batch : mQuadBatches)
        batch->dispose();
}

void RenderSupport::setOrthographicProjection(double x, double y, double width, double height) {
    // Both sizes are divisors, so neither may be zero. For 0, 0, 400, 300 the scales are 1/200 and
    // -1/150 and the offsets -1 and 1, so (100, 75) lands on (-0.5, 0.5).
    mProjectionMatrix.setTo(2.0 / width, 0, 0, -2.0 / height, -(2 * x + width) / width,
                            (2 * y + height) / height);
    applyClipRect();
}

void RenderSupport::resetMatrix() {
    mMatrixStackSize = 0;
    loadIdentity();
}

void RenderSupport::translateMatrix(double dx, double dy) {
    MatrixUtil::prependTranslation(mModelViewMatrix, dx, dy);
}

void RenderSupport::rotateMatrix(double angle) {
    MatrixUtil::prependRotation(mModelViewMatrix, angle);
}

void RenderSupport::scaleMatrix(double sx, double sy) {
    MatrixUtil::prependScale(mModelViewMatrix, sx, sy);
}

void RenderSupport::prependMatrix(const Matrix& matrix) {
    MatrixUtil::prependMatrix(mModelViewMatrix, matrix);
}

void RenderSupport::transformMatrix(const display::DisplayObject& object) {
    MatrixUtil::prependMatrix(mModelViewMatrix, object.transformationMatrix());
}

void RenderSupport::transformMatrixForObject(Matrix& matrix, const display::DisplayObject& object) {
    MatrixUtil::prependMatrix(matrix, object.transformationMatrix());
}

void RenderSupport::pushMatrix() {
    // The vector's size is the deepest level reached so far, mMatrixStackSize the depth in use; an
    // entry is added only when the two are equal.
    if (mMatrixStack.size() < static_cast<size_t>(mMatrixStackSize) + 1) mMatrixStack.emplace_back();
    mMatrixStack[static_cast<size_t>(mMatrixStackSize++)] = mModelViewMatrix;
}

void RenderSupport::popMatrix() {
    // Checked before the decrement, so a failed pop changes nothing. The number in the text counts
    // the stored matrices, which popping does not lower.
    if (mMatrixStackSize == 0)
        throw platform::lang::RangeError(
            "Error #1125: The index -1 is out of range " + std::to_string(mMatrixStack.size()) + ".", 1125);
    mModelViewMatrix = mMatrixStack[static_cast<size_t>(--mMatrixStackSize)];
}

void RenderSupport::setProjectionMatrix(const Matrix& value) {
    mProjectionMatrix.copyFrom(value);
    applyClipRect();
}

const Matrix& RenderSupport::mvpMatrix() {
    mMvpMatrix.copyFrom(mModelViewMatrix);
    mMvpMatrix.concat(mProjectionMatrix);
    return mMvpMatrix;
}

const platform::geom::Matrix3D& RenderSupport::mvpMatrix3D() {
    return MatrixUtil::convertTo3D(mvpMatrix(), mMvpMatrix3D);
}

void RenderSupport::setBlendMode(std::string_view value) {
    // Only the name is stored; nothing is drawn and the context is not touched. The next batchQuad
    // passes it to isStateChange, where a changed mode can end the running batch.
    if (value != display::BlendMode::AUTO) mBlendMode.assign(value);
}

void RenderSupport::applyBlendMode(bool premultipliedAlpha) {
    setBlendFactors(premultipliedAlpha, mBlendMode);
}

void RenderSupport::setDefaultBlendFactors(bool premultipliedAlpha) {
    setBlendFactors(premultipliedAlpha, display::BlendMode::NORMAL);
}

void RenderSupport::setBlendFactors(bool premultipliedAlpha, std::string_view blendMode) {
    const display::BlendMode::Factors& factors =
        display::BlendMode::getBlendFactors(blendMode, premultipliedAlpha);
    contextOrNullAccess().setBlendFactors(factors[0], factors[1]);
}

void RenderSupport::setRenderTarget(textures::TexturePtr target, int32_t antiAliasing) {
    // Set before applyClipRect so that the scissor is measured by the new target's size. Pending
    // quads still reach the old target, because the context switches only afterwards.
    mRenderTarget = std::move(target);
    applyClipRect();
    Context3D& context = contextOrNullAccess();
    if (mRenderTarget)
        context.setRenderToTexture(mRenderTarget->base(), false, antiAliasing, 0);
    else
        context.setRenderToBackBuffer();
}

const Rectangle& RenderSupport::pushClipRect(const Rectangle& rectangle) {
    if (mClipRectStack.size() < static_cast<size_t>(mClipRectStackSize) + 1) mClipRectStack.emplace_back();
    Rectangle& entry = mClipRectStack[static_cast<size_t>(mClipRectStackSize)];
    entry.copyFrom(rectangle);
    // Each entry is already cut by those below it, so one intersection with its neighbour is
    // enough and applyScissor needs only the top one. (0, 0, 100, 100) followed by (50, 50, 100,
    // 100) leaves (50, 50, 50, 50).
    if (mClipRectStackSize > 0)
        utils::RectangleUtil::intersect(entry, mClipRectStack[static_cast<size_t>(mClipRectStackSize - 1)],
                                        entry);
    ++mClipRectStackSize;
    applyClipRect();
    return entry;
}

void RenderSupport::popClipRect() {
    if (mClipRectStackSize == 0) return;
    --mClipRectStackSize;
    applyClipRect();
}

void RenderSupport::applyClipRect() {
    // Pending quads were collected under the scissor the context still has, so they are drawn
    // before it is replaced.
    finishQuadBatch();
    applyScissor();
}

void RenderSupport::applyScissor() {
    Context3D* context = CurrentDriver::context();
    if (!context) return;
    // While a texture is the target the back-buffer clip is ignored but stays stored, and it
    // counts again once the target is null.
    const Rectangle* frameClip = !mRenderTarget && mBackBufferClip ? &*mBackBufferClip : nullptr;
    if (mClipRectStackSize == 0) {
        context->setScissorRectangle(frameClip);
        return;
    }

    int32_t width, height;
    if (mRenderTarget) {
        const auto& root = mRenderTarget->root();
        width = static_cast<int32_t>(root->nativeWidth());
        height = static_cast<int32_t>(root->nativeHeight());
    } else {
        // The driver sizes the back buffer to its clipped view port.
        width = context->backBufferWidth();
        height = context->backBufferHeight();
    }

    const Rectangle& rect = mClipRectStack[static_cast<size_t>(mClipRectStackSize - 1)];
    Point point;
    Rectangle clip;
    // The projection gives -1 to 1 with y upward; this is scaled to target pixels with y downward.
    // On an 800 by 600 back buffer under a projection of 0, 0, 400, 300, the rectangle (100, 75,
    // 200, 150) has the corners (-0.5, 0.5) and (0.5, -0.5), which become the pixels (200, 150,
    // 400, 300).
    MatrixUtil::transformCoords(mProjectionMatrix, rect.x, rect.y, point);
    clip.x = width * (point.x * 0.5 + 0.5);
    clip.y = height * (0.5 - point.y * 0.5);
    MatrixUtil::transformCoords(mProjectionMatrix, rect.right(), rect.bottom(), point);
    clip.setRight(width * (point.x * 0.5 + 0.5));
    clip.setBottom(height * (0.5 - point.y * 0.5));

    Rectangle scissor;
    utils::RectangleUtil::intersect(clip, Rectangle(0, 0, width, height), scissor);
    // Never an empty scissor: the context would take it for none.
    if (scissor.width < 1 || scissor.height < 1) scissor.setTo(0, 0, 1, 1);
    if (frameClip) {
        // Whole pixels: cutting before the context rounds the edges rounds them
        // as a whole frame would. Nothing in common draws nothing (no width).
        Rectangle cut;
        utils::RectangleUtil::intersect(scissor, *frameClip, cut);
        if (cut.isEmpty()) cut.setTo(frameClip->x, frameClip->y, 0, 0);
        context->setScissorRectangle(&cut);
        return;
    }
    context->setScissorRectangle(&scissor);
}

void RenderSupport::setBackBufferClip(const Rectangle* pixels) {
    // Pending quads go out under the old clip first. The rectangle is copied, so the caller's need
    // not outlive the call.
    finishQuadBatch();
    if (pixels)
        mBackBufferClip = *pixels;
    else
        mBackBufferClip.reset();
    applyScissor();
}

void RenderSupport::setCullArea(const Rectangle* stageArea, display::Stage* stage) {
    if (stageArea && stage) {
        mCullArea = *stageArea;
        mCullStage = stage;
        // The area can be compared only under this projection, so culls checks that it is still in
        // force. The stage is held as a plain pointer and must live until the area is cleared or
        // replaced.
        mCullProjection = mProjectionMatrix;
    } else {
        mCullArea.reset();
        mCullStage = nullptr;
    }
}

bool RenderSupport::culls(display::DisplayObject& object) {
    if (!mCullArea || mRenderTarget || !mProjectionMatrix.equals(mCullProjection)) return false;
    return !display::StageDamage::mayReach(object, *mCullStage, mModelViewMatrix, *mCullArea);
}

void RenderSupport::batchQuad(display::Quad& quad, double parentAlpha, const textures::TexturePtr& texture,
                              std::string_view smoothing) {
    // The batch is fetched again for the add, since finishQuadBatch moves on to another one; a
    // reference kept from here would name the batch just drawn.
    if (currentQuadBatch().isStateChange(quad.tinted(), parentAlpha, texture.get(), smoothing, mBlendMode, 1))
        finishQuadBatch();
    currentQuadBatch().addQuad(quad, parentAlpha, texture, smoothing, &mModelViewMatrix, mBlendMode);
}

void RenderSupport::batchQuadBatch(QuadBatch& quadBatch, double parentAlpha) {
    if (currentQuadBatch().isStateChange(quadBatch.tinted(), parentAlpha, quadBatch.texture().get(),
                                         quadBatch.smoothing(), mBlendMode, quadBatch.numQuads()))
        finishQuadBatch();
    currentQuadBatch().addQuadBatch(quadBatch, parentAlpha, &mModelViewMatrix, mBlendMode);
}

void RenderSupport::finishQuadBatch() {
    QuadBatch& batch = currentQuadBatch();
    if (batch.numQuads() == 0) return;
    {
        // Emptied also when the draw fails: kept, these quads would fail every
        // later draw of this batch, in this frame and in every frame after it.
        platform::lang::ScopeGuard empty([&batch] { batch.reset(); });
        batch.renderCustom(mProjectionMatrix);
    }
    // Reached only after a successful draw: if renderCustom throws, the emptied batch stays
    // current and is not counted. The pool grows when the index passes its end, so
    // currentQuadBatch finds an entry.
    ++mCurrentQuadBatchID;
    ++mDrawCount;
    if (mQuadBatches.size() <= static_cast<size_t>(mCurrentQuadBatchID))
        mQuadBatches.push_back(std::make_shared<QuadBatch>());
}

void RenderSupport::nextFrame() {
    // A frame that failed may have left quads collecting and clips pushed;
    // neither belongs to this one.
    if (currentQuadBatch().numQuads() > 0) currentQuadBatch().reset();
    mClipRectStackSize = 0;
    resetMatrix();
    // Must come before the index returns to 0, since the trim reads it to learn how many batches
    // the last frame used.
    trimQuadBatches();
    mCurrentQuadBatchID = 0;
    mBlendMode = display::BlendMode::NORMAL;
    mDrawCount = 0;
}

void RenderSupport::unwindStacks(const Mark& mark) noexcept {
    if (mark.matrixDepth < mMatrixStackSize) {
        // The entry at the mark's depth was saved by the push that left that depth. With a mark of
        // 2 and a depth of 5, entry 2 is restored and entries 2 to 4 stay for reuse.
        mModelViewMatrix = mMatrixStack[static_cast<size_t>(mark.matrixDepth)];
        mMatrixStackSize = mark.matrixDepth;
    }
    if (mark.clipDepth < mClipRectStackSize) {
        mClipRectStackSize = mark.clipDepth;
        currentQuadBatch().reset();
    }
}

void RenderSupport::unwindTo(const Mark& mark) noexcept {
    unwindStacks(mark);
    // Also when no clip was left: a pop that failed while drawing has lowered
    // the depth but not yet set the scissor.
    reapplyAfterUnwind(false);
}

void RenderSupport::unwindToBackBuffer(const Mark& mark, const Matrix& projection) noexcept {
    unwindStacks(mark);
    // Dropped even when no clip was left, as these quads were meant for the texture. Target and
    // projection are then assigned directly, because their setters go through applyClipRect, which
    // can throw.
    currentQuadBatch().reset();
    mRenderTarget.reset();
    mProjectionMatrix.copyFrom(projection);
    reapplyAfterUnwind(true);
}

void RenderSupport::reapplyAfterUnwind(bool backBuffer) noexcept {
    try {
        Context3D* context = CurrentDriver::context();
        if (backBuffer && context) context->setRenderToBackBuffer();
        applyScissor();
    } catch (...) {
        // Only a context that is gone fails here; the next frame sets
        // everything up again and reports that itself.
    }
}

void RenderSupport::trimQuadBatches() {
    const size_t used = static_cast<size_t>(mCurrentQuadBatchID) + 1;
    const size_t total = mQuadBatches.size();
    // The count includes the batch at the current index. With 20 batches and index 5, 6 are used
    // and 14 go from the back; with index 9, 20 is not more than twice 10 and all stay.
    if (total < 16 || total <= 2 * used) return;
    for (size_t i = used; i < total; ++i) {
        mQuadBatches.back()->dispose();
        mQuadBatches.pop_back();
    }
}

void RenderSupport::clear(uint32_t rgb, double alpha) {
    contextOrNullAccess().clear(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                (rgb & 0xFF) / 255.0, alpha);
}

std::shared_ptr<platform::display3d::Program3D>
RenderSupport::assembleAgal(std::string_view vertexShader, std::string_view fragmentShader,
                            std::shared_ptr<platform::display3d::Program3D> resultProgram) {
    // A program passed in is uploaded to and needs no current context. For a new one the context
    // is checked before either text is assembled.
    if (!resultProgram) {
        Context3D* context = CurrentDriver::context();
        if (!context) throw errors::MissingContextError();
        resultProgram = context->createProgram();
    }
    static agal::AGALAssembler assembler(false);
    const auto vertex = assembler.assemble(agal::AGALAssembler::VERTEX, vertexShader);
    const auto fragment = assembler.assemble(agal::AGALAssembler::FRAGMENT, fragmentShader);
    resultProgram->upload(*vertex, *fragment);
    return resultProgram;
}

std::string RenderSupport::getTextureLookupFlags(std::string_view format, bool mipMapping, bool repeat,
                                                 std::string_view smoothing) {
    std::string flags = "<2d,";
    flags += repeat ? "repeat" : "clamp";
    if (format == "compressed")
        flags += ",dxt1";
    else if (format == "compressedAlpha")
        flags += ",dxt5";
    // Smoothing picks the filter within a mip level and, with mipMapping, the one between levels.
    // For "compressed", mipmapped, clamped and "bilinear" the text between the brackets is
    // 2d,clamp,dxt1,linear,mipnearest.
    if (smoothing == "none")
        flags += mipMapping ? ",nearest,mipnearest" : ",nearest,mipnone";
    else if (smoothing == "bilinear")
        flags += mipMapping ? ",linear,mipnearest" : ",linear,mipnone";
    else
        flags += mipMapping ? ",linear,miplinear" : ",linear,mipnone";
    return flags + ">";
}

} // namespace scene::core
