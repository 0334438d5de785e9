#pragma once

#include "shell/mvc/MacroCommand.h"

namespace app {

// "START_UP": the model, then the view, then the handler of uncaught errors,
// each to its end inside the one notification. When it returns the laboratory
// stands in the navigator and every mediator is registered.
class PhysicsStartUpCommand : public shell::mvc::MacroCommand {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

  protected:
    void initializeMacroCommand() override;
};

} // namespace app
