#pragma once

#include "platform/events/Forward.h"
#include "platform/lang/Function.h"
#include "ui/controls/IScreen.h"
#include "ui/controls/Panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::display {
class Stage;
}

namespace ui::controls {

// A panel that a screen navigator can show and that turns the device's back,
// menu and search keys into calls of handler functions while it is on the
// stage. It listens to the native stage's "keyDown" at minus its depth, so a
// screen nearer the stage sees a key before the screens inside it, and a
// handled key (default prevented) reaches no later screen.
class PanelScreen : public Panel, public IScreen {
  public:
    static constexpr std::string_view DEFAULT_CHILD_NAME_HEADER = "ui-panel-screen-header";
    // The device keys as the platform's keyboard events report them. No
    // desktop key sends these codes.
    static constexpr uint32_t BACK_KEY_CODE = 16777238;
    static constexpr uint32_t MENU_KEY_CODE = 16777234;
    static constexpr uint32_t SEARCH_KEY_CODE = 16777247;

    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    PanelScreen();
    ~PanelScreen() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    std::string screenID() const override { return _screenID; }
    void setScreenID(const std::string& value) override { _screenID = value; }
    // Held weakly: the navigator owns the screen while it shows it.
    std::shared_ptr<ScreenNavigator> owner() const override { return _owner.lock(); }
    void setOwner(const std::shared_ptr<ScreenNavigator>& value) override { _owner = value; }

    // Called with no arguments; null leaves the key alone.
    platform::lang::FunctionPtr backButtonHandler;
    platform::lang::FunctionPtr menuButtonHandler;
    platform::lang::FunctionPtr searchButtonHandler;

  protected:
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    virtual void panelScreen_addedToStageHandler(const scene::events::EventPtr& event);
    virtual void panelScreen_removedFromStageHandler(const scene::events::EventPtr& event);
    virtual void
    panelScreen_nativeStage_keyDownHandler(const std::shared_ptr<platform::events::Event>& event);

    std::string _screenID;
    std::weak_ptr<ScreenNavigator> _owner;

  private:
    void stopListeningToKeys();

    // Where the key listener went, so it comes off that stage even when the
    // current driver has changed or is gone.
    std::weak_ptr<platform::display::Stage> mKeyStage;
    platform::lang::FunctionPtr mAddedToStageHandler;
    platform::lang::FunctionPtr mRemovedFromStageHandler;
    platform::lang::FunctionPtr mKeyDownHandler;
};

using PanelScreenPtr = std::shared_ptr<PanelScreen>;

} // namespace ui::controls
