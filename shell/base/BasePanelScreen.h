#pragma once

#include "platform/lang/Function.h"
#include "ui/controls/PanelScreen.h"

#include <memory>

namespace shell::base {

// The house scrolling panel: the body of every popup and the base of the
// toolbox's lists. It clips its content, never scrolls sideways, and scrolls
// vertically by touch, wheel (88 per step over half a second) and a floating
// bar at the right whose skinned thumb shows while it moves and fades out in a
// second.
class BasePanelScreen : public ui::controls::PanelScreen {
  public:
    BasePanelScreen();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();

    // A vertical SimpleScrollBar with the house thumb; a new one per call.
    static const platform::lang::FunctionPtr& scrollBarFactory();
    // A Button skinned with the atlas's thumb texture, looked up per call.
    static const platform::lang::FunctionPtr& thumbFactory();
};

using BasePanelScreenPtr = std::shared_ptr<BasePanelScreen>;

} // namespace shell::base
