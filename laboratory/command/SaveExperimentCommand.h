#pragma once

#include "platform/lang/Date.h"
#include "shell/mvc/SimpleCommand.h"

#include <functional>
#include <optional>
#include <string>

namespace laboratory::command {

// Writes the current experiment to its file: the save popup's entries, the
// bench as it stands now and the undo history, under the current experiment
// name in the signed-in user's folder (0 signed out). Saving again overwrites.
//
// A write that fails (a full disk, a folder that cannot be written) leaves the
// old file whole and shows the failure face with "save_failed": the student
// must not walk away believing the work is kept.
class SaveExperimentCommand : public shell::mvc::SimpleCommand {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The device clock; tests fix it.
    static inline std::function<platform::lang::DatePtr()> clock = [] { return platform::lang::Date::now(); };

    void execute(const shell::mvc::INotificationPtr& notification) override;
};

} // namespace laboratory::command
