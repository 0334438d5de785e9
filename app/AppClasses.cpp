#include "app/AppClasses.h"
#include "account/AccountClasses.h"
#include "laboratory/LaboratoryClasses.h"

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
    // The layers below first: each wing's list enters the lists of the layers it
    // stands on, so the two wings between them enter every layer.
    laboratory::registerLaboratoryClasses();
    account::registerAccountClasses();

    auto& registry = platform::lang::ClassRegistry::instance();
    registry.enter<PhysicsStartUpCommand>();
    registry.enter<PhysicsInitModelCommand>();
    registry.enter<PhysicsInitViewCommand>();
    registry.enter<PhysicsLogCommand>();
    registry.enter<SceneRootMediator>();
    registry.enter<SceneRoot>();
}

} // namespace app
