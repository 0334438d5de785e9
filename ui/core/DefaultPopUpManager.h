#pragma once

#include "platform/lang/Function.h"
#include "platform/utils/WeakMap.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/events/Forward.h"
#include "ui/core/IPopUpManager.h"

#include <memory>
#include <vector>

namespace scene::display {
class Stage;
}

namespace ui::core {

class IFocusManager;

// The pop-up manager: modal pop-ups lie directly above their overlay; the
// manager listens to the root's stage for "resize" while it has pop-ups.
// It owns and disposes the overlays it makes, never a pop-up unless asked.
//
// Every operation that reads the root's stage (sizing overlays, centring,
// listening to resizes) refuses a root that is missing or off the stage with an
// ArgumentError before it changes anything.
class DefaultPopUpManager : public IPopUpManager {
  public:
    static constexpr const char* ROOT_NOT_ON_STAGE_ERROR = "The pop-up manager's root must be on the stage.";
    static constexpr const char* NOT_A_POP_UP_ERROR = "Display object is not a pop-up.";

    // An invisible 100 x 100 black quad that still takes touches.
    static scene::display::DisplayObjectPtr defaultOverlayFactory();
    // defaultOverlayFactory as a callable.
    static const platform::lang::FunctionPtr& defaultOverlayFactoryFunction();

    static std::shared_ptr<DefaultPopUpManager>
    make(const std::shared_ptr<scene::display::DisplayObjectContainer>& root = nullptr);
    DefaultPopUpManager();
    ~DefaultPopUpManager() override;

    const platform::lang::FunctionPtr& overlayFactory() const override { return _overlayFactory; }
    void setOverlayFactory(platform::lang::FunctionPtr value) override { _overlayFactory = std::move(value); }
    std::shared_ptr<scene::display::DisplayObjectContainer> root() const override { return _root.lock(); }
    void setRoot(const std::shared_ptr<scene::display::DisplayObjectContainer>& value) override;
    scene::display::DisplayObjectPtr
    addPopUp(const scene::display::DisplayObjectPtr& popUp, bool isModal = true, bool isCentered = true,
             const platform::lang::FunctionPtr& customOverlayFactory = nullptr) override;
    scene::display::DisplayObjectPtr removePopUp(const scene::display::DisplayObjectPtr& popUp,
                                                 bool dispose = false) override;
    bool isPopUp(const scene::display::DisplayObject* popUp) const override;
    bool isTopLevelPopUp(const scene::display::DisplayObject* popUp) const override;
    void centerPopUp(const scene::display::DisplayObjectPtr& popUp) override;

    // For tests: the overlay of a modal pop-up, or null.
    scene::display::DisplayObjectPtr overlayOf(const scene::display::DisplayObject* popUp) const;
    size_t numPopUps() const { return _popUps.size(); }

  protected:
    void popUp_resizeHandler(const scene::events::EventPtr& event);
    void popUp_removedFromStageHandler(const scene::events::EventPtr& event);
    void stage_resizeHandler(const scene::events::EventPtr& event);

    std::vector<scene::display::DisplayObjectPtr> _popUps;
    platform::utils::WeakMap<scene::display::DisplayObject, scene::display::DisplayObjectPtr> _popUpToOverlay;
    platform::utils::WeakMap<scene::display::DisplayObject, std::shared_ptr<IFocusManager>>
        _popUpToFocusManager;
    std::vector<scene::display::DisplayObjectPtr> _centeredPopUps;
    platform::lang::FunctionPtr _overlayFactory;
    bool _ignoreRemoval = false;
    std::weak_ptr<scene::display::DisplayObjectContainer> _root;

  private:
    // The root's stage; ArgumentError when the root is missing or off the stage.
    scene::display::Stage& requireStage() const;

    platform::lang::FunctionPtr mPopUpResizeHandler;
    platform::lang::FunctionPtr mRemovedFromStageHandler;
    platform::lang::FunctionPtr mStageResizeHandler;
    // Where the resize listener was registered: it stays there when the root moves.
    std::weak_ptr<scene::display::Stage> mListenedStage;
};

using DefaultPopUpManagerPtr = std::shared_ptr<DefaultPopUpManager>;

} // namespace ui::core
