/*
 * Decides where a wire end can be grabbed and whether it is attached. The hit test and the grip
 * box both measure from the pivot with the same radius, so they must change together. Binding is
 * read from the terminal's list of partners, not stored here.
 */
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"

#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "platform/geom/Matrix.h"
#include "platform/lang/ClassInfo.h"
#include "scene/textures/Texture.h"
#include "scene/utils/MatrixUtil.h"

#include <algorithm>

namespace circuit::experimentalapparatus::utils {

platform::lang::ClassInfo& DynamicMovieClip::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.utils::DynamicMovieClip",
                                          &scene::display::MovieClip::staticClassInfo());
    return info;
}

bool DynamicMovieClip::bound() const {
    // Locking keeps the terminal alive for the check; an expired one counts as unbound.
    const auto terminal = bindinger.lock();
    return terminal && !terminal->friendPostersArr.empty();
}

platform::geom::Rectangle DynamicMovieClip::gripBox(const scene::display::DisplayObject* space) const {
    platform::geom::Matrix toSpace;
    getTransformationMatrix(space, toSpace);
    double left = 0, top = 0, right = 0, bottom = 0;
    platform::geom::Point corner;
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of `i` picks the x side and bit 1 the y side, so 0 to 3 visit all four corners.
        // All are needed because rotation can make any corner the extreme: at 45 degrees and scale
        // 1 the half-width grows from 20 to about 28.3.
        scene::utils::MatrixUtil::transformCoords(toSpace, pivotX() + (i % 2 ? kGripRadius : -kGripRadius),
                                                  pivotY() + (i / 2 ? kGripRadius : -kGripRadius), corner);
        left = i ? std::min(left, corner.x) : corner.x;
        right = i ? std::max(right, corner.x) : corner.x;
        top = i ? std::min(top, corner.y) : corner.y;
        bottom = i ? std::max(bottom, corner.y) : corner.y;
    }
    return platform::geom::Rectangle(left, top, right - left, bottom - top);
}

scene::display::DisplayObject* DynamicMovieClip::hitTest(const platform::geom::Point& localPoint,
                                                         bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    const double dx = localPoint.x - pivotX(), dy = localPoint.y - pivotY();
    // Must come before the alpha and texture test, or an end that is not drawn could no longer be
    // taken by its post.
    if (dx * dx + dy * dy <= kGripRadius * kGripRadius) return this;
    if (alpha() <= 0 || !texture()) return nullptr;
    // The pictures are trimmed to what they draw: the texture's own size and
    // the frame's offset give the drawn box, and a round clip fills its oval.
    const scene::textures::Texture& picture = *texture();
    const platform::geom::Rectangle* frame = picture.frame();
    const double rx = picture.width() / 2, ry = picture.height() / 2;
    if (rx <= 0 || ry <= 0) return nullptr;
    // The oval's centre in local coordinates: a frame x of -3 and a width of 40 give rx 20 and cx
    // 23.
    const double cx = (frame ? -frame->x : 0) + rx, cy = (frame ? -frame->y : 0) + ry;
    const double ox = (localPoint.x - cx) / rx, oy = (localPoint.y - cy) / ry;
    return ox * ox + oy * oy <= 1 ? this : nullptr;
}

} // namespace circuit::experimentalapparatus::utils
