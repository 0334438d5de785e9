#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "shell/mvc/Mediator.h"

#include <memory>
#include <string>

namespace account::extension {
class AnalyticsExtension;
}

namespace account::mediator {

// Turns usage events, push aliases and the user-group request into calls of
// the analytics bridge, starts the analytics package at registration, and
// switches crash reports on while the application is active. Start-up
// registers it on the mobile systems only; on Linux it is never made.
class AnalyticsMediator : public shell::mvc::Mediator {
  public:
    static constexpr const char* NAME = "AnalyticsMediator";
    // Settings of the Android user-group link: the QQ service's web host and
    // the group's Android join key.
    static inline std::string qqGroupWebHost = "https://qm.qq.com";
    static inline std::string qqGroupAndroidKey;

    AnalyticsMediator();
    ~AnalyticsMediator() override;

    std::vector<std::string> listNotificationInterests() override;
    void handleNotification(const shell::mvc::INotificationPtr& notification) override;
    void onRegister() override;
    void onRemove() override;

    void initAnalyticsData();
    void activatehandle(const platform::lang::Value& event = platform::lang::Value::null());
    void deactivatehandle(const platform::lang::Value& event);

    // The Android group link handed to the share package's "joinQQGroup".
    static std::string androidGroupLink();

    const std::shared_ptr<extension::AnalyticsExtension>& um() const { return mUm; }
    bool isStart() const { return mIsStart; }

  private:
    void joinGroupOnAndroid();

    std::shared_ptr<extension::AnalyticsExtension> mUm;
    bool mIsStart = false;
    platform::lang::FunctionPtr mActivate;
    platform::lang::FunctionPtr mDeactivate;
};

} // namespace account::mediator
