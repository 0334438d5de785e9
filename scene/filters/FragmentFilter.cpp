/*
 * Draws a display object into a texture and runs a filter's passes over it, ending on the back
 * buffer or in a cache texture. render chooses between a stored cache and a live run; renderPasses
 * does the work for it and for compile: it measures the stage area, readies the quad and pass
 * textures, renders the object, then calls activate, draws and calls deactivate for each pass. GPU
 * resources are made on demand and dropped when the context is replaced. The scratch rectangles
 * are shared by all filters, so their values must be copied before other drawing code runs.
 */
#include "scene/filters/FragmentFilter.h"

#include "platform/display3D/Context3D.h"
#include "platform/display3D/IndexBuffer3D.h"
#include "platform/display3D/Program3D.h"
#include "platform/display3D/VertexBuffer3D.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/ScopeGuard.h"
#include "scene/core/CurrentDriver.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/Image.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Stage.h"
#include "scene/errors/MissingContextError.h"
#include "scene/textures/Texture.h"
#include "scene/utils/GetNextPowerOfTwo.h"
#include "scene/utils/MatrixUtil.h"
#include "scene/utils/RectangleUtil.h"

#include <cmath>

namespace scene::filters {

using platform::display3d::Context3D;
using platform::geom::Matrix;
using platform::geom::Rectangle;
using utils::VertexData;

namespace {

// Scratch shared by every filter; the render pass is single-threaded and a
// filter never runs inside another.
Rectangle sBounds;
// Same origin as sBounds, but with the size enlarged to that of the pass textures.
Rectangle sBoundsPot;
Rectangle sStageBounds;
Matrix sTransformationMatrix;

platform::lang::Error notOnStage() {
    return platform::lang::Error("Filtered object must be on the stage.");
}

} // namespace

FragmentFilter::FragmentFilter(int numPasses, double resolution)
    : mNumPasses(numPasses), mResolution(resolution), mVertexData(4) {
    if (numPasses < 1) throw platform::lang::ArgumentError("At least one pass is required.");
    // Corners run top left, top right, bottom left, bottom right. updateBuffers sets positions in
    // the same order, and the index data relies on it.
    mVertexData.setTexCoords(0, 0, 0);
    mVertexData.setTexCoords(1, 1, 0);
    mVertexData.setTexCoords(2, 0, 1);
    mVertexData.setTexCoords(3, 1, 1);
    listenForContext();
}

FragmentFilter::~FragmentFilter() = default;

platform::lang::ClassInfo& FragmentFilter::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.filters::FragmentFilter", &NativeObject::staticClassInfo());
    return info;
}

// Called by the constructor and again by every run of the passes, because dispose stops the
// listener. The test keeps a second registration from being made.
void FragmentFilter::listenForContext() {
    if (!mContextListener.listening())
        mContextListener.listen(platform::lang::Function::bind(this, &FragmentFilter::onContextCreated));
}

void FragmentFilter::onContextCreated() {
    // Everything of the old context is gone with it: drop, do not release.
    mVertexBuffer = nullptr;
    mIndexBuffer = nullptr;
    mPassTextures.clear();
    mProgramsReady = false;
    // The cached picture was in the old context, so it is dropped and requested again for the next
    // render. A request still pending simply stays pending.
    if (mCache) cache();
}

// A finished cache is dropped without a new request, so a filter used again afterwards runs its
// passes live until cache is called.
void FragmentFilter::dispose() {
    mContextListener.stop();
    if (mVertexBuffer) mVertexBuffer->dispose();
    if (mIndexBuffer) mIndexBuffer->dispose();
    mVertexBuffer = nullptr;
    mIndexBuffer = nullptr;
    disposePassTextures();
    disposeCache();
}

void FragmentFilter::render(display::DisplayObject& object, core::RenderSupport& support,
                            double parentAlpha) {
    // ABOVE puts the filtered picture over the object, so the object goes first; BELOW draws it
    // last. Any other mode text shows the filtered result alone.
    if (mMode == ABOVE) object.render(support, parentAlpha);

    if (mCacheRequested) {
        // Built at full alpha, because the parent's alpha is applied each time the cache is drawn.
        // If this throws, the request stays set and the next render tries again.
        mCache = renderPasses(object, support, 1.0, true);
        mCacheRequested = false;
        // Later renders draw the cache only, so the working textures can go.
        disposePassTextures();
    }
    if (mCache)
        mCache->render(support, parentAlpha);
    else
        renderPasses(object, support, parentAlpha, false);

    if (mMode == BELOW) object.render(support, parentAlpha);
}

display::QuadBatchPtr FragmentFilter::renderPasses(display::DisplayObject& object,
                                                   core::RenderSupport& support, double parentAlpha,
                                                   bool intoCache) {
    display::Stage* stage = object.stage();
    Context3D* context = core::CurrentDriver::context();
    const double scale = core::CurrentDriver::contentScaleFactor();
    if (!stage) throw notOnStage();
    if (!context) throw errors::MissingContextError();
    // Checked before anything changes: the caller's support stays as it was.
    const textures::TexturePtr previousTarget = support.renderTarget();
    // Past this test previousTarget is null, so setting it as target below means the back buffer.
    if (previousTarget)
        throw platform::lang::IllegalOperationError(
            "It's currently not possible to stack filters! "
            "This limitation will be removed in a future Stage3D version.");

    listenForContext();
    if (!mProgramsReady) {
        createPrograms();
        mProgramsReady = true;
    }

    // A live run needs only the part on the stage. A cache takes the whole object, since the
    // object may move into view later.
    calculateBounds(object, *stage, mResolution * scale, !intoCache, sBounds, sBoundsPot);
    if (sBounds.isEmpty()) {
        disposePassTextures();
        // The power-of-two rectangle is not set for empty bounds, so nothing below may run. A
        // cache still gets an empty batch rather than null, or render would take it for no cache
        // and run the passes again.
        return intoCache ? std::make_shared<display::QuadBatch>() : nullptr;
    }
    // The scratch rectangles are shared by every filter: keep this filter's own.
    const Rectangle bounds = sBounds;
    const Rectangle boundsPot = sBoundsPot;

    updateBuffers(*context, boundsPot);
    updatePassTextures(static_cast<int>(boundsPot.width), static_cast<int>(boundsPot.height),
                       mResolution * scale);

    mProjMatrix.copyFrom(support.projectionMatrix());
    // The passes change the support's target, projection, matrix and clip: an
    // error in them, or in the object's own render, puts all of it back, so
    // what is drawn after this object does not go into a pass texture.
    const core::RenderSupport::Mark mark = support.mark();
    platform::lang::ScopeGuard unwind([&] { support.unwindToBackBuffer(mark, mProjMatrix); });
    // Quads collected so far belong to the old target and must be drawn before it changes.
    support.finishQuadBatch();
    support.raiseDrawCount(static_cast<uint32_t>(mNumPasses));
    support.pushMatrix();

    textures::TexturePtr cacheTexture;
    if (intoCache)
        cacheTexture = textures::Texture::empty(boundsPot.width, boundsPot.height, PMA, false, true,
                                                mResolution * scale, "bgra");

    // The object itself into pass texture 0, under its placement on the stage.
    support.setRenderTarget(mPassTextures[0]);
    core::RenderSupport::clear();
    support.setBlendMode("normal");
    // Maps the stage area starting at the bounds' corner onto the texture: with bounds.x at 300,
    // stage x 300 falls on the left edge. The enlarged size is used so that the scale stays the
    // same in both directions.
    support.setOrthographicProjection(bounds.x, bounds.y, boundsPot.width, boundsPot.height);
    object.render(support, parentAlpha);
    support.finishQuadBatch();

    // From here the quad is drawn in stage coordinates.
    core::RenderSupport::setBlendFactors(PMA, "normal");
    // The quad's corners are stage coordinates already, so the object's own matrix must not apply
    // to them. The clip leaves out the part of the texture added by rounding up.
    support.loadIdentity();
    support.pushClipRect(bounds);

    context->setVertexBufferAt(mVertexPosAtID, mVertexBuffer, VertexData::POSITION_OFFSET, "float2");
    context->setVertexBufferAt(mTexCoordsAtID, mVertexBuffer, VertexData::TEXCOORD_OFFSET, "float2");

    // Pass i reads texture i % 2 and writes the other one. With three passes the inputs are 0, 1,
    // 0 and the outputs 1, 0 and the final target, so no pass reads the texture it writes.
    for (int i = 0; i < mNumPasses; ++i) {
        if (i < mNumPasses - 1) {
            support.setRenderTarget(getPassTexture(i + 1));
            core::RenderSupport::clear();
        } else if (intoCache) {
            support.setRenderTarget(cacheTexture);
            core::RenderSupport::clear();
        } else {
            // Only the last live pass uses the caller's projection, the offset and the object's
            // blend mode; earlier passes would otherwise apply them repeatedly.
            support.setProjectionMatrix(mProjMatrix);
            support.setRenderTarget(previousTarget);
            support.translateMatrix(mOffsetX, mOffsetY);
            support.setBlendMode(object.blendMode());
            support.applyBlendMode(PMA);
        }

        // Held by value: the pass textures are not renewed during the passes,
        // but a concrete filter may change anything in activate.
        const textures::TexturePtr input = getPassTexture(i);
        context->setProgramConstantsFromMatrix("vertex", mMvpConstantID, support.mvpMatrix3D(), true);
        context->setTextureAt(mBaseTextureID, input->base());
        activate(i, *context, *input);
        context->drawTriangles(mIndexBuffer, 0, 2);
        deactivate(i, *context, *input);
    }

    // Stage3D keeps bindings between draws, so these slots are emptied for whatever is drawn next.
    context->setVertexBufferAt(mVertexPosAtID, nullptr);
    context->setVertexBufferAt(mTexCoordsAtID, nullptr);
    context->setTextureAt(mBaseTextureID, nullptr);
    support.popMatrix();
    support.popClipRect();

    if (!intoCache) {
        // The last pass has already restored the target and projection, and the matrix and clip
        // are popped, so there is nothing left to unwind.
        unwind.dismiss();
        return nullptr;
    }

    // Here the last pass wrote to the cache texture, so the caller's target and projection are
    // still to be restored.
    support.setRenderTarget(previousTarget);
    support.setProjectionMatrix(mProjMatrix);
    auto quadBatch = std::make_shared<display::QuadBatch>();
    auto image = std::make_shared<display::Image>(cacheTexture);
    // Takes stage coordinates back into the object's own, so the batch lands in place when drawn
    // under the object's matrix. The prepended translation first moves the image from its origin
    // to the bounds' corner, and adds the offset that the passes left out.
    stage->getTransformationMatrix(&object, sTransformationMatrix);
    utils::MatrixUtil::prependTranslation(sTransformationMatrix, bounds.x + mOffsetX, bounds.y + mOffsetY);
    quadBatch->addImage(*image, 1.0, &sTransformationMatrix);
    unwind.dismiss();
    return quadBatch;
}

Rectangle& FragmentFilter::drawnArea(display::DisplayObject& object, display::Stage& stage,
                                     Rectangle& result) const {
    if (isCached()) {
        result.setTo(NAN, NAN, NAN, NAN);
        return result;
    }
    Rectangle pot;
    // Works in the caller's rectangle and a local one; without the stage intersection the shared
    // scratch is not touched.
    calculateBounds(object, stage, mResolution * core::CurrentDriver::contentScaleFactor(), false, result,
                    pot);
    // The last pass is clipped to the bounds; the offset moves what it draws
    // inside them, the object drawn above or below stays within them.
    return result;
}

void FragmentFilter::calculateBounds(display::DisplayObject& object, display::Stage& stage, double scale,
                                     bool intersectWithStage, Rectangle& resultRect,
                                     Rectangle& resultPotRect) const {
    double marginX, marginY;
    if (&object == &stage || core::CurrentDriver::root() == &object) {
        // The stage and the root are taken as the stage rectangle itself, with no margin.
        marginX = marginY = 0;
        resultRect.setTo(0, 0, stage.stageWidth(), stage.stageHeight());
    } else {
        marginX = mMarginX;
        marginY = mMarginY;
        object.getBounds(&stage, resultRect);
    }

    if (intersectWithStage) {
        sStageBounds.setTo(0, 0, stage.stageWidth(), stage.stageHeight());
        // Cut before the margins are added, so an object crossing the stage edge keeps a strip
        // beyond it for passes that read neighbouring texels.
        utils::RectangleUtil::intersect(resultRect, sStageBounds, resultRect);
    }
    if (resultRect.isEmpty()) return;

    resultRect.x -= marginX;
    resultRect.width += 2 * marginX;
    resultRect.y -= marginY;
    resultRect.height += 2 * marginY;

    // Sizes are rounded up in pixels and turned back into stage units. At scale 2 a width of 100
    // is 200 pixels, rounded to 256, which gives 128 units; at scale 1 it also gives 128. The
    // minimum is divided by the scale because it is meant in pixels.
    const int minSize = static_cast<int>(MIN_TEXTURE_SIZE / scale);
    const double minWidth = resultRect.width > minSize ? resultRect.width : minSize;
    const double minHeight = resultRect.height > minSize ? resultRect.height : minSize;
    resultPotRect.setTo(resultRect.x, resultRect.y,
                        utils::getNextPowerOfTwo(static_cast<int>(minWidth * scale)) / scale,
                        utils::getNextPowerOfTwo(static_cast<int>(minHeight * scale)) / scale);
}

void FragmentFilter::updateBuffers(Context3D& context, const Rectangle& bounds) {
    mVertexData.setPosition(0, bounds.x, bounds.y);
    mVertexData.setPosition(1, bounds.right(), bounds.y);
    mVertexData.setPosition(2, bounds.x, bounds.bottom());
    mVertexData.setPosition(3, bounds.right(), bounds.bottom());

    // The buffers are made once per context and the indices do not change; only the corner
    // positions are uploaded on every run.
    if (!mVertexBuffer) {
        mVertexBuffer = context.createVertexBuffer(4, VertexData::ELEMENTS_PER_VERTEX, "staticDraw");
        mIndexBuffer = context.createIndexBuffer(6, "staticDraw");
        mIndexBuffer->uploadFromVector(std::span<const uint32_t>(mIndexData), 0, 6);
    }
    mVertexBuffer->uploadFromVector(std::span<const double>(mVertexData.rawData()), 0, 4);
}

void FragmentFilter::updatePassTextures(int width, int height, double scale) {
    // One pass needs only its input; two textures serve any greater number, as they swap roles.
    const size_t count = mNumPasses < 2 ? 1 : 2;
    const bool renew = mPassTextures.size() != count || mPassTextures[0]->width() != width ||
                       mPassTextures[0]->height() != height;
    if (!renew) return;
    disposePassTextures();
    for (size_t i = 0; i < count; ++i)
        mPassTextures.push_back(textures::Texture::empty(width, height, PMA, false, true, scale, "bgra"));
}

const textures::TexturePtr& FragmentFilter::getPassTexture(int pass) const {
    // The second modulo keeps the index at 0 when there is a single texture.
    return mPassTextures[static_cast<size_t>(pass % 2) % mPassTextures.size()];
}

display::QuadBatchPtr FragmentFilter::compile(display::DisplayObject& object) {
    if (mCache) return mCache;
    display::Stage* stage = object.stage();
    if (!stage) throw notOnStage();
    // A support of its own keeps the caller's drawing state out of this. It starts with the
    // object's placement on the stage, as renderPasses expects. The result is not kept as this
    // filter's cache.
    core::RenderSupport support;
    object.getTransformationMatrix(stage, support.modelViewMatrix());
    display::QuadBatchPtr result;
    try {
        result = renderPasses(object, support, 1.0, true);
    } catch (...) {
        // A catch, not a scope guard: disposing the batches removes listeners, which may allocate.
        support.dispose();
        throw;
    }
    support.dispose();
    return result;
}

void FragmentFilter::cache() {
    platform::FrameChanges::mark();
    mCacheRequested = true;
    disposeCache();
}

void FragmentFilter::clearCache() {
    platform::FrameChanges::mark();
    mCacheRequested = false;
    disposeCache();
}

void FragmentFilter::disposeCache() {
    if (!mCache) return;
    // The texture was made for this cache alone and is released with it, before the batch gives up
    // its reference. A batch from empty bounds may have none.
    if (const textures::TexturePtr& texture = mCache->texture()) texture->dispose();
    mCache->dispose();
    mCache = nullptr;
}

void FragmentFilter::disposePassTextures() {
    for (const auto& texture : mPassTextures)
        texture->dispose();
    mPassTextures.clear();
}

// Does nothing, for filters whose activate leaves nothing to undo.
void FragmentFilter::deactivate(int, Context3D&, textures::Texture&) {}

std::shared_ptr<platform::display3d::Program3D> FragmentFilter::assembleAgal(std::string_view fragmentShader,
                                                                             std::string_view vertexShader) {
    if (fragmentShader.empty()) fragmentShader = STD_FRAGMENT_SHADER;
    if (vertexShader.empty()) vertexShader = STD_VERTEX_SHADER;
    return core::RenderSupport::assembleAgal(vertexShader, fragmentShader);
}

void FragmentFilter::setResolution(double value) {
    platform::FrameChanges::mark();
    // Written as a negation so that NaN is rejected too.
    if (!(value > 0)) throw platform::lang::ArgumentError("Resolution must be > 0");
    mResolution = value;
}

} // namespace scene::filters
