#pragma once

#include "platform/lang/Forward.h"
#include "shell/mvc/Forward.h"

#include <string>

namespace shell::mvc {

// A command type is a class of the registry: its factory makes a fresh command.
class IController {
  public:
    virtual ~IController() = default;

    virtual void registerCommand(const std::string& notificationName,
                                 const platform::lang::ClassInfo& commandClassRef) = 0;
    virtual bool hasCommand(const std::string& notificationName) const = 0;
    virtual void executeCommand(const INotificationPtr& note) = 0;
    virtual void removeCommand(const std::string& notificationName) = 0;
};

} // namespace shell::mvc
