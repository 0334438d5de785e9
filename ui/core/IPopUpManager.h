#pragma once

#include "platform/lang/Function.h"
#include "scene/display/Forward.h"

#include <memory>

namespace ui::core {

// Puts display objects above everything else in a root container, optionally
// behind a modal overlay and centred on the stage, and forgets them when they
// leave the stage.
class IPopUpManager {
  public:
    virtual ~IPopUpManager() = default;

    // A callable taking nothing and returning the overlay of a modal pop-up.
    virtual const platform::lang::FunctionPtr& overlayFactory() const = 0;
    virtual void setOverlayFactory(platform::lang::FunctionPtr value) = 0;
    virtual std::shared_ptr<scene::display::DisplayObjectContainer> root() const = 0;
    virtual void setRoot(const std::shared_ptr<scene::display::DisplayObjectContainer>& value) = 0;
    virtual scene::display::DisplayObjectPtr
    addPopUp(const scene::display::DisplayObjectPtr& popUp, bool isModal = true, bool isCentered = true,
             const platform::lang::FunctionPtr& customOverlayFactory = nullptr) = 0;
    virtual scene::display::DisplayObjectPtr removePopUp(const scene::display::DisplayObjectPtr& popUp,
                                                         bool dispose = false) = 0;
    virtual bool isPopUp(const scene::display::DisplayObject* popUp) const = 0;
    virtual bool isTopLevelPopUp(const scene::display::DisplayObject* popUp) const = 0;
    virtual void centerPopUp(const scene::display::DisplayObjectPtr& popUp) = 0;
};

using IPopUpManagerPtr = std::shared_ptr<IPopUpManager>;

} // namespace ui::core
