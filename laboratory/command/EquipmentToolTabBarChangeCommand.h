#pragma once

#include "shell/mvc/MacroCommand.h"

namespace laboratory::command {

// Runs the tab-change command the configuration names. The name is looked up
// again for every tab change (a new command each time); one that names no
// class throws the lookup's error, so the change has no effect.
class EquipmentToolTabBarChangeCommand : public shell::mvc::MacroCommand {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

  protected:
    void initializeMacroCommand() override;
};

} // namespace laboratory::command
