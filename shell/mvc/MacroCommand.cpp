/*
 * Runs a queue of sub-commands, each made from its class info and given the same notification. The
 * first execute lets the subclass fill the queue, then the loop empties it from the front.
 */
#include "shell/mvc/MacroCommand.h"

#include "platform/lang/ClassInfo.h"
#include "shell/mvc/Controller.h"

namespace shell::mvc {

MacroCommand::MacroCommand() = default;

platform::lang::ClassInfo& MacroCommand::staticClassInfo() {
    static platform::lang::ClassInfo info("patterns.command::MacroCommand", &Notifier::staticClassInfo());
    return info;
}

void MacroCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<MacroCommand>(); });
}

void MacroCommand::addSubCommand(const platform::lang::ClassInfo& commandClassRef) {
    subCommands.push_back(&commandClassRef);
}

void MacroCommand::execute(const INotificationPtr& notification) {
    if (!mInitialized) {
        // Set before the hook, so an execute call made from inside it does not run the hook again.
        mInitialized = true;
        auto addedBefore = std::move(subCommands);
        subCommands.clear();
        initializeMacroCommand();
        // With X added from outside and A, B by the hook, the order becomes A, B, X.
        subCommands.insert(subCommands.end(), addedBefore.begin(), addedBefore.end());
    }
    while (!subCommands.empty()) {
        const platform::lang::ClassInfo* type = subCommands.front();
        // Taken off before it runs, so a sub-command that throws is not run twice.
        subCommands.pop_front();
        Controller::createCommand(*type)->execute(notification);
    }
}

} // namespace shell::mvc
