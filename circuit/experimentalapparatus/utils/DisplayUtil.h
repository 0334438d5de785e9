#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "scene/display/Forward.h"

namespace circuit::experimentalapparatus::utils {

// The apparatus's own display helper (not the general display utility).
class DisplayUtil {
  public:
    DisplayUtil() = delete;

    // A new open sprite; `dis`, when given, becomes its child where it stands.
    static DynamicSpritePtr createDynamicSprite(const scene::display::DisplayObjectPtr& dis = nullptr);
};

} // namespace circuit::experimentalapparatus::utils
