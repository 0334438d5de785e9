#pragma once

#include "shell/mvc/SimpleCommand.h"

namespace laboratory::command {

// The bench's undo and redo history, kept in the data proxy: "SAVE_RESTORE_UNDO"
// records the body (a bench snapshot) unless it shows the bench the history
// shows already (`SameBench`), "UNDO" steps back and "RESTORE" forward; each
// change is announced by "REDO_UNDO_DATE_UPDATE" before execute returns.
//
// At most LIMIT snapshots stay; the one the limit pushes out waits in the base
// slot, shown when undo runs the stack empty, until the next recording.
// Snapshots are kept as given and never changed: the save command and the
// bench rebuild share them.
class UndoRestoreCommand : public shell::mvc::SimpleCommand {
  public:
    static constexpr unsigned LIMIT = 20;

    static platform::lang::ClassInfo& staticClassInfo();

    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override;
};

} // namespace laboratory::command
