#pragma once

#include "shell/mvc/SimpleCommand.h"

namespace laboratory::command::equipment {

// The toolbox's tab change: the first tab brings the basic list into view,
// the second the senior list, the third folds the toolbox away or back. The
// body is the tab bar's "change" event; anything else does nothing.
class ElecEquipmentToolTabBarChange : public shell::mvc::SimpleCommand {
  public:
    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the class table; called by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void execute(const shell::mvc::INotificationPtr& notification) override;
};

} // namespace laboratory::command::equipment
