#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"

#include <memory>
#include <string>

namespace platform::external {
class ExtensionContext;
}

namespace account::extension {

// The facade of the social sign-in and sharing extension. Each operation is a
// synchronous call of the extension's function of that name; each result comes
// back later as a "status" event with the code "SSDK_PA" whose level is the
// JSON text {platform, action, status, res}, delivered to the completed (1),
// failed (2) or cancelled (3) function. Without the extension (Linux) every
// operation does nothing and answers false or null.
class SocialShareExtension : public platform::lang::NativeObject {
  public:
    static constexpr const char* EXTENSION_ID = "physicslab.socialshare";
    static constexpr const char* RESULT_CODE = "SSDK_PA";
    using Callback = platform::lang::FunctionPtr;

    SocialShareExtension();
    ~SocialShareExtension() override;
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void setPlatformActionListener(Callback onComplete, Callback onError, Callback onCancel);
    void open(const platform::lang::Value& appKey, bool statistics);
    void setPlatformConfig(int platform, const platform::lang::Value& config);
    void getAnyInstalled(int platform);
    bool hasAuthorized(int platform);
    void getUserInfo(int platform);
    void authorize(int platform);
    void cancelAuthorie(int platform);
    void shareContent(int platform, const platform::lang::Value& shareParams);
    void toast(const std::string& message);

    const std::shared_ptr<platform::external::ExtensionContext>& context() const { return mContext; }

  private:
    platform::lang::Value call(const std::string& name, std::initializer_list<platform::lang::Value> args);
    void onStatus(const platform::lang::Value& event);

    std::shared_ptr<platform::external::ExtensionContext> mContext;
    Callback mOnCom, mOnErr, mOnCan;
    platform::lang::FunctionPtr mStatusListener;
};

} // namespace account::extension
