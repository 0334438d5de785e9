#pragma once

#include "platform/lang/Function.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"
#include "ui/controls/ScreenNavigatorItem.h"
#include "ui/core/UIControl.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui::controls {

// Shows one screen at a time out of a table of definitions, wiring the screen's
// events (or signals) to navigation and handing the old and the new screen to a
// replaceable transition function. Requests made while a transition runs are
// queued and taken up when it reports completion.
class ScreenNavigator : public core::UIControl {
  public:
    static constexpr std::string_view AUTO_SIZE_MODE_STAGE = "stage";
    static constexpr std::string_view AUTO_SIZE_MODE_CONTENT = "content";
    static constexpr std::string_view TRANSITION_START = "transitionStart";
    static constexpr std::string_view TRANSITION_COMPLETE = "transitionComplete";
    static constexpr std::string_view CLEAR = "clear";

    // The signal interface, looked up by name in the class registry while unset:
    // the shell that defines it sits above this layer.
    static inline const platform::lang::ClassInfo* SIGNAL_TYPE = nullptr;
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;
    // Calls the completion callback at once.
    static const platform::lang::FunctionPtr& defaultTransition();

    ScreenNavigator();
    static std::shared_ptr<ScreenNavigator> make() { return std::make_shared<ScreenNavigator>(); }

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    const std::string& activeScreenID() const { return _activeScreenID; }
    const scene::display::DisplayObjectPtr& activeScreen() const { return _activeScreen; }
    bool clipContent() const { return _clipContent; }
    void setClipContent(bool value);
    const std::string& autoSizeMode() const { return _autoSizeMode; }
    void setAutoSizeMode(std::string_view value);

    // Called with (oldScreen, newScreen, completeCallback); must call the callback once.
    platform::lang::FunctionPtr transition;

    scene::display::DisplayObjectPtr showScreen(const std::string& id);
    void clearScreen();
    void addScreen(const std::string& id, ScreenNavigatorItemPtr item);
    void removeScreen(const std::string& id);
    void removeAllScreens();
    bool hasScreen(const std::string& id) const;
    ScreenNavigatorItemPtr getScreen(const std::string& id) const;
    std::vector<std::string> getScreenIDs(std::vector<std::string> result = {}) const;
    void dispose() override;

    bool transitionIsActive() const { return _transitionIsActive; }

  protected:
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void draw() override;
    bool autoSizeIfNeeded();
    void clearScreenInternal(bool displayTransition);
    void transitionComplete();
    platform::lang::FunctionPtr createScreenEventListener(const std::string& screenID);
    platform::lang::FunctionPtr createScreenSignalListener(const std::string& screenID,
                                                           const platform::lang::NativePtr& signal);
    void screenNavigator_addedToStageHandler(const scene::events::EventPtr& event);
    void screenNavigator_removedFromStageHandler(const scene::events::EventPtr& event);
    void activeScreen_resizeHandler(const scene::events::EventPtr& event);
    void stage_resizeHandler(const scene::events::EventPtr& event);

  private:
    using SavedListeners = std::vector<std::pair<std::string, platform::lang::FunctionPtr>>;

    static void resolveSignalType();
    static platform::lang::NativePtr findSignal(const scene::display::DisplayObject& screen,
                                                std::string_view name);
    void unwireActions(const ScreenNavigatorItem& item, const SavedListeners* saved);
    ScreenNavigatorItemPtr* findItem(const std::string& id);

    std::string _activeScreenID;
    scene::display::DisplayObjectPtr _activeScreen;
    bool _clipContent = false;
    std::vector<std::pair<std::string, ScreenNavigatorItemPtr>> _screens;
    std::vector<std::pair<std::string, SavedListeners>> _screenEvents;
    bool _transitionIsActive = false;
    scene::display::DisplayObjectPtr _previousScreenInTransition;
    std::string _nextScreenID;
    bool _clearAfterTransition = false;
    std::string _autoSizeMode{AUTO_SIZE_MODE_STAGE};

    // The definitions of the active and the outgoing screen, kept with them so that
    // unhooking and disposal never depend on a definition removed meanwhile.
    ScreenNavigatorItemPtr mActiveItem;
    ScreenNavigatorItemPtr mPreviousItem;
    platform::lang::FunctionPtr mTransitionComplete;
    platform::lang::FunctionPtr mActiveScreenResize;
    platform::lang::FunctionPtr mStageResize;
    scene::display::Stage* mListenedStage = nullptr;
    std::weak_ptr<void> mListenedStageLife;
};

using ScreenNavigatorPtr = std::shared_ptr<ScreenNavigator>;

} // namespace ui::controls
