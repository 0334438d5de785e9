/*
 * Fetches the user's data and announces it to the rest of the application. The request goes out
 * with an empty object, the judge filters the reply by `ret`, and callback() then wants both a
 * zero `errcode` and an object under `data` before it sends GET_USER_DATA_SUCCESSFULLY with that
 * object as the body.
 */
#include "account/command/url_request_command/GetUserDataCommand.h"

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

platform::lang::ClassInfo& GetUserDataCommand::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "cn.com.zelvor.physics.command.url_request_command::GetUserDataCommand",
        &UrlRequestCommand::staticClassInfo());
    return info;
}

void GetUserDataCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<GetUserDataCommand>(); });
}

void GetUserDataCommand::execute(const shell::mvc::INotificationPtr&) {
    // Nothing is read from the notification; a fresh empty object replaces the null that this
    // member starts with.
    notificationData = Value(platform::lang::Object::make());
    if (auto proxy = client())
        proxy->getInfo(notificationData, handler(&GetUserDataCommand::urlLoaderComplete));
}

void GetUserDataCommand::urlLoaderComplete(const Value& data) {
    auto judge = std::make_shared<URLRequestResultsTheJudgmentCommand>();
    judge->resultsTheJudgment(data, [this](const Value& reply) { callback(reply); });
}

void GetUserDataCommand::callback(const Value& data) {
    if (!ReplyRules::errcodeIsZero(data.get("errcode"))) {
        platform::trace("获取用户信息失败");
        return;
    }
    platform::trace("获取用户信息成功");
    // A reply with errcode 0 but no `data` object sends nothing, so observers of this notification
    // can count on an object as its body.
    if (auto user = ReplyRules::userObject(data))
        sendNotification(AppStr::GET_USER_DATA_SUCCESSFULLY, Value(user));
}

} // namespace account::command::url_request_command
