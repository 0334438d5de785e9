#include "laboratory/LaboratoryClasses.h"
#include "circuit/CircuitClasses.h"

#include "laboratory/command/CheckUpdateCommand.h"
#include "laboratory/command/EquipmentToolTabBarChangeCommand.h"
#include "laboratory/command/ExperimentCreatePopUpAddToStageCommand.h"
#include "laboratory/command/OpenExperimentCommand.h"
#include "laboratory/command/SaveExperimentCommand.h"
#include "laboratory/command/UndoRestoreCommand.h"
#include "laboratory/command/equipment/ElecEquipmentToolTabBarChange.h"
#include "laboratory/control/EquipmentToolViewDragDropControl.h"
#include "laboratory/mediator/BodyMediator.h"
#include "laboratory/mediator/EquipmentToolMediator.h"
#include "laboratory/mediator/SettingToolMediator.h"
#include "laboratory/view/BodyView.h"
#include "laboratory/view/CircuitDiagramView.h"
#include "laboratory/view/SettingToolView.h"
#include "laboratory/view/component/EyeAlertView.h"
#include "laboratory/view/component/ZVLabelToggleSwitch.h"
#include "laboratory/view/component/ZVToggleSwitch.h"
#include "laboratory/view/equipment/EquipmentShell.h"
#include "laboratory/view/equipment_tool/EquipmentIcon.h"
#include "laboratory/view/equipment_tool/EquipmentToolNavigationAbstract.h"
#include "laboratory/view/equipment_tool/EquipmentToolNavigationBasic.h"
#include "laboratory/view/equipment_tool/EquipmentToolNavigationSenior.h"
#include "laboratory/view/equipment_tool/EquipmentToolView.h"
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

    // The layers below first: a program enters its top layer and has them all.
    circuit::registerCircuitClasses();

    auto& registry = platform::lang::ClassRegistry::instance();
    physics::command::CheckUpdateCommand::registerClass();
    registry.add(physics::command::CheckUpdateCommand::staticClassInfo());
    registry.add(physics::view::equipment::EquipmentShell::staticClassInfo());
    registry.add(physics::view::BodyView::staticClassInfo());
    // Panels are made by class name when an apparatus names its own.
    using namespace physics::view::property;
    MinPropertySet::registerClass();
    registry.add(MinPropertySet::staticClassInfo());
    PropertySet::registerClass();
    registry.add(PropertySet::staticClassInfo());
    registry.add(StringicStepper::staticClassInfo());
    // The laboratory screen's parts; each needs the start-up atlases, so none has a factory.
    physics::view::CircuitDiagramView::registerClass();
    registry.add(physics::view::CircuitDiagramView::staticClassInfo());
    registry.add(physics::view::SettingToolView::staticClassInfo());
    registry.add(physics::view::component::EyeAlertView::staticClassInfo());
    registry.add(physics::view::component::ZVLabelToggleSwitch::staticClassInfo());
    registry.add(physics::view::component::ZVToggleSwitch::staticClassInfo());
    registry.add(physics::view::equipment_tool::EquipmentIcon::staticClassInfo());
    registry.add(physics::view::equipment_tool::EquipmentToolNavigationAbstract::staticClassInfo());
    registry.add(physics::view::equipment_tool::EquipmentToolNavigationBasic::staticClassInfo());
    registry.add(physics::view::equipment_tool::EquipmentToolNavigationSenior::staticClassInfo());
    registry.add(physics::view::equipment_tool::EquipmentToolView::staticClassInfo());
    registry.add(physics::control::EquipmentToolViewDragDropControl::staticClassInfo());
    // The experiment commands, bound by the facade's command table.
    physics::command::SaveExperimentCommand::registerClass();
    registry.add(physics::command::SaveExperimentCommand::staticClassInfo());
    physics::command::OpenExperimentCommand::registerClass();
    registry.add(physics::command::OpenExperimentCommand::staticClassInfo());
    physics::command::ExperimentCreatePopUpAddToStageCommand::registerClass();
    registry.add(physics::command::ExperimentCreatePopUpAddToStageCommand::staticClassInfo());
    // The controller: commands the facade's table and the configuration name, and the screen's mediators.
    physics::command::EquipmentToolTabBarChangeCommand::registerClass();
    registry.add(physics::command::EquipmentToolTabBarChangeCommand::staticClassInfo());
    physics::command::equipment::ElecEquipmentToolTabBarChange::registerClass();
    registry.add(physics::command::equipment::ElecEquipmentToolTabBarChange::staticClassInfo());
    physics::command::UndoRestoreCommand::registerClass();
    registry.add(physics::command::UndoRestoreCommand::staticClassInfo());
    physics::mediator::BodyMediator::registerClass();
    registry.add(physics::mediator::BodyMediator::staticClassInfo());
    registry.add(physics::mediator::SettingToolMediator::staticClassInfo());
    registry.add(physics::mediator::EquipmentToolMediator::staticClassInfo());
}

} // namespace laboratory
