#pragma once

#include "platform/lang/Value.h"
#include "shell/mvc/Mediator.h"

#include <memory>

namespace model::proxy {
class ConfigProxy;
class ThridPartyProxy;
} // namespace model::proxy
namespace laboratory::view {
class SettingToolView;
}

namespace laboratory::mediator {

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

    std::shared_ptr<model::proxy::ThridPartyProxy> thirdPartyProxy;
    std::shared_ptr<model::proxy::ConfigProxy> configProxy;
};

} // namespace laboratory::mediator
