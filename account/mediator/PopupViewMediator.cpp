#include "account/mediator/PopupViewMediator.h"

#include "model/model/ThridPartyProxy.h"
#include "platform/lang/ClassInfo.h"
#include "shell/mvc/IFacade.h"
#include "shell/mvc/INotification.h"

namespace account::mediator {

namespace {

using Show = void (PopupViewMediator::*)();

// The header mediator calls these by name.
void addShows(platform::lang::ClassInfo& info) {
    const std::pair<const char*, Show> shows[] = {
        {"showLoginRegister", &PopupViewMediator::showLoginRegister},
        {"showPersonalCenter", &PopupViewMediator::showPersonalCenter},
        {"showSetting", &PopupViewMediator::showSetting},
        {"showMyExperimentCreate", &PopupViewMediator::showMyExperimentCreate},
        {"showMyEquipment", &PopupViewMediator::showMyEquipment}};
    for (const auto& [name, show] : shows)
        info.addMethod(name, [show](platform::lang::NativeObject& o, std::span<const platform::lang::Value>) {
            (static_cast<PopupViewMediator&>(o).*show)();
            return platform::lang::Value();
        });
}

platform::lang::ClassInfo& makeClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.mediator::PopupViewMediator",
                                          &shell::mvc::Mediator::staticClassInfo());
    info.setFactory([] { return std::make_shared<PopupViewMediator>(); });
    addShows(info);
    return info;
}

} // namespace

platform::lang::ClassInfo& PopupViewMediator::staticClassInfo() {
    static platform::lang::ClassInfo& info = makeClassInfo();
    return info;
}

PopupViewMediator::PopupViewMediator() : Mediator(std::string(NAME)) {}

void PopupViewMediator::onRegister() {
    thridPartyProxy =
        std::dynamic_pointer_cast<model::model::ThridPartyProxy>(facade->retrieveProxy("thridPartyProxy"));
}

std::vector<std::string> PopupViewMediator::listNotificationInterests() {
    return {HEAD_BUTTON, SET_BUTTON, NOTES_BUTTON, LOCAL_EXPERIMENT_FILE_BUTTON};
}

void PopupViewMediator::handleNotification(const shell::mvc::INotificationPtr&) {}

void PopupViewMediator::showLoginRegister() {}
void PopupViewMediator::showPersonalCenter() {}
void PopupViewMediator::showSetting() {}
void PopupViewMediator::showMyExperimentCreate() {}
void PopupViewMediator::showMyEquipment() {}

} // namespace account::mediator
