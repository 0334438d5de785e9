/*
 * Supplies a request command whose execute() does nothing, so its notification passes without the
 * client being asked; the client's autoLogin call is made by SynchronousDataCommand instead.
 */
#include "account/command/url_request_command/AutoLoginCommand.h"

#include "platform/lang/ClassInfo.h"

namespace account::command::url_request_command {

platform::lang::ClassInfo& AutoLoginCommand::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "cn.com.zelvor.physics.command.url_request_command::AutoLoginCommand",
        &UrlRequestCommand::staticClassInfo());
    return info;
}

void AutoLoginCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<AutoLoginCommand>(); });
}

void AutoLoginCommand::execute(const shell::mvc::INotificationPtr&) {}

} // namespace account::command::url_request_command
