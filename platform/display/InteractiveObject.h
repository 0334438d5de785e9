#pragma once

#include "platform/display/DisplayObject.h"

namespace platform::display {

// A display object that can take the mouse and keyboard focus.
//
// FIXME: mouse events on the classic display list and tab order are not
// delivered yet; only native text fields take input, through the runtime.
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

    friend class Stage;
    // Told by the stage before it dispatches "focusIn"/"focusOut", so what the
    // object draws is up to date when listeners run.
    virtual void focusChanged(bool /*focused*/) {}

  private:
    bool mMouseEnabled = true;
    bool mDoubleClickEnabled = false;
};

} // namespace platform::display
