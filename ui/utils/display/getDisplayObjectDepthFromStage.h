#pragma once

#include <cstdint>

namespace scene::display {
class DisplayObject;
}

namespace ui::utils::display {

// The number of parent steps from `target` up to the stage (0 for the stage
// itself, 1 for its children); -1 off the stage.
int32_t getDisplayObjectDepthFromStage(const scene::display::DisplayObject& target);

} // namespace ui::utils::display
