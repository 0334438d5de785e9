#pragma once

#include "platform/events/Forward.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "scene/core/Forward.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/events/Forward.h"
#include "ui/core/IFocusManager.h"
#include "ui/core/NativeFocusTarget.h"
#include "ui/core/UIControl.h"

#include <memory>

namespace platform::display {
class Stage;
}

namespace ui::core {

// The focus of the focusable controls under one root: it hands itself to every
// focusable control there, moves the focus on a touch and on the Tab key, and
// keeps the runtime's native focus on a NativeFocusTarget while a control has
// focus. Built disabled; the stack of FocusManager enables the top one.
class DefaultFocusManager : public platform::lang::NativeObject, public IFocusManager {
  public:
    static constexpr const char* ROOT_NOT_ON_STAGE_ERROR = "Focus manager root must be added to the stage.";
    static constexpr const char* NO_SCENE_DRIVER_ERROR =
        "Focus manager cannot be enabled: its root's stage belongs to no SceneDriver.";

    // ArgumentError when the root is not on a stage.
    static std::shared_ptr<DefaultFocusManager>
    make(const std::shared_ptr<scene::display::DisplayObjectContainer>& root);
    ~DefaultFocusManager() override;

    scene::display::DisplayObjectContainer* root() const override { return _root.lock().get(); }
    bool isEnabled() const override { return _isEnabled; }
    // Enabling raises an Error, changing nothing, when no SceneDriver shows the root's stage.
    void setIsEnabled(bool value) override;
    UIControlPtr focus() const override { return _focus.lock(); }
    void setFocus(const UIControlPtr& value) override;

    void setFocusManager(scene::display::DisplayObject* target);
    void clearFocusManager(scene::display::DisplayObject* target);
    UIControlPtr findPreviousFocus(scene::display::DisplayObjectContainer* container,
                                   scene::display::DisplayObject* beforeChild = nullptr);
    UIControlPtr findNextFocus(scene::display::DisplayObjectContainer* container,
                               scene::display::DisplayObject* afterChild = nullptr);
    UIControlPtr findPreviousChildFocus(scene::display::DisplayObject* child);
    UIControlPtr findNextChildFocus(scene::display::DisplayObject* child);
    bool isValidFocus(const UIControl* child) const;

    const NativeFocusTargetPtr& nativeFocusTarget() const { return _nativeFocusTarget; }

  protected:
    explicit DefaultFocusManager(const std::shared_ptr<scene::display::DisplayObjectContainer>& root);

    void stage_mouseFocusChangeHandler(const platform::events::EventPtr& event);
    void stage_keyFocusChangeHandler(const platform::events::EventPtr& event);
    void topLevelContainer_addedHandler(const scene::events::EventPtr& event);
    void topLevelContainer_removedHandler(const scene::events::EventPtr& event);
    void topLevelContainer_touchHandler(const scene::events::EventPtr& event);
    void nativeFocus_focusOutHandler(const platform::events::EventPtr& event);

    // The driver showing the root's stage, held by its life token.
    scene::events::EventDispatcher* _scene = nullptr;
    std::weak_ptr<void> _sceneLife;
    NativeFocusTargetPtr _nativeFocusTarget;
    std::weak_ptr<scene::display::DisplayObjectContainer> _root;
    bool _isEnabled = false;
    std::weak_ptr<UIControl> _savedFocus;
    std::weak_ptr<UIControl> _focus;

  private:
    platform::display::Stage* nativeStage() const;
    void forEachFocusChild(scene::display::DisplayObject* target,
                           void (DefaultFocusManager::*visit)(scene::display::DisplayObject*));

    platform::lang::FunctionPtr mAddedHandler;
    platform::lang::FunctionPtr mRemovedHandler;
    platform::lang::FunctionPtr mTouchHandler;
    platform::lang::FunctionPtr mKeyFocusChangeHandler;
    platform::lang::FunctionPtr mMouseFocusChangeHandler;
    platform::lang::FunctionPtr mNativeFocusOutHandler;
    // Where the native listeners went: the native stage may outlive the driver.
    std::weak_ptr<platform::display::Stage> mListenedNativeStage;
};

using DefaultFocusManagerPtr = std::shared_ptr<DefaultFocusManager>;

} // namespace ui::core
