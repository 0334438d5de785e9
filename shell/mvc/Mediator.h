#pragma once

#include "shell/mvc/IMediator.h"
#include "shell/mvc/Notifier.h"

#include <optional>

namespace shell::mvc {

// The go-between of one view component. Application mediators override the
// interests and the handlers; the registry asks for the interests at
// registration and again at removal.
class Mediator : public Notifier, public IMediator {
  public:
    static constexpr const char* NAME = "Mediator";

    // Without a name the mediator is named NAME; the empty text is a name.
    explicit Mediator(std::optional<std::string> mediatorName = std::nullopt,
                      platform::lang::Value viewComponent = platform::lang::Value::null());

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    std::string getMediatorName() const override { return mediatorName; }
    void setViewComponent(platform::lang::Value component) override { viewComponent = std::move(component); }
    platform::lang::Value getViewComponent() const override { return viewComponent; }

    std::vector<std::string> listNotificationInterests() override { return {}; }
    void handleNotification(const INotificationPtr& notification) override {}
    void onRegister() override {}
    void onRemove() override {}

  protected:
    std::string mediatorName;
    platform::lang::Value viewComponent;
};

} // namespace shell::mvc
