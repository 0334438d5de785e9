/*
 * Supplies the class info of the one-step command and the factory that makes a new object on each
 * call.
 */
#include "shell/mvc/SimpleCommand.h"

#include "platform/lang/ClassInfo.h"

namespace shell::mvc {

platform::lang::ClassInfo& SimpleCommand::staticClassInfo() {
    static platform::lang::ClassInfo info("patterns.command::SimpleCommand", &Notifier::staticClassInfo());
    return info;
}

void SimpleCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<SimpleCommand>(); });
}

} // namespace shell::mvc
