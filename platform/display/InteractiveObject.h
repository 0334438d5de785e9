#pragma once

#include "platform/display/DisplayObject.h"

namespace platform::display {

// A display object that can take the mouse.
//
// FIXME: mouse and keyboard events, focus and tab order come with input on the
// classic display list.
class InteractiveObject : public DisplayObject {
  public:
    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    bool mouseEnabled() const { return mMouseEnabled; }
    void setMouseEnabled(bool v) { mMouseEnabled = v; }
    bool doubleClickEnabled() const { return mDoubleClickEnabled; }
    void setDoubleClickEnabled(bool v) { mDoubleClickEnabled = v; }

  protected:
    InteractiveObject() = default;

  private:
    bool mMouseEnabled = true;
    bool mDoubleClickEnabled = false;
};

} // namespace platform::display
