#pragma once

#include "platform/display/Sprite.h"

#include <cstdint>
#include <memory>

namespace ui::core {

// An invisible object on the native display list that holds the runtime's
// keyboard focus while a control of the scene graph has focus, so the native
// stage always has a focused object then. Shared by the enabled focus managers
// of one native stage; referenceCount counts them.
class NativeFocusTarget : public platform::display::Sprite {
  public:
    NativeFocusTarget();

    // Takes the target off the native display list.
    void removeFromParent();

    int32_t referenceCount = 1;
};

using NativeFocusTargetPtr = std::shared_ptr<NativeFocusTarget>;

} // namespace ui::core
