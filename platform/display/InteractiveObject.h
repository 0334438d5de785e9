#pragma once

#include "platform/display/DisplayObject.h"

#include <optional>

namespace platform::display {

// A display object that can take the mouse and keyboard focus.
//
// FIXME: mouse events on the classic display list are not delivered yet; only
// native text fields take presses, through the runtime. The Tab key moves the
// stage's focus among tab-enabled objects (platform/runtime/TextFieldInput).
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
    // Whether the Tab key may give this object focus; until set, input text
    // fields say yes and everything else no.
    bool tabEnabled() const { return mTabEnabled ? *mTabEnabled : defaultTabEnabled(); }
    void setTabEnabled(bool v) { mTabEnabled = v; }

  protected:
    InteractiveObject() = default;

    friend class Stage;
    // Told by the stage before it dispatches "focusIn"/"focusOut", so what the
    // object draws is up to date when listeners run.
    virtual void focusChanged(bool /*focused*/) {}
    virtual bool defaultTabEnabled() const { return false; }

  private:
    bool mMouseEnabled = true;
    bool mDoubleClickEnabled = false;
    std::optional<bool> mTabEnabled;
};

} // namespace platform::display
