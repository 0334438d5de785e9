#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "platform/lang/XML.h"
#include "shell/mvc/Mediator.h"

#include <memory>
#include <string>

namespace account::extension {
class SocialShareExtension;
}
namespace model::proxy {
class ThridPartyProxy;
}
namespace platform::net {
class URLLoader;
}
namespace popups::share {
class ShareSP;
}

namespace account::mediator {

// Social sign-in and sharing through the social-share package. Sign-in asks
// the package for the user's record, posts it to the account server's
// app-login address and, on a reply the account rules accept (errcode 0 with a
// user object), sends "LOGIN_SUCCESSFULLY"; any other reply prompts
// "login_failed" and signs nobody in. Shares write the picture locally or
// upload it first, then hand it to the package.
//
// Start-up registers it on the mobile systems only (registerMobileMediators).
class ShareMediator : public shell::mvc::Mediator {
  public:
    static constexpr const char* NAME = "ShareMediator";
    // Settings: the configuration file in the bundle and its package element.
    static inline std::string CONFIG_FILE = "app:///conf/socialShare.xml";
    static inline std::string PACKAGE_ELEMENT = "SocialShare";
    // Where a picture shared locally is written, under the storage folder.
    static constexpr const char* LOCAL_PICTURE = "/zv_elec/shareIma.jpg";

    ShareMediator();
    ~ShareMediator() override;

    std::vector<std::string> listNotificationInterests() override;
    void handleNotification(const shell::mvc::INotificationPtr& notification) override;
    void onRegister() override;
    void onRemove() override;

    void hideLoading();
    void start_authorize(bool boo_);
    void activatehandle(const platform::lang::Value& event = platform::lang::Value::null());
    void onComplete(int platform, const std::string& action, const platform::lang::Value& res);
    void onError(int platform, const std::string& action, const platform::lang::Value& error);
    void onCancel(int platform, const std::string& action);
    void toShare(const platform::lang::Value& body);
    void sendUserInfo(const std::string& uinfo);

    // The user records for the account server, by platform; nothing when the
    // record lacks what the id is made of.
    static std::optional<std::string> userRecord(int platform, const platform::lang::Value& res);
    // The app-login's `platform` field; empty for an id it has none for.
    static std::string platformField(int platform);

    bool isStartAuthor = false;
    int socialShare_str = 0;
    std::shared_ptr<extension::SocialShareExtension> socialShare;
    platform::lang::XMLPtr xmlData;
    std::shared_ptr<model::proxy::ThridPartyProxy> thridPartyProxy;
    std::shared_ptr<popups::share::ShareSP> shareSP;

  private:
    void init_socialShare();
    void handleAppLoginReply(const std::string& text);
    void appLoginFailed();
    void share(int platform, const platform::lang::ObjectPtr& params);
    std::string localeText(const char* key) const;

    std::shared_ptr<platform::net::URLLoader> mLoader;
    platform::lang::FunctionPtr mActivate;
    uint32_t mActivateTimer = 0;
};

// Registers the share and analytics mediators, in that order, on "android"
// and "ISO"; on every other system nothing.
void registerMobileMediators();

} // namespace account::mediator
