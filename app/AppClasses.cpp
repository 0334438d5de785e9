#include "app/AppClasses.h"
#include "account/AccountClasses.h"

#include "app/SceneRoot.h"
#include "app/command/PhysicsInitModelCommand.h"
#include "app/command/PhysicsInitViewCommand.h"
#include "app/command/PhysicsLogCommand.h"
#include "app/command/PhysicsStartUpCommand.h"
#include "app/mediator/SceneRootMediator.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"

namespace app {

void registerAppClasses() {
    // The layers below first: a program enters its top layer and has them all.
    account::registerAccountClasses();

    auto& registry = platform::lang::ClassRegistry::instance();
    PhysicsStartUpCommand::registerClass();
    registry.add(PhysicsStartUpCommand::staticClassInfo());
    PhysicsInitModelCommand::registerClass();
    registry.add(PhysicsInitModelCommand::staticClassInfo());
    PhysicsInitViewCommand::registerClass();
    registry.add(PhysicsInitViewCommand::staticClassInfo());
    PhysicsLogCommand::registerClass();
    registry.add(PhysicsLogCommand::staticClassInfo());
    registry.add(SceneRootMediator::staticClassInfo());
    SceneRoot::registerClass();
}

} // namespace app
