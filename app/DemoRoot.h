#pragma once

#include "scene/display/Sprite.h"
#include "scene/events/Forward.h"

#include <memory>

namespace platform::lang {
class ClassInfo;
}

namespace app {

// The scene the application shows until its own root exists: a quad that a
// tween moves across the stage and back, and an atlas image from the bundle that
// follows the pointer. The view port and the stage follow the window's size.
class DemoRoot : public scene::display::Sprite {
  public:
    // The class handed to the driver.
    static const platform::lang::ClassInfo& rootClass();

    DemoRoot();

  private:
    void onAddedToStage();
    void onResize(const scene::events::EventPtr& event);
    void onTouch(const scene::events::EventPtr& event);
    void startTween();
    // The atlas image, or a plain quad standing in when the bundle cannot be read.
    scene::display::DisplayObjectPtr makeFollower();

    std::shared_ptr<scene::display::Quad> mMover;
    scene::display::DisplayObjectPtr mFollower;
};

} // namespace app
