#pragma once

#include "platform/lang/Value.h"
#include "shell/mvc/Forward.h"

#include <string>
#include <vector>

namespace shell::mvc {

// What the view registry needs of a mediator. A mediator must name the same
// interests when it is removed as when it was registered: removal asks again.
class IMediator {
  public:
    virtual ~IMediator() = default;

    virtual std::vector<std::string> listNotificationInterests() = 0;
    virtual void onRegister() = 0;
    virtual void handleNotification(const INotificationPtr& notification) = 0;
    virtual std::string getMediatorName() const = 0;
    virtual void setViewComponent(platform::lang::Value viewComponent) = 0;
    virtual platform::lang::Value getViewComponent() const = 0;
    virtual void onRemove() = 0;
};

} // namespace shell::mvc
