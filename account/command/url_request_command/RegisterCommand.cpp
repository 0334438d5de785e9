/*
 * Runs a registration: posts the notification body and turns the reply into one of two
 * notifications. A zero `errcode` together with a user object sends REGISTER_SUCCESSFULLY with
 * that object; any other reply sends REGISTER_FAILURE with a reply body. A missing client is
 * answered with a prompt on the spot, as no request is made and no reply will come.
 */
#include "account/command/url_request_command/RegisterCommand.h"

#include "account/command/url_request_command/ReplyRules.h"
#include "account/command/url_request_command/URLRequestResultsTheJudgmentCommand.h"
#include "model/proxy/URLRequestProxy.h"
#include "platform/Trace.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/mvc/INotification.h"

namespace account::command::url_request_command {

using platform::lang::Value;
using shell::AppStr;

platform::lang::ClassInfo& RegisterCommand::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "cn.com.zelvor.physics.command.url_request_command::RegisterCommand",
        &UrlRequestCommand::staticClassInfo());
    return info;
}

void RegisterCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<RegisterCommand>(); });
}

void RegisterCommand::execute(const shell::mvc::INotificationPtr& notification) {
    notificationData = notification->getBody();
    platform::trace("使用本网注册");
    auto proxy = client();
    if (!proxy) {
        platform::trace("使用本网注册: no account client");
        prompt(localeText("net_error"), true);
        return;
    }
    // The method's trailing underscore is needed because `register` is a reserved word in C++.
    proxy->register_(notificationData, handler(&RegisterCommand::urlLoaderComplete));
}

void RegisterCommand::urlLoaderComplete(const Value& data) {
    const Value errcode = data.get("errcode");
    if (ReplyRules::errcodeIsZero(errcode)) {
        if (auto user = ReplyRules::userObject(data)) {
            platform::trace("注册成功");
            sendNotification(AppStr::REGISTER_SUCCESSFULLY, Value(user));
            return;
        }
        // As for the sign-in: no user, no registration, and the prompt must end.
        platform::trace("注册失败: no user data");
        // Sent as it came, the reply would carry errcode 0 inside a failure notice; the copy
        // carries null there instead and keeps the other members.
        sendNotification(AppStr::REGISTER_FAILURE, ReplyRules::failureWithoutCode(data));
        return;
    }
    platform::trace("data.errcode:" + errcode.toString());
    sendNotification(AppStr::REGISTER_FAILURE, data);
}

} // namespace account::command::url_request_command
