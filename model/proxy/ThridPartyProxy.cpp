/*
 * Builds the sign-in buttons and share settings for the interface language and turns a tap on a
 * button into a notification. Registration adds the entries that need no check, and onComplete
 * adds QQ and WeChat as their results come in. All of them land in three parallel vectors, from
 * which getLoginPlatsData makes a list of what has been added up to that moment. The button's
 * label ties the two halves together: it is stored when the button is added and looked up again on
 * the tap.
 */
#include "model/proxy/ThridPartyProxy.h"

#include "model/vo/ThridPartyLoginButtonVO.h"
#include "platform/Trace.h"
#include "platform/lang/ClassInfo.h"
#include "shell/Locale.h"
#include "shell/mvc/Notifier.h"

namespace model::proxy {

using platform::lang::Value;

// The share setting exists from construction on, so getShareSettingVO never returns null, but its
// lists are filled only in onRegister.
ThridPartyProxy::ThridPartyProxy(Value)
    : shell::mvc::Proxy(std::string(NAME)), sharesettingvo_(std::make_shared<vo::ShareSettingVO>()) {}

platform::lang::ClassInfo& ThridPartyProxy::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.model::ThridPartyProxy",
                                          &shell::mvc::Proxy::staticClassInfo());
    return info;
}

void ThridPartyProxy::onRegister() {
    platform::trace(
        "no social sign-in and sharing package on this system: social sign-in and sharing are off");
    // A language other than these two adds no button and leaves the share setting as constructed.
    if (shell::Locale::TYPE == "en_US") {
        addTwitterPlatform();
        sharesettingvo_->shareType = {"twitter"};
        sharesettingvo_->shareDefaultSkinArray = {"twitter_icon_up"};
        sharesettingvo_->shareDownSkinArray = {"twitter_icon_down"};
        enShareSkinArr.push_back(sharesettingvo_);
    } else if (shell::Locale::TYPE == "zh_CN") {
        // QQ and WeChat are share targets at once, while their sign-in buttons wait for
        // onComplete.
        addSinaWeiboPlatform();
        sharesettingvo_->shareType = {"QQ", "QZone", "SinaWeibo", "WeChatTimeline", "WeChatSession"};
        // Both skin lists keep the order of shareType: index 2 is SinaWeibo with its weibo icons.
        sharesettingvo_->shareDefaultSkinArray = {"qq_icon_up(share)", "qq_kongjia_icon_up(share)",
                                                  "weibo_icon_up(share)", "weixin_friends_icon_up(share)",
                                                  "weixing_icon_up(share)"};
        sharesettingvo_->shareDownSkinArray = {"qq_icon_down(share)", "qq_kongjia_icon_down(share)",
                                               "weibo_icon_down(share)", "weixin_friends_icon_down(share)",
                                               "weixing_icon_down(share)"};
        enShareSkinArr.push_back(sharesettingvo_);
    }
}

void ThridPartyProxy::onComplete(int32_t platform, const std::string& action, const Value& res) {
    if (shell::Locale::TYPE != "zh_CN" || action != "100") return;
    bool end = res.get("end").toBoolean();
    // Each accepted result appends a button, so a platform's check should be reported once.
    if (platform == 22)
        addWeChatPlatform(end);
    else if (platform == 6)
        addQQPlatform(end);
}

// The three vectors must grow together, because getLoginPlatsData uses one index for all of them.
void ThridPartyProxy::addButton(const std::string& up, const std::string& down, const std::string& label) {
    groupDefaultSkin.push_back(up);
    groupDownSkin.push_back(down);
    groupLabel.push_back(label);
}

void ThridPartyProxy::addQQPlatform(bool end) {
    addButton(qq_skin[0], qq_skin[1], end ? qq_skin[2] : NOT_INSTALLED);
}

void ThridPartyProxy::addWeChatPlatform(bool end) {
    addButton(weixin_skin[0], weixin_skin[1], end ? weixin_skin[2] : NOT_INSTALLED);
}

void ThridPartyProxy::addSinaWeiboPlatform() {
    addButton(weibo_skin[0], weibo_skin[1], weibo_skin[2]);
}

void ThridPartyProxy::addTwitterPlatform() {
    addButton("twitter_up_login", "twitter_down_login", TWITTER);
}

void ThridPartyProxy::addFacebookPlatform() {
    addButton("facebook_up_login", "facebook_down_login", FACEBOOK);
}

std::shared_ptr<ui::data::ListCollection> ThridPartyProxy::getLoginPlatsData() {
    auto list = std::make_shared<ui::data::ListCollection>();
    // All buttons share one handler, which tells them apart by label.
    auto triggered = platform::lang::Function::bind(this, &ThridPartyProxy::buttonTriggeredHandler);
    for (size_t i = 0; i < groupDefaultSkin.size(); ++i)
        list->addItem(Value(
            std::make_shared<vo::ThridPartyLoginButtonVO>(groupLabel[i], triggered, groupDefaultSkin[i],
                                                          groupDownSkin[i], groupLabel[i] != NOT_INSTALLED)));
    return list;
}

void ThridPartyProxy::buttonTriggeredHandler(const Value& event) {
    // A failed check returns before the popup is hidden, so the user can try again from it. An
    // unset check counts as passed.
    if (const auto& check = checklinkNetAndAlert.get(); check && !check()) return;
    const std::string label = event.get("currentTarget").get("label").toString();
    struct Route {
        const char* label;
        const char* trace;
        const char* notification;
    };
    // Labels must match those given to addButton exactly. NOT_INSTALLED is in no row, so such a
    // label sends nothing.
    static constexpr Route routes[] = {
        {"QQ", "使用QQ登录", "LOGIN_BY_QQ"},
        {"微信", "使用微信登录", "LOGIN_BY_WEIXIN"},
        {"新浪微博", "使用新浪登录", "LOGIN_BY_SINA"},
        {"facebook", "使用facebook登录", "login_by_facebook"},
        {"twitter", "使用twitter登录", "login_by_twitter"},
    };
    for (const Route& route : routes) {
        if (label != route.label) continue;
        platform::trace(route.trace);
        std::make_shared<shell::mvc::Notifier>()->sendNotification(route.notification);
        break;
    }
    // Reached for an unmatched label too, so the popup closes either way.
    if (const auto& hide = hideLoginPopup.get()) hide();
}

void ThridPartyProxy::installHooks(Hooks hooks) {
    checklinkNetAndAlert.set(std::move(hooks.checklinkNetAndAlert));
    hideLoginPopup.set(std::move(hooks.hideLoginPopup));
}

bool ThridPartyProxy::hooksInstalled() {
    return checklinkNetAndAlert.isSet() && hideLoginPopup.isSet();
}

} // namespace model::proxy
