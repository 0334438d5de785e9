#include "shell/mvc/SimpleCommand.h"

#include "platform/lang/ClassInfo.h"

namespace shell::mvc {

platform::lang::ClassInfo& SimpleCommand::staticClassInfo() {
    static platform::lang::ClassInfo info("patterns.command::SimpleCommand", &Notifier::staticClassInfo());
    static const bool filled = [] {
        info.setFactory([] { return std::make_shared<SimpleCommand>(); });
        return true;
    }();
    (void)filled;
    return info;
}

} // namespace shell::mvc
