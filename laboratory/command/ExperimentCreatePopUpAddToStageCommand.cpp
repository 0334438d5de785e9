#include "laboratory/command/ExperimentCreatePopUpAddToStageCommand.h"

#include "model/data/ExperimentData.h"
#include "model/data/UserData.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/lang/ClassInfo.h"
#include "popups/view/MyExperimentCreatePopup.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/INotification.h"
#include "ui/controls/TextInput.h"

namespace laboratory::command {

platform::lang::ClassInfo& ExperimentCreatePopUpAddToStageCommand::staticClassInfo() {
    static platform::lang::ClassInfo info(
        "cn.com.zelvor.physics.command::ExperimentCreatePopUpAddToStageCommand",
        &shell::mvc::SimpleCommand::staticClassInfo());
    return info;
}

void ExperimentCreatePopUpAddToStageCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<ExperimentCreatePopUpAddToStageCommand>(); });
}

void ExperimentCreatePopUpAddToStageCommand::execute(const shell::mvc::INotificationPtr& notification) {
    auto popup = notification->getBody().asNative<popups::view::MyExperimentCreatePopup>();
    if (!popup) return;
    auto proxy = std::dynamic_pointer_cast<model::proxy::PhysicsDataProxy>(
        shell::mvc::Facade::getInstance()->retrieveProxy(model::proxy::PhysicsDataProxy::NAME));
    std::shared_ptr<model::data::ExperimentData> record;
    if (proxy)
        record = proxy->getExperimentData(model::data::UserData::getInstance()->userid(),
                                          model::data::ExperimentData::NAME());
    // A title made up for want of a typed one comes in the language in use.
    popup->titleInputText->setText(record ? record->titleIn(popup->getLocaleString("unnamed")).value_or("")
                                          : "");
    // A description the student left empty stays empty, so the input's prompt shows
    // in the language in use instead of a placeholder saved in another one.
    popup->contextInputText->setText(record ? record->typedContent().value_or("") : "");
}

} // namespace laboratory::command
