#pragma once

#include "laboratory/interfaces/ISharePopup.h"

#include <memory>
#include <string>

namespace popups::view {
class SharePopup;
}

namespace account::view {

// The share popup as the tool bar asks for it. The laboratory layer knows the
// popup only through its interface; the account start-up installs this as the
// tool bar's maker, so the first share makes one popup that is kept.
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

} // namespace account::view
