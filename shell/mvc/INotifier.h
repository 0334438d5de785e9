#pragma once

#include "platform/lang/Value.h"
#include "shell/mvc/Forward.h"

#include <optional>
#include <string>

namespace shell::mvc {

class INotifier {
  public:
    virtual ~INotifier() = default;

    // Returns when every command and mediator the notification reaches (and,
    // in turn, everything they send) has run.
    virtual void sendNotification(const std::string& notificationName,
                                  platform::lang::Value body = platform::lang::Value::null(),
                                  std::optional<std::string> type = std::nullopt) = 0;
};

} // namespace shell::mvc
