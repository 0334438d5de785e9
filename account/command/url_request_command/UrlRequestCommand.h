#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "shell/mvc/SimpleCommand.h"

#include <functional>
#include <memory>
#include <string>

namespace model::proxy {
class URLRequestProxy;
}

namespace account::command::url_request_command {

// What the account commands share: the body of the notification that ran
// them, the account-server client, and reply handlers that keep the command
// alive until the reply (or the failure) has been handled.
class UrlRequestCommand : public shell::mvc::SimpleCommand {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    platform::lang::Value notificationData = platform::lang::Value::null();

  protected:
    // The client registered as "URLRequestProxy"; null when there is none.
    std::shared_ptr<model::proxy::URLRequestProxy> client() const;
    // A handler that owns this command: the client holds it until it is called.
    platform::lang::FunctionPtr handler(void (UrlRequestCommand::*member)(const platform::lang::Value&));
    template <typename T>
    platform::lang::FunctionPtr handler(void (T::*member)(const platform::lang::Value&)) {
        return handler(static_cast<void (UrlRequestCommand::*)(const platform::lang::Value&)>(member));
    }
    // Shows a prompt of 1000 ms; with `failureFace` the failure face above it.
    static void prompt(const std::string& text, bool failureFace = false);
    static std::string localeText(const std::string& key);
};

} // namespace account::command::url_request_command
