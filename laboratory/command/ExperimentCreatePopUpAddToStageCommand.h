#pragma once

#include "shell/mvc/SimpleCommand.h"

namespace laboratory::command {

// Fills the save popup, each time it comes onto the stage, with the title and
// description of the current experiment's file; empties both when the
// experiment was never saved (or its file cannot be read), so an entry typed
// and abandoned never comes back.
class ExperimentCreatePopUpAddToStageCommand : public shell::mvc::SimpleCommand {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override;
};

} // namespace laboratory::command
