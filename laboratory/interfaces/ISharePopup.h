#pragma once

#include <string>

namespace laboratory::interfaces {

// What the tool bar asks of the share popup, which lives in the accounts layer
// above the laboratory.
class ISharePopup {
  public:
    virtual ~ISharePopup() = default;
    // Whether the popup stands on the display list now.
    virtual bool isOnDisplay() const = 0;
    // Takes the bench picture for sharing to `platform`.
    virtual void cameraButtonTriggered(const std::string& platform) = 0;
    // Centres the popup on the top layer and shows it.
    virtual void addToDisplayList() = 0;
};

} // namespace laboratory::interfaces
