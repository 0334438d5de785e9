#pragma once

#include "shell/mvc/Mediator.h"

#include <memory>

namespace account::mediator {
class HeaderMediator;
}
namespace laboratory::mediator {
class BodyMediator;
}
namespace laboratory::view {
class BodyView;
}
namespace ui::controls {
class ScreenNavigator;
}
namespace ui::motion::transitions {
class ScreenSlidingStackTransitionManager;
}

namespace app {

class SceneRoot;

// The scene root's mediator: when registered it puts the whole visible
// application together, the header bar with its mediator in the root's header
// container and a sliding screen navigator in its content container, and
// brings the laboratory screen in ("COME_BODY_SCREEN"), the first and only one.
class SceneRootMediator : public shell::mvc::Mediator {
  public:
    static constexpr const char* NAME = "SceneRootMediator";
    // The notification and the laboratory screen's id in the navigator.
    static constexpr const char* COME_BODY_SCREEN = "COME_BODY_SCREEN";
    static constexpr const char* ENTERED_TRACE = "进入到实验室";

    explicit SceneRootMediator(platform::lang::Value viewComponent);
    ~SceneRootMediator() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The view component when it is the scene root, else null.
    std::shared_ptr<SceneRoot> view() const;

    std::vector<std::string> listNotificationInterests() override;
    void onRegister() override;
    void handleNotification(const shell::mvc::INotificationPtr& notification) override;

    std::shared_ptr<account::mediator::HeaderMediator> headerMediator;
    std::shared_ptr<laboratory::mediator::BodyMediator> bodyMediator;
    const std::shared_ptr<ui::controls::ScreenNavigator> screenNavigator;
    const std::shared_ptr<ui::motion::transitions::ScreenSlidingStackTransitionManager>
        screenSlidingStackTransitionManager;
    // The screen last added to the navigator.
    platform::lang::Value scree = platform::lang::Value::null();
    std::shared_ptr<laboratory::view::BodyView> bodyView;
};

} // namespace app
