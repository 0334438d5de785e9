/*
 * Wires the toolbox to the configuration and to the notification system. onRegister does this
 * once; afterwards a tab change goes out as a notification, and the command behind it comes back
 * through showBasicNavi or showSeniorNavi to switch the list. The mediator keeps no state of its
 * own, and each call to the toolbox is skipped when the view component is none.
 */
#include "laboratory/mediator/EquipmentToolMediator.h"

#include "laboratory/view/equipment_tool/EquipmentToolView.h"
#include "model/proxy/ConfigProxy.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "shell/AppStr.h"
#include "shell/mvc/IFacade.h"
#include "shell/mvc/INotification.h"
#include "ui/controls/TabBar.h"
#include "ui/controls/ToggleButton.h"

namespace laboratory::mediator {

using platform::lang::Function;
using platform::lang::Value;
using shell::AppStr;

EquipmentToolMediator::EquipmentToolMediator(Value viewComponent)
    : Mediator(std::string(NAME), std::move(viewComponent)) {}

platform::lang::ClassInfo& EquipmentToolMediator::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.mediator::EquipmentToolMediator",
                                          &shell::mvc::Mediator::staticClassInfo());
    return info;
}

std::shared_ptr<view::equipment_tool::EquipmentToolView> EquipmentToolMediator::view() const {
    return viewComponent.asNative<view::equipment_tool::EquipmentToolView>();
}

void EquipmentToolMediator::onRegister() {
    auto config = std::dynamic_pointer_cast<model::proxy::ConfigProxy>(
        facade->retrieveProxy(model::proxy::ConfigProxy::NAME));
    auto toolbox = view();
    if (!toolbox) return;
    // The tabs are filled before the listener is added, so a change event raised by the filling
    // itself would not be sent on. Without a configuration the tabs stay as they are, but both
    // buttons' listeners are still attached.
    if (config) toolbox->tabBar->setDataProvider(config->getEquipmentToolTabBarCollection());
    toolbox->tabBar->addEventListener("change", Function::bind(this, &EquipmentToolMediator::tabBarChange));
    toolbox->hideButton->addEventListener("change", Function::bind(this, &EquipmentToolMediator::hideButton));
}

std::vector<std::string> EquipmentToolMediator::listNotificationInterests() {
    // Both names lead to the same rebuild in handleNotification, whose guard has to match this
    // list.
    return {AppStr::LOGIN_SUCCESSFULLY, AppStr::REGISTER_SUCCESSFULLY};
}

void EquipmentToolMediator::handleNotification(const shell::mvc::INotificationPtr& notification) {
    const std::string& name = notification->getName();
    if (name != AppStr::LOGIN_SUCCESSFULLY && name != AppStr::REGISTER_SUCCESSFULLY) return;
    // Every list is offered in full to every user: the rebuild only renews it.
    if (auto toolbox = view()) toolbox->equipmentToolNavigationBasic->loginView();
}

void EquipmentToolMediator::showBasicNavi() {
    if (auto toolbox = view()) toolbox->showBasicNavi();
}

void EquipmentToolMediator::showSeniorNavi() {
    if (auto toolbox = view()) toolbox->showSeniorNavi();
}

void EquipmentToolMediator::toggleHideButton() {
    if (auto toolbox = view()) toolbox->toggleHideButton();
}

void EquipmentToolMediator::tabBarChange(const Value& event) {
    // The event itself travels as the body, so the receiver can find out from it which tab was
    // chosen.
    sendNotification(AppStr::EQUIPMENT_TOOL_TAB_BAR_CHANGE_COMMAND, event);
}

void EquipmentToolMediator::hideButton(const Value&) {
    // The event is not read: each change simply flips the toolbox's state.
    toggleHideButton();
}

} // namespace laboratory::mediator
