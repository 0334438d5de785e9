/*
 * Sets up a transparent native sprite that can take focus by tab but ignores the mouse, and
 * detaches it from its parent, if any.
 */
#include "ui/core/NativeFocusTarget.h"

#include "platform/display/DisplayObjectContainer.h"

namespace ui::core {

NativeFocusTarget::NativeFocusTarget() {
    setTabEnabled(true);
    setMouseEnabled(false);
    setMouseChildren(false);
    setAlpha(0);
}

void NativeFocusTarget::removeFromParent() {
    if (platform::display::DisplayObjectContainer* parent = this->parent())
        parent->removeChild(std::static_pointer_cast<platform::display::DisplayObject>(shared_from_this()));
}

} // namespace ui::core
