#pragma once

#include <memory>

namespace scene::display {
class Image;
}

namespace popups::view {
class Loading;
}

namespace popups::view::alert {

// The four pictures prompts show above their text, made together on the first
// use of any (after the start-up atlases have loaded) and kept for the process.
// Each is one display object: showing it on a prompt moves it there.
class AlertIconAssets {
  public:
    AlertIconAssets() = delete;

    static const std::shared_ptr<scene::display::Image>& failureFace();
    static const std::shared_ptr<scene::display::Image>& successfulFace();
    // Shown by nothing in the program.
    static const std::shared_ptr<scene::display::Image>& successfulIcon();
    static const std::shared_ptr<Loading>& loading();

    // What the first use makes; internal.
    struct Icons;

  private:
    static const Icons& icons();
};

} // namespace popups::view::alert
