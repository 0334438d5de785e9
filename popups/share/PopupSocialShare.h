#pragma once

#include "platform/display/Sprite.h"
#include "platform/lang/Function.h"

#include <memory>

namespace platform::display {
class Stage;
}

namespace popups::share {

class ShareUI;

// A share-platform picker on the native display list, above the rendered
// scene: a dark backdrop and the three platform buttons. A click on a button
// dispatches "clickPlatform" with its id and leaves the picker open; a click
// on the backdrop or the device's back key closes it.
class PopupSocialShare : public platform::display::Sprite {
  public:
    // The device back key's code.
    static constexpr uint32_t BACK_KEY = 16777238;

    PopupSocialShare();
    ~PopupSocialShare() override;

    // A picker shown at once on `stage`.
    static std::shared_ptr<PopupSocialShare> show(const std::shared_ptr<platform::display::Stage>& stage);

    // Off the stage, listeners dropped.
    void remove();

    std::shared_ptr<ShareUI> ui;
    std::shared_ptr<platform::display::Sprite> bg;

  private:
    void onPlatformClick(const platform::lang::Value& event);

    std::weak_ptr<platform::display::Stage> _stage;
    platform::lang::FunctionPtr mClick, mClose, mKey;
};

} // namespace popups::share
