#include "laboratory/command/UndoRestoreCommand.h"

#include "model/proxy/PhysicsDataProxy.h"
#include "platform/Trace.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "shell/AppStr.h"
#include "shell/mvc/IFacade.h"
#include "shell/mvc/INotification.h"

namespace laboratory::command {

using platform::lang::Array;
using platform::lang::ArrayPtr;
using platform::lang::Value;
using shell::AppStr;

platform::lang::ClassInfo& UndoRestoreCommand::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.command::UndoRestoreCommand",
                                          &shell::mvc::SimpleCommand::staticClassInfo());
    return info;
}

void UndoRestoreCommand::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<UndoRestoreCommand>(); });
}

namespace {

// An opened experiment may come without stacks: they start empty.
const ArrayPtr& stack(ArrayPtr& slot) {
    if (!slot) slot = Array::make();
    return slot;
}

Value asSnapshot(const Value& v) {
    return v.isArray() ? v : Value::null();
}

} // namespace

void UndoRestoreCommand::execute(const shell::mvc::INotificationPtr& notification) {
    auto proxy = std::dynamic_pointer_cast<model::proxy::PhysicsDataProxy>(
        facade->retrieveProxy(model::proxy::PhysicsDataProxy::NAME));
    if (!proxy) return;
    const std::optional<std::string>& type = notification->getType();
    if (!type) return;
    const ArrayPtr& undo = stack(proxy->undoArray);
    const ArrayPtr& restore = stack(proxy->restoreArray);

    if (*type == AppStr::SAVE_RESTORE_UNDO) {
        restore->setLength(0);
        proxy->undoArrayShift = nullptr;
        undo->push(asSnapshot(notification->getBody()));
        if (undo->length() > LIMIT) {
            const Value oldest = undo->shift();
            proxy->undoArrayShift = oldest.isArray() ? oldest.asArray() : nullptr;
        }
        sendNotification(AppStr::REDO_UNDO_DATE_UPDATE);
    } else if (*type == AppStr::UNDO) {
        if (undo->length() == 0) return;
        restore->push(undo->pop());
        Value shown = Value::null();
        if (undo->length() > 0)
            shown = undo->get(undo->length() - 1);
        else if (proxy->undoArrayShift)
            shown = Value(proxy->undoArrayShift);
        sendNotification(AppStr::REDO_UNDO_DATE_UPDATE, shown, std::string(AppStr::UNDO));
        platform::trace("revert:撤销按钮");
    } else if (*type == AppStr::RESTORE) {
        if (restore->length() == 0) return;
        const Value snapshot = restore->pop();
        undo->push(snapshot);
        sendNotification(AppStr::REDO_UNDO_DATE_UPDATE, snapshot, std::string(AppStr::RESTORE));
        platform::trace("revert:恢复按钮");
    }
}

} // namespace laboratory::command
