#pragma once

#include "shell/mvc/SimpleCommand.h"

namespace laboratory::command {

// Makes a saved experiment the current one: its undo history, its name (later
// saves overwrite its file) and its bench, rebuilt by the bench mediator.
//
// Everything is checked before anything changes: a body that is no experiment
// record is a TypeError, a name that is not a time stamp (digits only, the only
// names that may become file names) an ArgumentError. Absent stacks open as
// empty ones with no base state, so the history keeps working.
class OpenExperimentCommand : public shell::mvc::SimpleCommand {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override;
};

} // namespace laboratory::command
