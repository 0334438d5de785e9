/*
 * Renders display objects into a GPU texture through a render support private to each instance. A
 * draw outside a bundle and a bundle of several draws both end in renderBundled(), which picks the
 * target, clears it, brings back older content, runs the drawing and flushes. A draw made while
 * mDrawing is set goes straight to render() instead. Persistent instances swap their two textures
 * at the start of each bundle, so the accessors have to follow the active one and not the parent.
 */
#include "scene/textures/RenderTexture.h"

#include "platform/display3D/Context3D.h"
#include "platform/display3D/RectangleTexture.h"
#include "platform/display3D/VertexBuffer3D.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "scene/core/CurrentDriver.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/Image.h"
#include "scene/textures/ConcreteTexture.h"
#include "scene/utils/Execute.h"
#include "scene/utils/GetNextPowerOfTwo.h"

namespace scene::textures {

using platform::display3d::Context3D;
using platform::geom::Matrix;
using platform::geom::Rectangle;

namespace {

Rectangle sClipRect;

TexturePtr makeTargetTexture(double width, double height, double scale) {
    return Texture::empty(width, height, RenderTexture::PMA, false, true, scale, "bgra");
}

} // namespace

// Carries the textures from makeSetup() to the private constructor: the base class needs its
// parent before any member exists.
struct RenderTexture::Setup {
    TexturePtr active;
    TexturePtr buffer;
};

RenderTexture::Setup RenderTexture::makeSetup(int width, int height, bool persistent, double scale) {
    if (scale <= 0) scale = core::CurrentDriver::contentScaleFactor();
    double legalWidth = width, legalHeight = height;
    // Rounding happens in pixels and the result goes back to points: 100 points at scale 2 are 200
    // pixels, rounded to 256, which makes 128 points.
    if (!supportsNonPotDimensions()) {
        legalWidth = utils::getNextPowerOfTwo(static_cast<int>(width * scale)) / scale;
        legalHeight = utils::getNextPowerOfTwo(static_cast<int>(height * scale)) / scale;
    }
    Setup setup;
    // Texture::empty installs the clear as the restore action: after a lost
    // context the content comes back transparent.
    setup.active = makeTargetTexture(legalWidth, legalHeight, scale);
    if (persistent) setup.buffer = makeTargetTexture(legalWidth, legalHeight, scale);
    return setup;
}

RenderTexture::RenderTexture(int width, int height, bool persistent, double scale)
    : RenderTexture(makeSetup(width, height, persistent, scale), width, height) {}

// The base is initialised before the members, so it copies setup.active before the move empties
// it. Its region is the requested size, which may be only the top left part of a rounded texture.
RenderTexture::RenderTexture(Setup setup, int width, int height)
    : SubTexture(setup.active, Rectangle(0, 0, width, height), true), mActiveTexture(std::move(setup.active)),
      mBufferTexture(std::move(setup.buffer)), mSupport(std::make_unique<core::RenderSupport>()) {
    const ConcreteTexture* activeRoot = mActiveTexture->root();
    // The projection spans the whole root texture, not the requested size; otherwise drawings
    // would be stretched whenever the texture was rounded up.
    mSupport->setOrthographicProjection(0, 0, activeRoot->width(), activeRoot->height());
    if (mBufferTexture) {
        mHelperImage = std::make_shared<display::Image>(mBufferTexture);
        // The helper copies one texture onto another of equal size, so no filtering is wanted;
        // repeated interpolation could blur older content.
        mHelperImage->setSmoothing("none");
    }
}

RenderTexture::~RenderTexture() = default;

platform::lang::ClassInfo& RenderTexture::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.textures::RenderTexture", &SubTexture::staticClassInfo());
    return info;
}

// The parent held by the base class stays the texture made first, while mActiveTexture changes
// with each persistent bundle.
const std::shared_ptr<platform::display3d::TextureBase>& RenderTexture::base() const {
    return mActiveTexture->base();
}

ConcreteTexture* RenderTexture::root() const {
    return mActiveTexture->root();
}

void RenderTexture::draw(const display::DisplayObjectPtr& object, const Matrix* matrix, double alpha,
                         int antiAliasing) {
    if (!object) return;
    // The target is already set by the open bundle, so antiAliasing has no effect here.
    if (mDrawing) {
        render(*object, matrix, alpha);
        return;
    }
    renderBundled([&] { render(*object, matrix, alpha); }, antiAliasing);
}

void RenderTexture::drawBundled(const platform::lang::FunctionPtr& drawingBlock, int antiAliasing) {
    renderBundled(
        [&] {
            utils::execute(drawingBlock, platform::lang::Value::null(), platform::lang::Value::null(), 1.0);
        },
        antiAliasing);
}

void RenderTexture::render(display::DisplayObject& object, const Matrix* matrix, double alpha) {
    // Starting from the identity keeps the transformation of one object from carrying over to the
    // next in the same bundle.
    mSupport->loadIdentity();
    mSupport->setBlendMode(object.blendMode());
    if (matrix)
        mSupport->prependMatrix(*matrix);
    else
        mSupport->transformMatrix(object);
    object.render(*mSupport, alpha);
}

void RenderTexture::renderBundled(const std::function<void()>& block, int antiAliasing) {
    core::CurrentDriver::requireContext();
    // A second bundle would swap the textures again under the open one and
    // leave both half drawn.
    if (mDrawing) throw platform::lang::IllegalOperationError("A drawing bundle is already open");

    // A texture cannot be read while it is the render target. After the swap the buffer holds the
    // older content, and the helper image must be pointed at it.
    if (mBufferTexture) {
        std::swap(mActiveTexture, mBufferTexture);
        mHelperImage->setTexture(mBufferTexture);
    }

    // A failure anywhere in the bundle, setting up the target included, must
    // leave the context drawing into the back buffer again and this support's
    // clip as it was: later bundles and the scene's own frame go on from there.
    const core::RenderSupport::Mark mark = mSupport->mark();
    const Matrix projection = mSupport->projectionMatrix();
    mDrawing = true;
    // Tells the handler whether pending quads belong to the texture; if setting the target failed,
    // flushing them could draw somewhere else.
    bool targetSet = false;
    try {
        sClipRect.setTo(0, 0, mActiveTexture->width(), mActiveTexture->height());
        mSupport->pushClipRect(sClipRect);
        mSupport->setRenderTarget(mActiveTexture, antiAliasing);
        targetSet = true;
        core::RenderSupport::clear();

        // The first bundle has no earlier one to copy, so it only sets the flag; later bundles of
        // a persistent texture draw the old content first, beneath the new.
        if (mBufferTexture && mBufferReady)
            mSupport->batchQuad(*mHelperImage, 1.0, mHelperImage->texture(), mHelperImage->smoothing());
        else
            mBufferReady = true;

        block();
        // Batched quads must be flushed while the texture is still the target, or they would end
        // up in the back buffer.
        mSupport->finishQuadBatch();
    } catch (...) {
        // A catch, not a scope guard: starting the next frame trims batches, which may throw.
        mDrawing = false;
        if (targetSet) {
            // What was drawn before the error stays in the texture. An error
            // in that draw is dropped: the caller hears the first one.
            try {
                mSupport->finishQuadBatch();
            } catch (...) {
            }
        }
        mSupport->unwindToBackBuffer(mark, projection);
        mSupport->nextFrame();
        throw;
    }
    mDrawing = false;
    mSupport->nextFrame();
    mSupport->setRenderTarget(nullptr);
    mSupport->popClipRect();
}

void RenderTexture::clear(uint32_t rgb, double alpha) {
    core::CurrentDriver::requireContext();
    mSupport->setRenderTarget(mActiveTexture);
    core::RenderSupport::clear(rgb, alpha);
    mSupport->setRenderTarget(nullptr);
}

// The parent is one of the two textures, whichever role it has now, so the base class disposes it
// a second time. The buffer needs its own call because the base knows only the parent.
void RenderTexture::dispose() {
    mSupport->dispose();
    mActiveTexture->dispose();
    if (mBufferTexture) {
        mBufferTexture->dispose();
        mHelperImage->dispose();
    }
    SubTexture::dispose();
}

bool RenderTexture::supportsNonPotDimensions() {
    Context3D* context = &core::CurrentDriver::requireContext();

    const platform::lang::ObjectPtr data = core::CurrentDriver::contextData();
    const platform::lang::Value stored = data->get(CONTEXT_POT_SUPPORT_KEY);
    // Undefined means not probed yet; a stored false is a real answer and must not start another
    // probe.
    if (!stored.isUndefined()) return stored.toBoolean();

    bool answer = false;
    if (core::CurrentDriver::profile() != "baselineConstrained" &&
        Context3D::hasOperation("createRectangleTexture")) {
        std::shared_ptr<platform::display3d::RectangleTexture> texture;
        std::shared_ptr<platform::display3d::VertexBuffer3D> buffer;
        try {
            // A height of 3 is no power of two, so the probe exercises what is being asked. The
            // answer becomes true only after every call has passed; a standard exception from one
            // of them makes it false.
            texture = context->createRectangleTexture(2, 3, "bgra", true);
            context->setRenderToTexture(texture, false, 0, 0);
            context->clear();
            context->setRenderToBackBuffer();
            buffer = context->createVertexBuffer(1, 1, "staticDraw");
            answer = true;
        } catch (const std::exception&) {
            answer = false;
        }
        // Runs after success and failure alike; a null pointer marks a resource that was not
        // created.
        if (texture) texture->dispose();
        if (buffer) buffer->dispose();
    }
    data->set(CONTEXT_POT_SUPPORT_KEY, answer);
    return answer;
}

} // namespace scene::textures
