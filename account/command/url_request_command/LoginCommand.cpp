/*
 * Runs the sign-in: execute() posts the notification body, and the client answers later through
 * one of two handlers, for a reply or for an input/output error. A reply ends in
 * LOGIN_SUCCESSFULLY with the user object or in LOGIN_FAILURE with a reply body; an error ends in
 * a prompt. The judge is not used, so `errcode` and the user object alone decide.
 */
#include "account/command/url_request_command/LoginCommand.h"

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

platform::lang::ClassInfo& LoginCommand::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.command.url_request_command::LoginCommand",
                                          &UrlRequestCommand::staticClassInfo());
    return info;
}

void LoginCommand::registerClass() {
    // handler() calls shared_from_this(), which needs a command already owned by a shared_ptr; on
    // one made any other way execute() would throw.
    staticClassInfo().setFactory([] { return std::make_shared<LoginCommand>(); });
}

void LoginCommand::execute(const shell::mvc::INotificationPtr& notification) {
    notificationData = notification->getBody();
    platform::trace("使用本网登录");
    auto proxy = client();
    if (!proxy) {
        // Without the client no answer would ever end the waiting prompt.
        platform::trace("使用本网登录: no account client");
        // ioErrorHandler() ignores its argument, so null can stand for the event.
        ioErrorHandler(Value::null());
        return;
    }
    proxy->login(notificationData, handler(&LoginCommand::urlLoaderComplete),
                 handler(&LoginCommand::ioErrorHandler));
}

void LoginCommand::urlLoaderComplete(const Value& data) {
    if (!ReplyRules::errcodeIsZero(data.get("errcode"))) {
        // The reply goes out whole, so its `errcode` is still in the body for the observers.
        sendNotification(AppStr::LOGIN_FAILURE, data);
        return;
    }
    if (auto user = ReplyRules::userObject(data)) {
        platform::trace("登录成功");
        sendNotification(AppStr::LOGIN_SUCCESSFULLY, Value(user));
        return;
    }
    // A success that names nobody signs nobody in: it is a failure without a
    // code, so the waiting prompt gives way to the unknown-error text.
    platform::trace("登录失败: no user data");
    sendNotification(AppStr::LOGIN_FAILURE, ReplyRules::failureWithoutCode(data));
}

void LoginCommand::ioErrorHandler(const Value&) {
    prompt(localeText("net_error"));
}

} // namespace account::command::url_request_command
