#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"

#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "platform/lang/ClassInfo.h"
#include "scene/textures/Texture.h"

namespace circuit::experimentalapparatus::utils {

platform::lang::ClassInfo& DynamicMovieClip::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.utils::DynamicMovieClip",
                                          &scene::display::MovieClip::staticClassInfo());
    return info;
}

bool DynamicMovieClip::bound() const {
    const auto terminal = bindinger.lock();
    return terminal && !terminal->friendPostersArr.empty();
}

scene::display::DisplayObject* DynamicMovieClip::hitTest(const platform::geom::Point& localPoint,
                                                         bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    const double dx = localPoint.x - pivotX(), dy = localPoint.y - pivotY();
    if (dx * dx + dy * dy <= kGripRadius * kGripRadius) return this;
    if (alpha() <= 0 || !texture()) return nullptr;
    // The pictures are trimmed to what they draw: the texture's own size and
    // the frame's offset give the drawn box, and a round clip fills its oval.
    const scene::textures::Texture& picture = *texture();
    const platform::geom::Rectangle* frame = picture.frame();
    const double rx = picture.width() / 2, ry = picture.height() / 2;
    if (rx <= 0 || ry <= 0) return nullptr;
    const double cx = (frame ? -frame->x : 0) + rx, cy = (frame ? -frame->y : 0) + ry;
    const double ox = (localPoint.x - cx) / rx, oy = (localPoint.y - cy) / ry;
    return ox * ox + oy * oy <= 1 ? this : nullptr;
}

} // namespace circuit::experimentalapparatus::utils
