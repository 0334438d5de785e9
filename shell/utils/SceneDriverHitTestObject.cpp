/*
 * Tests two display objects for overlap by intersecting their bounding rectangles, not their
 * pixels or outlines.
 */
#include "shell/utils/SceneDriverHitTestObject.h"

#include "platform/geom/Rectangle.h"
#include "platform/lang/Error.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/Stage.h"

#include <algorithm>

namespace shell::utils {

bool SceneDriverHitTestObject::hitTestObject(const scene::display::DisplayObject* a,
                                             const scene::display::DisplayObject* b) {
    if (!a || !b)
        throw platform::lang::TypeError("Cannot access a property or method of a null object reference.",
                                        1009);
    platform::geom::Rectangle ra = a->getBounds(a->stage());
    platform::geom::Rectangle rb = b->getBounds(b->stage());
    // Written as a negated test so that a NaN size counts as empty too.
    if (!(ra.width > 0 && ra.height > 0 && rb.width > 0 && rb.height > 0)) return false;
    // Nearest right edge minus farthest left edge: spans 0 to 10 and 8 to 20 give 10 - 8 = 2.
    double width = std::min(ra.x + ra.width, rb.x + rb.width) - std::max(ra.x, rb.x);
    double height = std::min(ra.y + ra.height, rb.y + rb.height) - std::max(ra.y, rb.y);
    return width > 0 && height > 0;
}

} // namespace shell::utils
