#pragma once

#include "platform/lang/Value.h"
#include "shell/mvc/Mediator.h"

#include <memory>

namespace model::model {
class ConfigProxy;
class ThridPartyProxy;
} // namespace model::model
namespace physics::view {
class SettingToolView;
}

namespace physics::mediator {

// Hands the tool bar its share menu and its display-toggle rows once, when it
// is registered. It hears no notifications.
class SettingToolMediator : public shell::mvc::Mediator {
  public:
    static constexpr const char* NAME = "SettingToolMediator";

    explicit SettingToolMediator(platform::lang::Value viewComponent = platform::lang::Value::null());

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The view component as the tool bar; null when it is none.
    std::shared_ptr<view::SettingToolView> view() const;

    void onRegister() override;

    std::shared_ptr<model::model::ThridPartyProxy> thirdPartyProxy;
    std::shared_ptr<model::model::ConfigProxy> configProxy;
};

} // namespace physics::mediator
