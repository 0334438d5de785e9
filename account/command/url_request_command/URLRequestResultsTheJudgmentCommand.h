#pragma once

#include "platform/lang/Value.h"
#include "shell/mvc/SimpleCommand.h"

#include <cstdint>
#include <functional>

namespace account::command::url_request_command {

// The judge of the server's general result code `ret`: 0 hands the reply to
// the caller; 1, 2, 4 and 5 show their fixed texts; 3 (signed in elsewhere)
// signs the user out and says why. Made fresh for each reply, never bound to a
// notification.
class URLRequestResultsTheJudgmentCommand : public shell::mvc::SimpleCommand {
  public:
    using Callback = std::function<void(const platform::lang::Value&)>;

    static platform::lang::ClassInfo& staticClassInfo();

    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // -1 when there is no reply or no `ret`; otherwise `ret` as an integer.
    int32_t resultsTheJudgment(const platform::lang::Value& data, const Callback& callback = nullptr);
};

} // namespace account::command::url_request_command
