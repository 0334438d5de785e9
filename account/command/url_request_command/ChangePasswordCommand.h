#pragma once

#include "account/command/url_request_command/UrlRequestCommand.h"

namespace account::command::url_request_command {

// Changes the password from the body's old and new ones and says how it went.
class ChangePasswordCommand : public UrlRequestCommand {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override;
    void urlLoaderComplete(const platform::lang::Value& data);
};

} // namespace account::command::url_request_command
