/*
 * Maps the selected index of the tab bar that sent the event to one call on the toolbox mediator.
 * It keeps no state of its own: the index is read from the tab bar at each run, and showing,
 * hiding and toggling are left to the mediator.
 */
#include "laboratory/command/equipment/ElecEquipmentToolTabBarChange.h"

#include "laboratory/mediator/EquipmentToolMediator.h"
#include "platform/lang/ClassInfo.h"
#include "scene/events/Event.h"
#include "shell/mvc/IFacade.h"
#include "shell/mvc/INotification.h"
#include "ui/controls/TabBar.h"

namespace laboratory::command::equipment {

platform::lang::ClassInfo& ElecEquipmentToolTabBarChange::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "cn.com.zelvor.physics.command.equipment::ElecEquipmentToolTabBarChange",
        &shell::mvc::SimpleCommand::staticClassInfo());
    return info;
}

void ElecEquipmentToolTabBarChange::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ElecEquipmentToolTabBarChange>(); });
}

void ElecEquipmentToolTabBarChange::execute(const shell::mvc::INotificationPtr& notification) {
    auto event = notification->getBody().asNative<scene::events::Event>();
    // A body that is no event and a current target that is no tab bar both end as null here, so
    // one check covers them.
    auto* tabBar = event ? dynamic_cast<ui::controls::TabBar*>(event->currentTargetPointer()) : nullptr;
    if (!tabBar) return;
    auto mediator = std::dynamic_pointer_cast<mediator::EquipmentToolMediator>(
        facade->retrieveMediator(mediator::EquipmentToolMediator::NAME));
    if (!mediator) return;
    switch (tabBar->selectedIndex()) {
    case 0:
        mediator->showBasicNavi();
        break;
    case 1:
        mediator->showSeniorNavi();
        break;
    case 2:
        mediator->toggleHideButton();
        break;
    // An index outside 0 to 2 changes nothing.
    default:
        break;
    }
}

} // namespace laboratory::command::equipment
