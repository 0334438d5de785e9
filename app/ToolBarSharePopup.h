#pragma once

#include "laboratory/interfaces/ISharePopup.h"

#include <memory>
#include <string>

namespace popups::view {
class SharePopup;
}

namespace app {

// The share popup as the tool bar asks for it. The laboratory layer knows the
// popup only through its interface; the application's start-up hands the tool
// bar this as its maker, so the first share makes one popup that is kept.
class ToolBarSharePopup : public laboratory::interfaces::ISharePopup {
  public:
    ToolBarSharePopup();

    bool isOnDisplay() const override;
    void cameraButtonTriggered(const std::string& platform) override;
    void addToDisplayList() override;

    const std::shared_ptr<popups::view::SharePopup>& popup() const { return mPopup; }

  private:
    std::shared_ptr<popups::view::SharePopup> mPopup;
};

} // namespace app
