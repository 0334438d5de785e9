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
    laboratory::command::CheckUpdateCommand::registerClass();
    registry.add(laboratory::command::CheckUpdateCommand::staticClassInfo());
    registry.add(laboratory::view::equipment::EquipmentShell::staticClassInfo());
    registry.add(laboratory::view::BodyView::staticClassInfo());
    // Panels are made by class name when an apparatus names its own.
    using namespace laboratory::view::property;
    MinPropertySet::registerClass();
    registry.add(MinPropertySet::staticClassInfo());
    PropertySet::registerClass();
    registry.add(PropertySet::staticClassInfo());
    registry.add(StringicStepper::staticClassInfo());
    // The laboratory screen's parts; each needs the start-up atlases, so none has a factory.
    laboratory::view::CircuitDiagramView::registerClass();
    registry.add(laboratory::view::CircuitDiagramView::staticClassInfo());
    registry.add(laboratory::view::SettingToolView::staticClassInfo());
    registry.add(laboratory::view::component::EyeAlertView::staticClassInfo());
    registry.add(laboratory::view::component::ZVLabelToggleSwitch::staticClassInfo());
    registry.add(laboratory::view::component::ZVToggleSwitch::staticClassInfo());
    registry.add(laboratory::view::equipment_tool::EquipmentIcon::staticClassInfo());
    registry.add(laboratory::view::equipment_tool::EquipmentToolNavigationAbstract::staticClassInfo());
    registry.add(laboratory::view::equipment_tool::EquipmentToolNavigationBasic::staticClassInfo());
    registry.add(laboratory::view::equipment_tool::EquipmentToolNavigationSenior::staticClassInfo());
    registry.add(laboratory::view::equipment_tool::EquipmentToolView::staticClassInfo());
    registry.add(laboratory::control::EquipmentToolViewDragDropControl::staticClassInfo());
    // The experiment commands, bound by the facade's command table.
    laboratory::command::SaveExperimentCommand::registerClass();
    registry.add(laboratory::command::SaveExperimentCommand::staticClassInfo());
    laboratory::command::OpenExperimentCommand::registerClass();
    registry.add(laboratory::command::OpenExperimentCommand::staticClassInfo());
    laboratory::command::ExperimentCreatePopUpAddToStageCommand::registerClass();
    registry.add(laboratory::command::ExperimentCreatePopUpAddToStageCommand::staticClassInfo());
    // The controller: commands the facade's table and the configuration name, and the screen's mediators.
    laboratory::command::EquipmentToolTabBarChangeCommand::registerClass();
    registry.add(laboratory::command::EquipmentToolTabBarChangeCommand::staticClassInfo());
    laboratory::command::equipment::ElecEquipmentToolTabBarChange::registerClass();
    registry.add(laboratory::command::equipment::ElecEquipmentToolTabBarChange::staticClassInfo());
    laboratory::command::UndoRestoreCommand::registerClass();
    registry.add(laboratory::command::UndoRestoreCommand::staticClassInfo());
    laboratory::mediator::BodyMediator::registerClass();
    registry.add(laboratory::mediator::BodyMediator::staticClassInfo());
    registry.add(laboratory::mediator::SettingToolMediator::staticClassInfo());
    registry.add(laboratory::mediator::EquipmentToolMediator::staticClassInfo());
}

} // namespace laboratory
