#pragma once

#include "scene/display/Forward.h"
#include "ui/controls/ToggleSwitch.h"

#include <memory>

namespace laboratory::view::component {

// The laboratory's on/off switch: the start-up atlas's thumb over its track,
// no texts, and on from the start. The track shows the side the thumb stands
// on: the coloured "on" picture right of the middle, the grey "off" one left
// of it, so a switch that is off looks off, also while it slides.
class ZVToggleSwitch : public ui::controls::ToggleSwitch {
  public:
    ZVToggleSwitch();

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Whether the track shows its "on" picture.
    bool looksOn() const;

  protected:
    void layoutTracks() override;

  private:
    scene::display::DisplayObjectPtr mOnLook;
    scene::display::DisplayObjectPtr mOffLook;
};

using ZVToggleSwitchPtr = std::shared_ptr<ZVToggleSwitch>;

} // namespace laboratory::view::component
