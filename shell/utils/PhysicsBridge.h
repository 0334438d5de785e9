#pragma once

#include "platform/lang/Forward.h"

#include <memory>
#include <string>

namespace scene::display {
class DisplayObjectContainer;
}

namespace shell::utils {

// Lets apparatus code reach the laboratory screen without holding it: the
// screen is the view of the mediator registered as "BodyMediator", found
// through the facade each time, and its members are reached by name.
class PhysicsBridge {
  public:
    static constexpr const char* BODY_MEDIATOR_NAME = "BodyMediator";

    // The laboratory screen, or null while its mediator is not registered.
    // TypeError 1034 when the mediator's view is not a display-object container.
    static std::shared_ptr<scene::display::DisplayObjectContainer> getDiyMediatorView();
    static std::shared_ptr<scene::display::DisplayObjectContainer> getContainerView();
    // The apparatus shells of the bench in child order, as the screen lists
    // them; an empty array (never null) without a screen.
    static platform::lang::Value getEquipmentShellArray();
    static void registerCommand(const std::string& str, const platform::lang::ClassInfo& command);
};

} // namespace shell::utils
