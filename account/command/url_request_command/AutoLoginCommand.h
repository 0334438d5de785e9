#pragma once

#include "account/command/url_request_command/UrlRequestCommand.h"

namespace account::command::url_request_command {

// Stays bound to its notification but makes no request.
class AutoLoginCommand : public UrlRequestCommand {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override;
};

} // namespace account::command::url_request_command
