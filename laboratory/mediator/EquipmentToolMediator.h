#pragma once

#include "platform/lang/Value.h"
#include "shell/mvc/Mediator.h"

#include <memory>
#include <string>
#include <vector>

namespace laboratory::view::equipment_tool {
class EquipmentToolView;
}

namespace laboratory::mediator {

// Fills the toolbox's tabs from the configuration, turns a tab change into
// "equipment_tool_tab_bar_change", lets the hide button fold the toolbox and
// rebuilds the basic list when a user signs in or registers.
class EquipmentToolMediator : public shell::mvc::Mediator {
  public:
    static constexpr const char* NAME = "EquipmentToolMediator";

    explicit EquipmentToolMediator(platform::lang::Value viewComponent = platform::lang::Value::null());

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The view component as the toolbox; null when it is none.
    std::shared_ptr<view::equipment_tool::EquipmentToolView> view() const;

    void onRegister() override;
    std::vector<std::string> listNotificationInterests() override;
    void handleNotification(const shell::mvc::INotificationPtr& notification) override;

    // Called by the tab command.
    void showBasicNavi();
    void showSeniorNavi();
    void toggleHideButton();

  private:
    void tabBarChange(const platform::lang::Value& event);
    void hideButton(const platform::lang::Value& event);
};

} // namespace laboratory::mediator
