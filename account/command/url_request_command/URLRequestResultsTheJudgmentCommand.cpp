/*
 * Sorts a server reply by its general code `ret` before a command looks at `errcode`. Only 0
 * reaches the caller's callback, which runs inside the call; 1 to 5 end here in a prompt, so
 * callers need not handle them. Any other code is neither handed on nor shown, just returned.
 */
#include "account/command/url_request_command/URLRequestResultsTheJudgmentCommand.h"

#include "account/command/url_request_command/ReplyRules.h"
#include "platform/Trace.h"
#include "platform/lang/ClassInfo.h"
#include "popups/command/AlertViewCommand.h"
#include "shell/AppStr.h"

namespace account::command::url_request_command {

using platform::lang::Value;

platform::lang::ClassInfo& URLRequestResultsTheJudgmentCommand::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "cn.com.zelvor.physics.command.url_request_command::URLRequestResultsTheJudgmentCommand",
        &SimpleCommand::staticClassInfo());
    return info;
}

void URLRequestResultsTheJudgmentCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<URLRequestResultsTheJudgmentCommand>(); });
}

int32_t URLRequestResultsTheJudgmentCommand::resultsTheJudgment(const Value& data, const Callback& callback) {
    if (data.isNullish()) {
        platform::trace("data is null");
        return -1;
    }
    const Value ret = data.get("ret");
    if (ret.isNullish()) {
        platform::trace("data.ret is null");
        return -1;
    }
    // An empty optional equals none of the numbers below, so a text code such as "0" matches no
    // branch and the callback does not run; `ret` is still converted for the return value.
    const auto code = ReplyRules::numericRet(data);
    auto say = [](const char* line, const char* text) {
        platform::trace(line);
        popups::command::AlertViewCommand::popUpPrompts(text, 1000);
    };
    if (code == 0.0) {
        // The reply is passed on whatever its `errcode` is, so the callback has to check that
        // itself: {ret: 0, errcode: 5} gets here too.
        if (callback) callback(data);
        platform::trace("成功返回 " + data.get("errcode").toString());
    } else if (code == 1.0) {
        say("参数错误   没饭吃", "参数错误");
    } else if (code == 2.0) {
        say("频率受限", "频率受限");
    } else if (code == 3.0) {
        platform::trace("认证失败");
        // The sign-out's observers finish before the prompt goes up.
        sendNotification(shell::AppStr::LOGIN_OUT);
        popups::command::AlertViewCommand::popUpPrompts("您的帐号在别的地方登录，请重新登录。", 1000);
    } else if (code == 4.0) {
        say("非法请求", "非法请求");
    } else if (code == 5.0) {
        say("服务器内部错误", "服务器内部错误");
    }
    return ret.toInt32();
}

} // namespace account::command::url_request_command
