/*
 * Posts the password change from the notification body and tells the user how it went. The reply
 * is read by its `errcode` directly, without the judge, so the general code `ret` plays no part
 * here.
 */
#include "account/command/url_request_command/ChangePasswordCommand.h"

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

platform::lang::ClassInfo& ChangePasswordCommand::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "cn.com.zelvor.physics.command.url_request_command::ChangePasswordCommand",
        &UrlRequestCommand::staticClassInfo());
    return info;
}

void ChangePasswordCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ChangePasswordCommand>(); });
}

void ChangePasswordCommand::execute(const shell::mvc::INotificationPtr& notification) {
    notificationData = notification->getBody();
    platform::trace("更改密码");
    if (auto proxy = client())
        proxy->changePassword(notificationData, handler(&ChangePasswordCommand::urlLoaderComplete));
}

void ChangePasswordCommand::urlLoaderComplete(const Value& data) {
    const Value errcode = data.get("errcode");
    // A code of 0, "0" or false all end in the success text, and the return keeps the error lookup
    // below from putting up a second prompt.
    if (ReplyRules::errcodeIsZero(errcode)) {
        prompt(localeText("change_password_success"));
        return;
    }
    // getErrorCode() is keyed by text: a code of 12 is looked up as "12", and a missing or null
    // one under the key "null".
    const std::string code = errcode.isNullish() ? "null" : errcode.toString();
    prompt(shell::Locale::getInstance().getErrorCode(code), true);
}

} // namespace account::command::url_request_command
