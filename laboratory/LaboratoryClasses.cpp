#include "laboratory/LaboratoryClasses.h"

#include "laboratory/view/BodyView.h"
#include "laboratory/view/equipment/EquipmentShell.h"
#include "platform/lang/ClassRegistry.h"

namespace laboratory {

void registerLaboratoryClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    auto& registry = platform::lang::ClassRegistry::instance();
    registry.add(physics::view::equipment::EquipmentShell::staticClassInfo());
    registry.add(physics::view::BodyView::staticClassInfo());
}

} // namespace laboratory
