#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"
#include "scene/animation/Forward.h"
#include "scene/display/Forward.h"

#include <memory>
#include <string>
#include <vector>

namespace ui::controls {
class ScreenNavigator;
}

namespace ui::motion::transitions {

// Slides screens sideways and remembers the way in: going to a screen that was
// left by going forward slides back ("pop"), anywhere else slides forward ("push").
//
// Made with make(), which installs the manager as the navigator's transition; that
// transition owns the manager, so keeping the navigator is enough. The manager
// points at the navigator weakly.
class ScreenSlidingStackTransitionManager
    : public std::enable_shared_from_this<ScreenSlidingStackTransitionManager> {
  public:
    // ArgumentError "ScreenNavigator cannot be null." without a navigator.
    static std::shared_ptr<ScreenSlidingStackTransitionManager>
    make(const std::shared_ptr<controls::ScreenNavigator>& navigator,
         const platform::lang::ClassInfo* quickStackScreenClass = nullptr,
         const std::string& quickStackScreenID = {});

    // The key of a screen in the stack: its class's qualified name, then "~" and
    // the id for a screen that has one.
    static std::string screenKey(const scene::display::DisplayObject& screen);

    std::shared_ptr<controls::ScreenNavigator> navigator() const { return mNavigator.lock(); }
    const std::vector<std::string>& stack() const { return _stack; }
    void clearStack() { _stack.clear(); }
    bool isSliding() const { return static_cast<bool>(_activeTransition); }

    void onTransition(const scene::display::DisplayObjectPtr& oldScreen,
                      const scene::display::DisplayObjectPtr& newScreen,
                      const platform::lang::FunctionPtr& onComplete);

    double duration = 0.25;
    double delay = 0.1;
    std::string ease = "easeOut";
    bool skipNextTransition = false;

    struct Token {};
    explicit ScreenSlidingStackTransitionManager(Token) {}

  private:
    void activeTransitionPush_onUpdate();
    void activeTransitionPop_onUpdate();
    void activeTransition_onComplete();
    double navigatorWidth() const;
    platform::lang::FunctionPtr weakCall(void (ScreenSlidingStackTransitionManager::*member)());

    std::weak_ptr<controls::ScreenNavigator> mNavigator;
    std::vector<std::string> _stack;
    std::shared_ptr<scene::animation::Tween> _activeTransition;
    scene::display::DisplayObjectPtr _savedOtherTarget;
    platform::lang::FunctionPtr _savedCompleteHandler;
};

using ScreenSlidingStackTransitionManagerPtr = std::shared_ptr<ScreenSlidingStackTransitionManager>;

} // namespace ui::motion::transitions
