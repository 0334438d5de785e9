#pragma once

#include "platform/events/Forward.h"
#include "shell/mvc/SimpleCommand.h"

namespace app {

// The last step of start-up: every error that escapes a callback of the loop
// is traced in a framed block. The handler neither cancels the event nor shows
// anything; the application goes on as the error left it.
class PhysicsLogCommand : public shell::mvc::SimpleCommand {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override;
    static void unCatchErrorHandler(const platform::events::EventPtr& event);
};

} // namespace app
