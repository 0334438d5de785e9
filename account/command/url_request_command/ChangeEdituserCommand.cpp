/*
 * Sends the edited profile to the account server and, once it is accepted, copies it into the
 * local UserData. The reply passes two gates: the judge hands on only a reply whose general code
 * `ret` is 0, then callback() checks `errcode`. The command itself only traces the outcome and
 * shows no prompt for it.
 */
#include "account/command/url_request_command/ChangeEdituserCommand.h"

#include "account/command/url_request_command/ReplyRules.h"
#include "account/command/url_request_command/URLRequestResultsTheJudgmentCommand.h"
#include "model/data/UserData.h"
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

platform::lang::ClassInfo& ChangeEdituserCommand::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "cn.com.zelvor.physics.command.url_request_command::ChangeEdituserCommand",
        &UrlRequestCommand::staticClassInfo());
    return info;
}

void ChangeEdituserCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ChangeEdituserCommand>(); });
}

void ChangeEdituserCommand::execute(const shell::mvc::INotificationPtr& notification) {
    notificationData = notification->getBody();
    platform::trace("修改个人信息");
    if (auto proxy = client())
        proxy->changeEdituser(notificationData, handler(&ChangeEdituserCommand::urlLoaderComplete));
}

void ChangeEdituserCommand::urlLoaderComplete(const Value& data) {
    auto judge = std::make_shared<URLRequestResultsTheJudgmentCommand>();
    // Capturing a bare `this` holds because the judge calls back before resultsTheJudgment()
    // returns, and the handler made in execute() owns the command for that long.
    judge->resultsTheJudgment(data, [this](const Value& reply) { callback(reply); });
}

void ChangeEdituserCommand::callback(const Value& data) {
    const Value posted = data.get("obj");
    if (!ReplyRules::errcodeIsZero(data.get("errcode"))) {
        platform::trace("恭喜您修改个人信息失败");
        return;
    }
    // The stored values come from the reply's `obj`, not from the posted body. Without it UserData
    // keeps its old values; with it all three fields are written, so a missing nickname or zhiwei
    // becomes nullopt.
    if (ReplyRules::isPresent(posted)) {
        auto asText = [](const Value& v) -> model::data::UserData::Text {
            if (v.isNullish()) return std::nullopt;
            return v.toString();
        };
        auto user = model::data::UserData::getInstance();
        user->setNickname(asText(posted.get("nickname")));
        user->setGender(posted.get("gender").toInt32());
        user->setZhiwei(asText(posted.get("zhiwei")));
    }
    platform::trace("恭喜您修改个人信息成功");
}

} // namespace account::command::url_request_command
