/*
 * Interface of a command, run by handing it the notification.
 */
#pragma once

#include "shell/mvc/Forward.h"

namespace shell::mvc {

class ICommand {
  public:
    virtual ~ICommand() = default;

    virtual void execute(const INotificationPtr& notification) = 0;
};

} // namespace shell::mvc
