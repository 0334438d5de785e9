#include "laboratory/command/UndoRestoreCommand.h"

#include "laboratory/command/SameBench.h"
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

// The bench the history shows now: its last step, else the base slot, else
// the empty bench.
Value shownBench(const ArrayPtr& undo, const ArrayPtr& base) {
    if (undo->length() > 0) return undo->get(undo->length() - 1);
    return base ? Value(base) : Value::null();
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
        const Value snapshot = asSnapshot(notification->getBody());
        const Value shown = shownBench(undo, proxy->undoArrayShift);
        // A step that changes nothing would be an undo that shows nothing
        // happen; it would also throw the redo steps away.
        if (SameBench::same(shown, snapshot)) return;
        // A tap brings the apparatus it lands on to the front, so the one that
        // opens a panel reorders the bench and changes nothing else. No step
        // for it either; the last step takes the new order, which the undo of
        // the next action then keeps.
        if (undo->length() > 0 && SameBench::sameInAnyOrder(shown, snapshot)) {
            undo->set(undo->length() - 1, snapshot);
            return;
        }
        restore->setLength(0);
        proxy->undoArrayShift = nullptr;
        undo->push(snapshot);
        if (undo->length() > LIMIT) {
            const Value oldest = undo->shift();
            proxy->undoArrayShift = oldest.isArray() ? oldest.asArray() : nullptr;
        }
        sendNotification(AppStr::REDO_UNDO_DATE_UPDATE);
    } else if (*type == AppStr::UNDO) {
        if (undo->length() == 0) return;
        restore->push(undo->pop());
        sendNotification(AppStr::REDO_UNDO_DATE_UPDATE, shownBench(undo, proxy->undoArrayShift),
                         std::string(AppStr::UNDO));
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
