#include "laboratory/LaboratoryClasses.h"

#include "laboratory/command/CheckUpdateCommand.h"
#include "laboratory/view/BodyView.h"
#include "laboratory/view/equipment/EquipmentShell.h"
#include "laboratory/view/property/MinPropertySet.h"
#include "laboratory/view/property/PropertySet.h"
#include "laboratory/view/property/StringicStepper.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"

namespace laboratory {

void registerLaboratoryClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    auto& registry = platform::lang::ClassRegistry::instance();
    registry.add(physics::command::CheckUpdateCommand::staticClassInfo());
    registry.add(physics::view::equipment::EquipmentShell::staticClassInfo());
    registry.add(physics::view::BodyView::staticClassInfo());
    // Panels are made by class name when an apparatus names its own.
    using namespace physics::view::property;
    MinPropertySet::registerClass();
    registry.add(MinPropertySet::staticClassInfo());
    PropertySet::staticClassInfo().setFactory([] { return std::make_shared<PropertySet>(); });
    registry.add(PropertySet::staticClassInfo());
    registry.add(StringicStepper::staticClassInfo());
}

} // namespace laboratory
