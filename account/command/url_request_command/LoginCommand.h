#pragma once

#include "account/command/url_request_command/UrlRequestCommand.h"

namespace account::command::url_request_command {

// Signs in with the body's user name and password. Every answer ends the
// waiting prompt the login form put up: a success through the header
// mediator, anything else as a failure prompt.
class LoginCommand : public UrlRequestCommand {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override;
    void urlLoaderComplete(const platform::lang::Value& data);
    void ioErrorHandler(const platform::lang::Value& event);
};

} // namespace account::command::url_request_command
