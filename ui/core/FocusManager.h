#pragma once

#include "scene/display/Forward.h"
#include "ui/core/IFocusManager.h"
#include "ui/core/UIControl.h"

#include <functional>
#include <memory>

namespace scene::display {
class Stage;
}

namespace ui::core {

// The class-wide door to focus management. Per scene stage it keeps a stack of
// focus managers while focus management is on for that stage: the top one is
// enabled, those below it are disabled. Off by default.
class FocusManager {
  public:
    static constexpr const char* FOCUS_MANAGER_NOT_ENABLED_ERROR =
        "The specified action is not permitted when the focus manager is not enabled.";
    static constexpr const char* FOCUS_MANAGER_ROOT_MUST_BE_ON_STAGE_ERROR =
        "A focus manager may not be added or removed for a display object that is not on stage.";

    using Factory =
        std::function<IFocusManagerPtr(const std::shared_ptr<scene::display::DisplayObjectContainer>&)>;
    // Makes every manager that pushFocusManager pushes; empty means the default.
    static inline Factory focusManagerFactory;

    static IFocusManagerPtr getFocusManagerForStage(const scene::display::Stage* stage);
    static IFocusManagerPtr
    defaultFocusManagerFactory(const std::shared_ptr<scene::display::DisplayObjectContainer>& root);
    static bool isEnabledForStage(const scene::display::Stage* stage);
    static void setEnabledForStage(scene::display::Stage& stage, bool isEnabled);
    // The focus of the top manager of the current driver's stage.
    static UIControlPtr focus();
    static void setFocus(const UIControlPtr& value);
    static IFocusManagerPtr
    pushFocusManager(const std::shared_ptr<scene::display::DisplayObjectContainer>& root);
    static void removeFocusManager(const IFocusManagerPtr& manager);
    static void disableAll();

    // For tests: the managers of a stage, bottom first (empty when off).
    static std::vector<IFocusManagerPtr> stackOf(const scene::display::Stage* stage);
};

} // namespace ui::core
