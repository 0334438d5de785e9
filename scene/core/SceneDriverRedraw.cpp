// The driver's frames: drawn whole, drawn again over what changed only, or kept.
#include "scene/core/SceneDriver.h"

#include "platform/FrameChanges.h"
#include "platform/display3D/Context3D.h"
#include "platform/lang/ScopeGuard.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/StatsDisplay.h"
#include "scene/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace scene::core {

using platform::geom::Rectangle;

namespace {

// Pixels a changed area is grown by on every side: smoothing reaches a pixel
// past a quad's edge, and an edge on a half pixel rounds either way.
constexpr double DAMAGE_MARGIN = 2.0;

double pixels(const Rectangle& r) {
    return r.width * r.height;
}

} // namespace

bool SceneDriver::pictureStands() const {
    // A view port that moved or changed size is applied (and drawn) by render().
    return mDrawnRevision == platform::FrameChanges::revision() && pictureKept();
}

bool SceneDriver::pictureKept() const {
    // The back buffer holds this driver's last picture: nothing drew into it
    // or presented anything else since.
    return mDrawnContext == mContext.get() && mContext->backBufferPresented() &&
           mContext->presentCount() == mDrawnPresentCount && mViewPort->equals(mPreviousViewPort);
}

void SceneDriver::renderIfChanged() {
    if (!contextValid()) return;
    if (pictureStands()) {
        ++mFramesKept;
        mContext->keepPresented();
        return;
    }
    makeCurrent();
    if (!damagedAreas())
        render();
    else
        draw(&mDamagePixels);
}

void SceneDriver::render() {
    if (!contextValid()) return;
    makeCurrent();
    draw(nullptr);
}

bool SceneDriver::damagedAreas() {
    // What cannot say where it shows, a shared back buffer, and a picture that
    // is not this driver's last all draw whole.
    if (mShareContext || !pictureKept() || platform::FrameChanges::wholeRevision() > mDrawnRevision)
        return false;
    display::StageDamage& damage = mStage->damage();
    if (!damage.collect(*mStage)) return false;
    // Measuring may have laid out a text that made parts of unknown area.
    if (platform::FrameChanges::wholeRevision() > mDrawnRevision) return false;

    // Stage units to back-buffer pixels through the projection render() sets.
    const double scaleX = mViewPort->width / mStage->stageWidth();
    const double scaleY = mViewPort->height / mStage->stageHeight();
    const double originX = mViewPort->x < 0 ? -mViewPort->x / scaleX : 0.0;
    const double originY = mViewPort->y < 0 ? -mViewPort->y / scaleY : 0.0;
    const double width = mContext->backBufferWidth(), height = mContext->backBufferHeight();
    const double toPixelsX = width / (mClippedViewPort.width / scaleX);
    const double toPixelsY = height / (mClippedViewPort.height / scaleY);
    if (!(width > 0 && height > 0 && std::isfinite(toPixelsX) && std::isfinite(toPixelsY) && toPixelsX > 0 &&
          toPixelsY > 0))
        return false;
    mPixelsPerUnitX = toPixelsX;
    mPixelsPerUnitY = toPixelsY;
    mPixelOriginX = originX;
    mPixelOriginY = originY;

    mDamagePixels.clear();
    Rectangle all;
    double sum = 0;
    for (const Rectangle& area : damage.areas()) {
        const double left = std::floor((area.x - originX) * toPixelsX - DAMAGE_MARGIN);
        const double top = std::floor((area.y - originY) * toPixelsY - DAMAGE_MARGIN);
        const double right = std::ceil((area.right() - originX) * toPixelsX + DAMAGE_MARGIN);
        const double bottom = std::ceil((area.bottom() - originY) * toPixelsY + DAMAGE_MARGIN);
        Rectangle box(std::max(left, 0.0), std::max(top, 0.0), 0, 0);
        box.setRight(std::min(right, width));
        box.setBottom(std::min(bottom, height));
        if (box.isEmpty()) continue;
        all = mDamagePixels.empty() ? box : all.unionWith(box);
        sum += pixels(box);
        mDamagePixels.push_back(box);
    }
    // Most of the screen costs as much drawn whole, and once drawn whole every
    // later frame starts from a picture that is right everywhere.
    if (std::min(sum, pixels(all)) > 0.5 * width * height) return false;
    // Each area is one more pass over the tree: apart only where that saves
    // much of the drawing.
    if (mDamagePixels.size() > 1 && pixels(all) < 2 * sum) {
        mDamagePixels.clear();
        mDamagePixels.push_back(all);
    }
    return true;
}

bool SceneDriver::drawAreas(const std::vector<Rectangle>& areas, uint32_t color) {
    // The picture kept from the frames before stays outside the areas; each is
    // cleared and drawn again as a whole frame would draw it there.
    mPixelsDrawnLastFrame = 0;
    // Left in force by an error, the cut would spoil every whole frame after.
    platform::lang::ScopeGuard uncut([this] {
        mSupport->dropBackBufferClip();
        mSupport->setCullArea(nullptr, nullptr);
    });
    for (size_t i = 0; i < areas.size(); ++i) {
        const Rectangle& area = areas[i];
        mSupport->setBackBufferClip(&area);
        // The area on the stage, grown by the margin once more: what lies
        // wholly outside it cannot reach a pixel of the area.
        const double marginX = DAMAGE_MARGIN / mPixelsPerUnitX, marginY = DAMAGE_MARGIN / mPixelsPerUnitY;
        const Rectangle onStage(area.x / mPixelsPerUnitX + mPixelOriginX - marginX,
                                area.y / mPixelsPerUnitY + mPixelOriginY - marginY,
                                area.width / mPixelsPerUnitX + 2 * marginX,
                                area.height / mPixelsPerUnitY + 2 * marginY);
        mSupport->setCullArea(&onStage, mStage.get());
        mContext->clearRectangle(area, (color >> 16 & 0xFF) / 255.0, (color >> 8 & 0xFF) / 255.0,
                                 (color & 0xFF) / 255.0, 1.0);
        mStage->render(*mSupport, 1.0);
        mSupport->finishQuadBatch();
        mLastDrawnArea = i == 0 ? area : mLastDrawnArea.unionWith(area);
        mPixelsDrawnLastFrame += static_cast<uint64_t>(pixels(area));
    }
    mSupport->setBackBufferClip(nullptr);
    mSupport->setCullArea(nullptr, nullptr);
    if (mSupport->takeDrewAsideAnew()) return false;
    ++mFramesDrawnInPart;
    return true;
}

void SceneDriver::draw(const std::vector<Rectangle>* areas) {
    updateViewPort();
    updateNativeOverlay();
    mSupport->nextFrame();

    const double scaleX = mViewPort->width / mStage->stageWidth();
    const double scaleY = mViewPort->height / mStage->stageHeight();
    mContext->setDepthTest(false, "always");
    mContext->setCulling("none");
    mSupport->setRenderTarget(nullptr);
    // A view port reaching past the native stage's left or top edge shows the
    // part of the stage inside the native stage.
    const double x = mViewPort->x < 0 ? -mViewPort->x / scaleX : 0.0;
    const double y = mViewPort->y < 0 ? -mViewPort->y / scaleY : 0.0;
    mSupport->setOrthographicProjection(x, y, mClippedViewPort.width / scaleX,
                                        mClippedViewPort.height / scaleY);
    const uint32_t color = mStage->color();
    mSupport->takeDrewAsideAnew();
    if (areas && !drawAreas(*areas, color)) {
        // Something an owner draws aside showed for the first time, maybe
        // outside the areas: this frame is drawn whole after all.
        mSupport->nextFrame();
        mSupport->setRenderTarget(nullptr);
        mSupport->setOrthographicProjection(x, y, mClippedViewPort.width / scaleX,
                                            mClippedViewPort.height / scaleY);
        areas = nullptr;
    }
    if (!areas) {
        if (!mShareContext) RenderSupport::clear(color, 1.0);
        mStage->render(*mSupport, 1.0);
        mSupport->finishQuadBatch();
        mLastDrawnArea.setTo(0, 0, mContext->backBufferWidth(), mContext->backBufferHeight());
        mPixelsDrawnLastFrame = static_cast<uint64_t>(pixels(mLastDrawnArea));
        ++mFramesDrawnWhole;
    }
    if (mStatsDisplay) mStatsDisplay->setDrawCount(mSupport->drawCount());
    // Drawn in part, the rest of the back buffer is what the window was sent last.
    if (!mShareContext) {
        if (areas)
            mContext->present(mLastDrawnArea);
        else
            mContext->present();
    }
    // Taken after drawing: what the drawing itself marked (batches filled,
    // filters rendered into their textures) is in this picture.
    mDrawnRevision = platform::FrameChanges::revision();
    mDrawnContext = mContext.get();
    mDrawnPresentCount = mContext->presentCount();
    mStage->damage().clear(*mStage);
    ++mFramesDrawn;
}

} // namespace scene::core
