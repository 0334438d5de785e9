#pragma once

#include "model/vo/ShareSettingVO.h"
#include "platform/lang/Hook.h"
#include "platform/lang/Value.h"
#include "shell/mvc/Proxy.h"
#include "ui/data/ListCollection.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace model::proxy {

// Which social networks the program offers, by language: sign-in buttons on
// the login popup and share targets in the tool bar's share menu. QQ and WeChat
// buttons follow the social package's installed checks.
//
// Linux has no social package: registering traces that and goes on, so the
// lists are built and `socialShare` stays null.
class ThridPartyProxy : public shell::mvc::Proxy {
  public:
    static constexpr const char* NAME = "thridPartyProxy";
    static constexpr const char* QQ = "QQ";
    static constexpr const char* WEI_XIN = "微信";
    static constexpr const char* WEI_BO = "新浪微博";
    static constexpr const char* FACEBOOK = "facebook";
    static constexpr const char* TWITTER = "twitter";
    // The label of a QQ or WeChat button whose application is not installed.
    static constexpr const char* NOT_INSTALLED = "未安装";

    // Services of the layers above: the prompt service's network check (false
    // when there is none; it has shown its own prompt) and taking the login
    // popup down. Start-up sets both at once; an empty one is unset.
    struct Hooks {
        std::function<bool()> checklinkNetAndAlert;
        std::function<void()> hideLoginPopup;
    };
    static void installHooks(Hooks hooks);
    static bool hooksInstalled();

    // The name is always NAME, whatever is given.
    explicit ThridPartyProxy(platform::lang::Value proxyName = platform::lang::Value::null());
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void onRegister() override;
    // A result of the social package; only installed checks ("100") count.
    void onComplete(int32_t platform, const std::string& action, const platform::lang::Value& res);

    void addQQPlatform(bool end = true);
    void addWeChatPlatform(bool end = true);
    void addSinaWeiboPlatform();
    void addTwitterPlatform();
    void addFacebookPlatform();

    // A fresh list of ThridPartyLoginButtonVO, one per button added so far.
    std::shared_ptr<ui::data::ListCollection> getLoginPlatsData();
    const std::shared_ptr<vo::ShareSettingVO>& getShareSettingVO() const { return sharesettingvo_; }
    platform::lang::Value getSharePlatsData() const { return platform::lang::Value::null(); }
    // The tap on a sign-in button: the sign-in notification of its platform.
    void buttonTriggeredHandler(const platform::lang::Value& event);

    const std::array<std::string, 3> qq_skin{"qq_icon_up", "qq_icon_down", "QQ"};
    const std::array<std::string, 3> weibo_skin{"weibo_icon_up", "weibo_icon_down", "新浪微博"};
    const std::array<std::string, 3> weixin_skin{"weixin_icon_up", "weixin_icon_down", "微信"};
    std::vector<std::shared_ptr<vo::ShareSettingVO>> enShareSkinArr;
    std::vector<std::string> groupDefaultSkin;
    std::vector<std::string> groupDownSkin;
    std::vector<std::string> groupLabel;
    std::shared_ptr<vo::ShareSettingVO> sharesettingvo_;
    // The social package's extension object; null where there is none.
    platform::lang::Value socialShare = platform::lang::Value::null();

  private:
    // Read unset, loud where registration is checked; elsewhere the check passes
    // and nothing is hidden.
    static inline platform::lang::Hook<bool()> checklinkNetAndAlert{
        "model.proxy::ThridPartyProxy.checklinkNetAndAlert"};
    static inline platform::lang::Hook<void()> hideLoginPopup{"model.proxy::ThridPartyProxy.hideLoginPopup"};
    void addButton(const std::string& up, const std::string& down, const std::string& label);
};

} // namespace model::proxy
