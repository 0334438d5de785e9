/*
 * Replaces the current experiment's state in the data proxy with that of the record in the
 * notification body, then asks for the bench to be rebuilt. The body, the name and the proxy are
 * checked first, and each failed check throws, so a refused opening leaves the current history and
 * name as they were.
 */
#include "laboratory/command/OpenExperimentCommand.h"

#include "model/data/ExperimentData.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "shell/AppStr.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/INotification.h"

namespace laboratory::command {

using platform::lang::Value;

platform::lang::ClassInfo& OpenExperimentCommand::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.command::OpenExperimentCommand",
                                          &shell::mvc::SimpleCommand::staticClassInfo());
    return info;
}

void OpenExperimentCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<OpenExperimentCommand>(); });
}

void OpenExperimentCommand::execute(const shell::mvc::INotificationPtr& notification) {
    auto record = notification->getBody().asNative<model::data::ExperimentData>();
    if (!record)
        throw platform::lang::TypeError("Type Coercion failed: the body of an opening is no ExperimentData",
                                        1034);
    // A record without a name is checked as an empty text, not skipped.
    const std::string name = record->name().value_or("");
    if (!model::proxy::PhysicsDataProxy::isExperimentName(name)) {
        // Keeps the error message short: a name of 45 bytes is shown as its first 40 and "...",
        // one of 40 is shown whole.
        std::string shown = name.substr(0, 40);
        if (name.size() > shown.size()) shown += "...";
        throw platform::lang::ArgumentError(
            "Experiment \"" + shown + "\" not opened: an experiment's name is a time stamp, digits only");
    }
    auto facade = shell::mvc::Facade::getInstance();
    auto proxy = std::dynamic_pointer_cast<model::proxy::PhysicsDataProxy>(
        facade->retrieveProxy(model::proxy::PhysicsDataProxy::NAME));
    if (!proxy) throw platform::lang::TypeError("the experiment proxy is not registered", 1009);

    proxy->restoreArray = record->restoreArray() ? record->restoreArray() : platform::lang::Array::make();
    proxy->undoArray = record->undoArray() ? record->undoArray() : platform::lang::Array::make();
    proxy->undoArrayShift = record->undoArrayShift();
    // Assigns through the reference to the shared current name, which SaveExperimentCommand reads
    // for its next record.
    model::data::ExperimentData::NAME() = name;
    // Sent last, so that whoever handles it finds the opened history and name already in place.
    facade->sendNotification(shell::AppStr::UPDATE_EQUIPMENT_CONTAINER_NOTIFICATION,
                             Value(record->equipmentShellDataArray()));
}

} // namespace laboratory::command
