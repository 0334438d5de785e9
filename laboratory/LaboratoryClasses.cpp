#include "laboratory/LaboratoryClasses.h"

#include "laboratory/command/CheckUpdateCommand.h"
#include "platform/lang/ClassRegistry.h"

namespace laboratory {

void registerLaboratoryClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    auto& registry = platform::lang::ClassRegistry::instance();
    registry.add(laboratory::command::CheckUpdateCommand::staticClassInfo());
}

} // namespace laboratory
