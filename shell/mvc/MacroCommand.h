#pragma once

#include "shell/mvc/ICommand.h"
#include "shell/mvc/Notifier.h"

#include <deque>

namespace shell::mvc {

// A command that runs its sub-commands in the order they were added, each a new
// object, each to its end before the next is made; a failing one stops the rest.
// The list is consumed: a second execute runs nothing.
class MacroCommand : public Notifier, public ICommand {
  public:
    MacroCommand();

    static platform::lang::ClassInfo& staticClassInfo();

    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const INotificationPtr& notification) final;

  protected:
    // Subclasses add their sub-commands here.
    // NOTE: a constructor cannot reach an override, so the hook runs at the start
    // of the first execute; sub-commands added from outside before that run after
    // the hook's, as they would had the hook run at construction.
    virtual void initializeMacroCommand() {}
    void addSubCommand(const platform::lang::ClassInfo& commandClassRef);

  private:
    std::deque<const platform::lang::ClassInfo*> subCommands;
    bool mInitialized = false;
};

} // namespace shell::mvc
