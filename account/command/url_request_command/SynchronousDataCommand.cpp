/*
 * Makes the client's autoLogin call with an empty object and does no more with the reply than
 * trace whether it worked. The judge still comes first, so a `ret` of 3 signs the user out and 1,
 * 2, 4 and 5 put up their prompts, although this command shows nothing itself. callback() is
 * reached only when `ret` is 0.
 */
#include "account/command/url_request_command/SynchronousDataCommand.h"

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

platform::lang::ClassInfo& SynchronousDataCommand::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "cn.com.zelvor.physics.command.url_request_command::SynchronousDataCommand",
        &UrlRequestCommand::staticClassInfo());
    return info;
}

void SynchronousDataCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<SynchronousDataCommand>(); });
}

void SynchronousDataCommand::execute(const shell::mvc::INotificationPtr&) {
    notificationData = Value(platform::lang::Object::make());
    if (auto proxy = client())
        proxy->autoLogin(notificationData, handler(&SynchronousDataCommand::urlLoaderComplete), nullptr, 0);
}

void SynchronousDataCommand::urlLoaderComplete(const Value& data) {
    auto judge = std::make_shared<URLRequestResultsTheJudgmentCommand>();
    // The lambda holds a bare `this`: the handler that called this method keeps the command alive
    // until the judge, which calls back at once or not at all, has returned.
    judge->resultsTheJudgment(data, [this](const Value& reply) { callback(reply); });
}

void SynchronousDataCommand::callback(const Value& data) {
    platform::trace(ReplyRules::errcodeIsZero(data.get("errcode")) ? "同步数据信息成功" : "同步数据信息失败");
}

} // namespace account::command::url_request_command
