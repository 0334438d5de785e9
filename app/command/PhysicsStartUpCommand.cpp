/*
 * Runs start-up as three sub-commands, each given by its class record, in the order they are
 * added. registerClass gives this command's own record a factory, so that an instance can be made
 * from the record.
 */
#include "app/command/PhysicsStartUpCommand.h"

#include "app/command/PhysicsInitModelCommand.h"
#include "app/command/PhysicsInitViewCommand.h"
#include "app/command/PhysicsLogCommand.h"
#include "platform/lang/ClassInfo.h"

namespace app {

platform::lang::ClassInfo& PhysicsStartUpCommand::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.command::PhysicsStartUpCommand",
                                          &MacroCommand::staticClassInfo());
    return info;
}

void PhysicsStartUpCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<PhysicsStartUpCommand>(); });
}

void PhysicsStartUpCommand::initializeMacroCommand() {
    // First, so the proxies are registered before the view step creates mediators.
    addSubCommand(PhysicsInitModelCommand::staticClassInfo());
    addSubCommand(PhysicsInitViewCommand::staticClassInfo());
    // Last: an error of the steps above is not caught by it.
    addSubCommand(PhysicsLogCommand::staticClassInfo());
}

} // namespace app
