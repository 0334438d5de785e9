#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Matrix3D.h"
#include "platform/geom/Rectangle.h"
#include "scene/display/Forward.h"
#include "scene/textures/Forward.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::display3d {
class Program3D;
}

namespace scene::core {

// The state of one render pass over the display tree: the projection, the
// model-view matrix with its stack of saved matrices, the blend mode in force,
// the render target, a stack of clip rectangles applied as the scissor, and a
// pool of quad batches that collect consecutive quads of equal state so that
// each run is drawn with one call. It counts the draw calls of the pass.
//
// Everything it draws goes to the current driver's context.
//
// A steady frame allocates nothing: stack entries and pooled batches are made
// when a depth or a batch count is first reached and reused afterwards.
class RenderSupport {
  public:
    RenderSupport();
    ~RenderSupport();
    RenderSupport(const RenderSupport&) = delete;
    RenderSupport& operator=(const RenderSupport&) = delete;

    // Frees the GPU buffers of the pooled batches; the pool stays.
    void dispose();

    // x maps to -1 and x + width to +1; y to +1 and y + height to -1 (y grows
    // downward on screen). Re-applies the clip rectangle.
    void setOrthographicProjection(double x, double y, double width, double height);

    void loadIdentity() { mModelViewMatrix.identity(); }
    // Empties the stack (its matrices stay for reuse), then loadIdentity().
    void resetMatrix();
    // These prepend: the new transformation acts on points before the current one.
    void translateMatrix(double dx, double dy);
    void rotateMatrix(double angle);
    void scaleMatrix(double sx, double sy);
    void prependMatrix(const platform::geom::Matrix& matrix);
    void transformMatrix(const display::DisplayObject& object);
    // Saves and restores the model-view matrix by value; the stack never shrinks.
    // popMatrix on an empty stack is a RangeError and keeps the current matrix.
    void pushMatrix();
    void popMatrix();

    // The live matrices.
    platform::geom::Matrix& modelViewMatrix() { return mModelViewMatrix; }
    const platform::geom::Matrix& modelViewMatrix() const { return mModelViewMatrix; }
    const platform::geom::Matrix& projectionMatrix() const { return mProjectionMatrix; }
    // Copies the values, then re-applies the clip rectangle.
    void setProjectionMatrix(const platform::geom::Matrix& value);
    // Model-view, then projection; the same object refilled on every read.
    const platform::geom::Matrix& mvpMatrix();
    const platform::geom::Matrix3D& mvpMatrix3D();

    const std::string& blendMode() const { return mBlendMode; }
    // "auto" keeps the mode in force; other names are not checked until drawn.
    void setBlendMode(std::string_view value);
    void applyBlendMode(bool premultipliedAlpha);

    // Null is the back buffer.
    const textures::TexturePtr& renderTarget() const { return mRenderTarget; }
    // Draws what is pending into the old target first.
    void setRenderTarget(textures::TexturePtr target, int32_t antiAliasing = 0);

    // Pushes the rectangle (projection coordinates) cut to the one below it and
    // returns the entry now in force, valid until the next push at this depth.
    const platform::geom::Rectangle& pushClipRect(const platform::geom::Rectangle& rectangle);
    // Nothing to pop does nothing.
    void popClipRect();
    // Draws what is pending, then sets the scissor of the top rectangle in the
    // target's pixels (none for an empty stack; at least one pixel otherwise).
    void applyClipRect();
    int32_t clipRectDepth() const { return mClipRectStackSize; }
    // Back-buffer pixels (top-left origin) that every draw into the back buffer
    // is cut to, beneath the clip rectangles: a frame drawn again over a part
    // of the picture only. Null: none. Draws into textures are not cut.
    void setBackBufferClip(const platform::geom::Rectangle* pixels);
    const std::optional<platform::geom::Rectangle>& backBufferClip() const { return mBackBufferClip; }
    // For a frame left by an error: no cut from here on, without drawing (the
    // context's scissor is set again by the next frame's target).
    void dropBackBufferClip() noexcept { mBackBufferClip.reset(); }
    // Stage area (the coordinates of the projection in force now) outside
    // which nothing drawn into the back buffer shows: a frame drawn in part
    // passes over what lies wholly outside it. Null: none.
    void setCullArea(const platform::geom::Rectangle* stageArea, display::Stage* stage);
    // Whether `object`, whose own space the model-view matrix maps now, draws
    // nothing inside the cull area: all it and its children draw, filter
    // margins included, lies outside. False where that is not known for sure.
    bool culls(display::DisplayObject& object);
    // An object on no stage was drawn (by an owner holding it aside) for the
    // first time: its area was not among those a frame drawn in part drew.
    void noteDrawnAside() { mDrewAsideAnew = true; }
    bool takeDrewAsideAnew() { return std::exchange(mDrewAsideAnew, false); }

    // Adds the quad under the current model-view matrix and blend mode to the
    // current batch, after finishing the batch when its state differs.
    void batchQuad(display::Quad& quad, double parentAlpha, const textures::TexturePtr& texture = nullptr,
                   std::string_view smoothing = {});
    void batchQuadBatch(display::QuadBatch& quadBatch, double parentAlpha);
    // Draws the current batch, if it holds quads, with the projection alone and
    // moves on to the next batch of the pool.
    void finishQuadBatch();
    // Back to the first batch, identity, "normal", no clip and no draws; quads a
    // failed frame left collecting are dropped. Trims a pool that the last frame
    // used less than half of (from 16 batches on).
    void nextFrame();

    // Where a render path began, for unwindTo.
    struct Mark {
        int32_t matrixDepth;
        int32_t clipDepth;
    };
    Mark mark() const { return {mMatrixStackSize, mClipRectStackSize}; }
    // For a render path left by an error: back to the mark's matrix and clip
    // depths without drawing. Quads collected under a clip being left are
    // dropped (drawn later they would show outside it); the scissor is set
    // again. Never throws, so the first error is the one that comes out.
    void unwindTo(const Mark& mark) noexcept;
    // The same for a path that drew into a texture: also back to the back
    // buffer under `projection`, dropping what was collected for the texture.
    void unwindToBackBuffer(const Mark& mark, const platform::geom::Matrix& projection) noexcept;

    void raiseDrawCount(uint32_t value = 1) { mDrawCount += static_cast<int32_t>(value); }
    int32_t drawCount() const { return mDrawCount; }
    // Batches in the pool and the one collecting now (for tests and statistics).
    size_t numQuadBatches() const { return mQuadBatches.size(); }
    int32_t currentQuadBatchID() const { return mCurrentQuadBatchID; }

    static void transformMatrixForObject(platform::geom::Matrix& matrix,
                                         const display::DisplayObject& object);
    static void setDefaultBlendFactors(bool premultipliedAlpha);
    // TypeError (null object) without a context; ArgumentError for an unknown mode.
    static void setBlendFactors(bool premultipliedAlpha, std::string_view blendMode = "normal");
    // Clears what the current context draws into; the top byte of `rgb` is ignored.
    // Serves instances too (support.clear(...)). TypeError (null object) without a context.
    static void clear(uint32_t rgb = 0, double alpha = 0.0);
    // Assembles both texts and uploads them into `resultProgram`, or into a new
    // program of the current context (MissingContextError without one).
    static std::shared_ptr<platform::display3d::Program3D>
    assembleAgal(std::string_view vertexShader, std::string_view fragmentShader,
                 std::shared_ptr<platform::display3d::Program3D> resultProgram = nullptr);
    // "<2d,clamp,linear,mipnone>" and the like for a texture lookup.
    static std::string getTextureLookupFlags(std::string_view format, bool mipMapping, bool repeat = false,
                                             std::string_view smoothing = "bilinear");

  private:
    void trimQuadBatches();
    // The scissor of the top clip rectangle, without drawing what is pending.
    void applyScissor();
    // Back to the mark's depths; leaving a clip drops the quads collected in it.
    void unwindStacks(const Mark& mark) noexcept;
    // After unwinding: the context takes the support's target and scissor again.
    void reapplyAfterUnwind(bool backBuffer) noexcept;
    display::QuadBatch& currentQuadBatch() { return *mQuadBatches[static_cast<size_t>(mCurrentQuadBatchID)]; }

    platform::geom::Matrix mProjectionMatrix;
    platform::geom::Matrix mModelViewMatrix;
    platform::geom::Matrix mMvpMatrix;
    platform::geom::Matrix3D mMvpMatrix3D;
    std::vector<platform::geom::Matrix> mMatrixStack;
    int32_t mMatrixStackSize = 0;
    int32_t mDrawCount = 0;
    std::string mBlendMode = "normal";
    textures::TexturePtr mRenderTarget;
    // A deque: a deeper push never moves the entries below, so the rectangle
    // that pushClipRect returned stays valid while deeper ones come and go.
    std::deque<platform::geom::Rectangle> mClipRectStack;
    int32_t mClipRectStackSize = 0;
    std::optional<platform::geom::Rectangle> mBackBufferClip;
    std::optional<platform::geom::Rectangle> mCullArea;
    display::Stage* mCullStage = nullptr;
    // The projection the cull area is in; another one (a filter's pass) culls nothing.
    platform::geom::Matrix mCullProjection;
    bool mDrewAsideAnew = false;
    std::vector<std::shared_ptr<display::QuadBatch>> mQuadBatches;
    int32_t mCurrentQuadBatchID = 0;
};

} // namespace scene::core
