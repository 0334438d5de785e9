/*
 * Counts the parent links above an object, after checking that it is on a stage, since a detached
 * tree also ends in an object without a parent.
 */
#include "ui/utils/display/getDisplayObjectDepthFromStage.h"

#include "scene/display/DisplayObject.h"
#include "scene/display/DisplayObjectContainer.h"

namespace ui::utils::display {

int32_t getDisplayObjectDepthFromStage(const scene::display::DisplayObject& target) {
    if (!target.stage()) return -1;
    int32_t count = 0;
    for (const scene::display::DisplayObject* object = &target; object->parent(); object = object->parent())
        ++count;
    return count;
}

} // namespace ui::utils::display
