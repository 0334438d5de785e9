/*
 * Draws a subtree either by walking its children or from quad batches compiled out of it, in both
 * cases within an optional clip. flatten() only sets a flag; the next render that gets past the
 * clip compiles the batches and clears the flag, and they replace the walk until unflatten() or
 * dispose() releases them. Bounds and drawing see the clip as a box transformed by a matrix, while
 * hit tests use the stored rectangle directly.
 */
#include "scene/display/Sprite.h"

#include "platform/FrameChanges.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ScopeGuard.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/BlendMode.h"
#include "scene/display/QuadBatch.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/utils/MatrixUtil.h"
#include "scene/utils/RectangleUtil.h"

#include <limits>

namespace scene::display {

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using platform::lang::ClassInfo;

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

ClassInfo& Sprite::staticClassInfo() {
    static ClassInfo info("scene.display::Sprite", &DisplayObjectContainer::staticClassInfo());
    return info;
}

void Sprite::registerClass() {
    staticClassInfo().property<Sprite>("isFlattened", &Sprite::isFlattened);
}

void Sprite::flatten() {
    mFlattenRequested = true;
    markChanged();
    // Comes last because a listener may destroy this sprite: no member is touched after it.
    broadcastEventWith(events::Event::FLATTEN);
}

void Sprite::unflatten() {
    // Also cancels a flatten() that no render has carried out yet.
    mFlattenRequested = false;
    markChanged();
    disposeFlattenedContents();
}

void Sprite::disposeFlattenedContents() {
    if (!mFlattenedContents) return;
    for (const QuadBatchPtr& batch : *mFlattenedContents)
        batch->dispose();
    mFlattenedContents.reset();
}

void Sprite::setClipRect(const Rectangle* value) {
    markChanged();
    if (mClipRect && value)
        mClipRect->setTo(value->x, value->y, value->width, value->height);
    else if (value)
        mClipRect = *value;
    else
        mClipRect.reset();
}

Rectangle* Sprite::getClipRect(const DisplayObject* targetSpace, Rectangle& resultRect) const {
    if (!mClipRect) return nullptr;
    Matrix matrix;
    getTransformationMatrix(targetSpace, matrix);
    return getClipRect(matrix, resultRect);
}

Rectangle& Sprite::getDrawingClipRect(const core::RenderSupport& support, Rectangle& resultRect) const {
    // An empty result can also mean that there is no clip, so a caller that needs the difference
    // checks first, as renderClipped() does.
    if (!getClipRect(support.modelViewMatrix(), resultRect)) resultRect.setEmpty();
    return resultRect;
}

Rectangle* Sprite::getClipRect(const Matrix& matrix, Rectangle& resultRect) const {
    if (!mClipRect) return nullptr;
    constexpr double MAX = std::numeric_limits<double>::max();
    double minX = MAX, maxX = -MAX, minY = MAX, maxY = -MAX;
    const Rectangle& r = *mClipRect;
    // All four corners are needed, since a rotation or skew can make any of them the outermost. A
    // clip of 10 by 20 at the origin, under a quarter turn taking (x, y) to (-y, x), gives x from
    // -20 to 0 and y from 0 to 10, hence a box at (-20, 0) of 20 by 10.
    const double corners[4][2] = {
        {r.left(), r.top()}, {r.left(), r.bottom()}, {r.right(), r.top()}, {r.right(), r.bottom()}};
    Point point;
    for (const auto& corner : corners) {
        utils::MatrixUtil::transformCoords(matrix, corner[0], corner[1], point);
        if (minX > point.x) minX = point.x;
        if (maxX < point.x) maxX = point.x;
        if (minY > point.y) minY = point.y;
        if (maxY < point.y) maxY = point.y;
    }
    resultRect.setTo(minX, minY, maxX - minX, maxY - minY);
    return &resultRect;
}

Rectangle& Sprite::getBounds(const DisplayObject* targetSpace, Rectangle& resultRect) const {
    DisplayObjectContainer::getBounds(targetSpace, resultRect);
    Rectangle clip;
    // Both rectangles are in targetSpace here. For a rotated clip this is the box around it, so
    // the bounds may exceed what the clip itself covers.
    if (getClipRect(targetSpace, clip)) utils::RectangleUtil::intersect(resultRect, clip, resultRect);
    return resultRect;
}

DisplayObject* Sprite::hitTest(const Point& localPoint, bool forTouch) {
    // The point and the clip share the sprite's own space, so a rotated clip is tested exactly,
    // without a matrix.
    if (mClipRect && !mClipRect->containsPoint(localPoint)) return nullptr;
    return DisplayObjectContainer::hitTest(localPoint, forTouch);
}

void Sprite::render(core::RenderSupport& support, double parentAlpha) {
    // An error below must not leave this sprite's clip in force for what is
    // drawn after it, in this frame or, caught higher up, in later ones.
    const core::RenderSupport::Mark mark = support.mark();
    platform::lang::ScopeGuard unwind([&] { support.unwindTo(mark); });
    renderClipped(support, parentAlpha);
    unwind.dismiss();
}

void Sprite::renderClipped(core::RenderSupport& support, double parentAlpha) {
    // Popped on the way out only if pushed here, whatever listeners do meanwhile.
    const bool clipped = mClipRect.has_value();
    if (clipped) {
        Rectangle drawingRect;
        const Rectangle& clip = support.pushClipRect(getDrawingClipRect(support, drawingRect));
        // Nothing shows through an empty clip, so the subtree is skipped, and a pending flatten
        // request waits for a later render. The pop keeps the clip stack balanced on this early
        // exit.
        if (clip.isEmpty()) {
            support.popClipRect();
            return;
        }
    }

    if (mFlattenedContents || mFlattenRequested) {
        if (!mFlattenedContents) mFlattenedContents.emplace();
        if (mFlattenRequested) {
            QuadBatch::compile(*this, *mFlattenedContents);
            // Compiling may run filter passes with a scissor of their own.
            support.applyClipRect();
            // Cleared only once the compile has returned: if it throws, the request stands and the
            // next render tries again.
            mFlattenRequested = false;
        }
        // Read at each render, so a fade needs no new compile: an alpha of 0.5 under a parent
        // alpha of 0.5 draws the batches at 0.25.
        const double alpha = parentAlpha * this->alpha();
        const size_t numBatches = mFlattenedContents->size();
        const Matrix mvpMatrix = support.mvpMatrix();
        // Quads still waiting in the support belong beneath this sprite, so they are drawn before
        // its batches.
        support.finishQuadBatch();
        support.raiseDrawCount(static_cast<uint32_t>(numBatches));
        for (size_t i = 0; i < numBatches; ++i) {
            QuadBatch& batch = *(*mFlattenedContents)[i];
            const std::string& mode =
                batch.blendMode() == BlendMode::AUTO ? support.blendMode() : batch.blendMode();
            batch.renderCustom(mvpMatrix, alpha, mode);
        }
    } else {
        DisplayObjectContainer::render(support, parentAlpha);
    }

    if (clipped) support.popClipRect();
}

void Sprite::dispose() {
    disposeFlattenedContents();
    DisplayObjectContainer::dispose();
}

} // namespace scene::display
