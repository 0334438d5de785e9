#pragma once

#include "platform/lang/Function.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"
#include "ui/core/IPopUpManager.h"

#include <functional>
#include <memory>

namespace ui::core {

// The class-wide door to pop-ups: one manager per SceneDriver instance, made on
// first use; every call goes to the manager of the current instance.
class PopUpManager {
  public:
    static constexpr const char* NO_SCENE_ERROR = "PopUpManager not found. SceneDriver cannot be null.";

    PopUpManager() = delete;

    // Makes the manager of an instance; empty means the default.
    static inline std::function<IPopUpManagerPtr()> popUpManagerFactory;

    // `scene` is a scene driver as the driver door hands it out.
    static IPopUpManagerPtr forSceneDriver(scene::events::EventDispatcher* scene);
    static IPopUpManagerPtr defaultPopUpManagerFactory();
    static scene::display::DisplayObjectPtr defaultOverlayFactory();
    static const platform::lang::FunctionPtr& defaultOverlayFactoryFunction();

    static const platform::lang::FunctionPtr& overlayFactory();
    static void setOverlayFactory(platform::lang::FunctionPtr value);
    static std::shared_ptr<scene::display::DisplayObjectContainer> root();
    static void setRoot(const std::shared_ptr<scene::display::DisplayObjectContainer>& value);
    static scene::display::DisplayObjectPtr
    addPopUp(const scene::display::DisplayObjectPtr& popUp, bool isModal = true, bool isCentered = true,
             const platform::lang::FunctionPtr& customOverlayFactory = nullptr);
    static scene::display::DisplayObjectPtr removePopUp(const scene::display::DisplayObjectPtr& popUp,
                                                        bool dispose = false);
    static bool isPopUp(const scene::display::DisplayObject* popUp);
    static bool isTopLevelPopUp(const scene::display::DisplayObject* popUp);
    static void centerPopUp(const scene::display::DisplayObjectPtr& popUp);

  private:
    static IPopUpManager& current();
};

} // namespace ui::core
