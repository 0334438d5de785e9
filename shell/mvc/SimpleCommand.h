#pragma once

#include "shell/mvc/ICommand.h"
#include "shell/mvc/Notifier.h"

namespace shell::mvc {

// A command of one step; application commands override execute. A new object is
// made for every notification, so nothing survives in it from one to the next.
class SimpleCommand : public Notifier, public ICommand {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const INotificationPtr& notification) override {}
};

} // namespace shell::mvc
