/*
 * Makes the laboratory layer's classes known to the shared class registry. The single function
 * first runs the class lists of the circuit and popups layers, then enters its own commands,
 * views, panels, drag control and mediators one by one. It keeps no flag of its own, so a repeated
 * call walks through the same entries again.
 */
#include "laboratory/LaboratoryClasses.h"
#include "circuit/CircuitClasses.h"
#include "popups/PopupsClasses.h"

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
    // The layers this one stands on first (its line of the layer table).
    circuit::registerCircuitClasses();
    // Both lower lists run before the first entry below, so the classes they enter are in place by
    // then.
    popups::registerPopupsClasses();

    // Held by reference, so that the entries go into the shared instance.
    auto& registry = platform::lang::ClassRegistry::instance();
    // The class is given as a template argument, so a new entry also needs its header included
    // above. The name text in a class record is separate from the C++ name: this command's record
    // says com.physics.command::CheckUpdateCommand, and renaming the C++ class would not change
    // it.
    registry.enter<laboratory::command::CheckUpdateCommand>();
    registry.enter<laboratory::view::equipment::EquipmentShell>();
    registry.enter<laboratory::view::BodyView>();
    // Panels are made by class name when an apparatus names its own.
    using namespace laboratory::view::property;
    // The using directive holds until the end of the function, so a short name added further down
    // would also be looked up among the panels. The other entries spell out their namespaces.
    registry.enter<MinPropertySet>();
    registry.enter<PropertySet>();
    registry.enter<StringicStepper>();
    // The laboratory screen's parts; each needs the start-up atlases, so none has a factory.
    registry.enter<laboratory::view::CircuitDiagramView>();
    registry.enter<laboratory::view::SettingToolView>();
    registry.enter<laboratory::view::component::EyeAlertView>();
    registry.enter<laboratory::view::component::ZVLabelToggleSwitch>();
    registry.enter<laboratory::view::component::ZVToggleSwitch>();
    registry.enter<laboratory::view::equipment_tool::EquipmentIcon>();
    // The abstract navigation has an entry of its own, beside the basic and the senior one.
    registry.enter<laboratory::view::equipment_tool::EquipmentToolNavigationAbstract>();
    registry.enter<laboratory::view::equipment_tool::EquipmentToolNavigationBasic>();
    registry.enter<laboratory::view::equipment_tool::EquipmentToolNavigationSenior>();
    registry.enter<laboratory::view::equipment_tool::EquipmentToolView>();
    registry.enter<laboratory::control::EquipmentToolViewDragDropControl>();
    // The experiment commands, bound by the facade's command table.
    registry.enter<laboratory::command::SaveExperimentCommand>();
    registry.enter<laboratory::command::OpenExperimentCommand>();
    registry.enter<laboratory::command::ExperimentCreatePopUpAddToStageCommand>();
    // The controller: commands the facade's table and the configuration name, and the screen's mediators.
    registry.enter<laboratory::command::EquipmentToolTabBarChangeCommand>();
    // This command lives in the nested equipment namespace, unlike its neighbours, which sit
    // directly in command.
    registry.enter<laboratory::command::equipment::ElecEquipmentToolTabBarChange>();
    registry.enter<laboratory::command::UndoRestoreCommand>();
    // Views and mediators are separate entries: BodyView above does not bring in BodyMediator, so
    // a new pair needs two lines.
    registry.enter<laboratory::mediator::BodyMediator>();
    registry.enter<laboratory::mediator::SettingToolMediator>();
    registry.enter<laboratory::mediator::EquipmentToolMediator>();
}

} // namespace laboratory
