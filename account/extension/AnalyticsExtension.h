#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/Value.h"

#include <memory>
#include <string>

namespace platform::external {
class ExtensionContext;
}

namespace account::extension {

// The facade of the analytics and push bridge: every operation is one call of
// the extension's "AnalyticsUtils" with the JSON text {"action", "params"}.
// Only the mobile systems have the extension's native half; where the context
// cannot be made (Linux) the facade still traces each call and sends nothing.
class AnalyticsExtension {
  public:
    static constexpr const char* EXTENSION_ID = "demo.xcodeane";
    using Callback = platform::lang::FunctionPtr;

    AnalyticsExtension();
    ~AnalyticsExtension();
    AnalyticsExtension(const AnalyticsExtension&) = delete;
    AnalyticsExtension& operator=(const AnalyticsExtension&) = delete;

    // The one path to the native half; the extension's text result, else null.
    platform::lang::Value
    callJavaFunction(const std::string& action,
                     const platform::lang::Value& params = platform::lang::Value::null());

    platform::lang::Value initAnalytics(int sessionContinueMillis = 60000, bool canAutoLocation = true,
                                        bool isDebug = false);
    platform::lang::Value resume();
    platform::lang::Value pause();
    // `acc` goes along only when above 0.
    platform::lang::Value onEvent(const platform::lang::Value& event_id, int acc = 1);
    // `acc` goes along only when above 1: the default count is never sent.
    platform::lang::Value onGroupEvent(const platform::lang::Value& event_id,
                                       const platform::lang::Value& label, int acc = 1);
    platform::lang::Value setPlayerInfo(const std::string& id, int age, int gender,
                                        const std::string& source);
    platform::lang::Value setPlayerLevel(const std::string& level);
    platform::lang::Value addAlias(const platform::lang::Value& alias);
    platform::lang::Value removeAlias(const platform::lang::Value& alias);
    platform::lang::Value update();
    platform::lang::Value joinQQGroup(const std::string& url_);
    platform::lang::Value onSocialShareEvent(int platform, const std::string& user_id,
                                             const std::string& user_name, const std::string& weibo_id,
                                             int gender);

    // The result functions of the share package's form; the bridge never sends
    // a result, so they are kept and never called by it.
    void setPlatformActionListener(Callback onComplete, Callback onError, Callback onCancel);
    void onComplete(int platform, const std::string& action, const platform::lang::Value& result);
    void onError(int platform, const std::string& action, const platform::lang::Value& error);
    void onCancel(int platform, const std::string& action);

    const std::shared_ptr<platform::external::ExtensionContext>& context() const { return mContext; }

  private:
    void onInvoke(const platform::lang::Value& event);

    std::shared_ptr<platform::external::ExtensionContext> mContext;
    Callback mOnCom, mOnErr, mOnCan;
    Callback mInvokeListener;
    Callback mStatusListener;
};

} // namespace account::extension
