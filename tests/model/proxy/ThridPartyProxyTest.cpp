/*
 * Checks which sign-in buttons and share targets ThridPartyProxy offers in each language, and what
 * a tap on a button does. registered() sets the language and then builds and registers a proxy;
 * results of installed checks arrive through onComplete() and can add buttons to the list that
 * getLoginPlatsData() returns. A tap is routed by its label to a notification, which observers on
 * the shared View pick up. The language and the installed hooks are static, so TearDown resets
 * both.
 */
#include "model/proxy/ThridPartyProxy.h"

#include "model/vo/ThridPartyLoginButtonVO.h"
#include "platform/lang/Object.h"
#include "shell/Locale.h"
#include "shell/mvc/INotification.h"
#include "shell/mvc/Observer.h"
#include "shell/mvc/View.h"
#include "support/model/ModelFixture.h"

#include <gmock/gmock.h>

using model::proxy::ThridPartyProxy;
using model::vo::ThridPartyLoginButtonVO;
using platform::lang::Object;
using platform::lang::Value;

namespace {

class ThridPartyProxyTest : public test::ModelFixture {
  protected:
    void TearDown() override {
        shell::Locale::TYPE = shell::Locale::ZH_CN;
        // The hooks are static and hold lambdas that capture a test's local variables by
        // reference. Clearing them here keeps a later test from calling into variables that are
        // gone.
        ThridPartyProxy::installHooks({});
        ModelFixture::TearDown();
    }
    std::shared_ptr<ThridPartyProxy> registered(const char* language) {
        // The language is set before the proxy exists, because the buttons it offers depend on it.
        shell::Locale::TYPE = language;
        auto proxy = std::make_shared<ThridPartyProxy>(Value("ignored"));
        proxy->onRegister();
        return proxy;
    }
    static std::vector<std::string> buttons(ThridPartyProxy& proxy) {
        std::vector<std::string> out;
        auto list = proxy.getLoginPlatsData();
        for (int32_t i = 0; i < list->length(); ++i) {
            auto b = list->getItemAt(i).asNative<ThridPartyLoginButtonVO>();
            // One line per button holds its label and both skins. The extra mark appears only on a
            // button that cannot be touched, so enabled buttons need no mention of it.
            out.push_back(b->label + "|" + b->defaultSkin + "|" + b->downSkin +
                          (b->touchAble ? "" : "|untouchable"));
        }
        return out;
    }
    // Builds the result object of an installed check, whose "end" member says whether the app is
    // there.
    static Value installed(bool end) { return Value(Object::make({{"end", Value(end)}})); }
};

// A stand-in for the tapped button: the event's currentTarget with a label.
Value tapOn(const std::string& label) {
    auto button = Object::make({{"label", Value(label)}});
    return Value(Object::make({{"currentTarget", Value(button)}}));
}

} // namespace

TEST_F(ThridPartyProxyTest, EnglishOffersTwitterOnly) {
    auto proxy = registered("en_US");
    EXPECT_EQ(proxy->getProxyName(), "thridPartyProxy");
    EXPECT_TRUE(proxy->socialShare.isNull()) << "no social package on Linux";
    // The same call adds a button in Chinese. In English it must leave the list as it was.
    proxy->onComplete(22, "100", installed(true));
    EXPECT_THAT(buttons(*proxy), testing::ElementsAre("twitter|twitter_up_login|twitter_down_login"));
    auto share = proxy->getShareSettingVO();
    // The share settings are made once and handed out again, so every caller shares the same
    // object and sees any change made to it.
    EXPECT_EQ(proxy->getShareSettingVO(), share);
    EXPECT_THAT(share->shareType, testing::ElementsAre("twitter"));
    EXPECT_THAT(share->shareDefaultSkinArray, testing::ElementsAre("twitter_icon_up"));
    EXPECT_THAT(share->shareDownSkinArray, testing::ElementsAre("twitter_icon_down"));
    EXPECT_EQ(proxy->enShareSkinArr.size(), 1u);
    EXPECT_TRUE(proxy->getSharePlatsData().isNull());
}

TEST_F(ThridPartyProxyTest, ChineseOffersWeiboThenTheInstalledChecksInTheirOrder) {
    auto proxy = registered("zh_CN");
    // Taken before any check has reported, this shows that the first button does not wait for an
    // answer. The strings are copies, so later additions do not alter them.
    auto early = buttons(*proxy);
    // A missing app still gets its button and its usual skins, but the label turns into the "not
    // installed" text and touch is switched off.
    proxy->onComplete(6, "100", installed(false));
    proxy->onComplete(22, "100", installed(true));
    proxy->onComplete(7, "100", installed(true));  // no such platform
    proxy->onComplete(22, "101", installed(true)); // not an installed check
    EXPECT_THAT(early, testing::ElementsAre("新浪微博|weibo_icon_up|weibo_icon_down"));
    EXPECT_THAT(buttons(*proxy), testing::ElementsAre("新浪微博|weibo_icon_up|weibo_icon_down",
                                                      "未安装|qq_icon_up|qq_icon_down|untouchable",
                                                      "微信|weixin_icon_up|weixin_icon_down"));
    auto share = proxy->getShareSettingVO();
    // The share targets do not follow the checks: QQ is listed although it was just reported as
    // missing.
    EXPECT_THAT(share->shareType,
                testing::ElementsAre("QQ", "QZone", "SinaWeibo", "WeChatTimeline", "WeChatSession"));
    // The skin arrays run parallel to shareType, so index 1 belongs to "QZone" and index 4 to
    // "WeChatSession". A new target has to be inserted at the same place in all three.
    EXPECT_EQ(share->shareDefaultSkinArray[1], "qq_kongjia_icon_up(share)");
    EXPECT_EQ(share->shareDownSkinArray[4], "weixing_icon_down(share)");
}

TEST_F(ThridPartyProxyTest, ATapSendsItsPlatformsSignInAndHidesThePopup) {
    auto proxy = registered("zh_CN");
    std::vector<std::string> sent;
    for (const char* name :
         {"LOGIN_BY_QQ", "LOGIN_BY_WEIXIN", "LOGIN_BY_SINA", "login_by_facebook", "login_by_twitter"})
        shell::mvc::View::getInstance()->registerObserver(
            name,
            std::make_shared<shell::mvc::Observer>(
                [&sent](const shell::mvc::INotificationPtr& n) { sent.push_back(n->getName()); }, nullptr));
    int hidden = 0;
    bool network = true;
    // Both lambdas capture by reference. Changing `network` later therefore takes effect without
    // installing the hooks again.
    ThridPartyProxy::installHooks({
        .checklinkNetAndAlert = [&] { return network; },
        .hideLoginPopup = [&] { ++hidden; },
    });

    struct Case {
        const char* label;
        const char* notification;
    };
    // The last case carries the label of an app that is not installed. It matches no platform, so
    // nothing is sent, yet the popup is still hidden.
    for (const Case& c : {Case{"QQ", "LOGIN_BY_QQ"}, Case{"微信", "LOGIN_BY_WEIXIN"},
                          Case{"新浪微博", "LOGIN_BY_SINA"}, Case{"facebook", "login_by_facebook"},
                          Case{"twitter", "login_by_twitter"}, Case{"未安装", nullptr}}) {
        SCOPED_TRACE(c.label);
        sent.clear();
        // The counter keeps running over all cases, so each one compares with its own starting
        // value and expects exactly one more.
        int before = hidden;
        proxy->buttonTriggeredHandler(tapOn(c.label));
        if (c.notification)
            EXPECT_THAT(sent, testing::ElementsAre(c.notification));
        else
            EXPECT_TRUE(sent.empty());
        EXPECT_EQ(hidden, before + 1);
    }
    // Without a network only the check's prompt shows; the popup stays.
    network = false;
    sent.clear();
    int before = hidden;
    proxy->buttonTriggeredHandler(tapOn("QQ"));
    EXPECT_TRUE(sent.empty());
    // An unchanged count shows that the network check comes before both the notification and the
    // hiding of the popup.
    EXPECT_EQ(hidden, before);

    // Every button's handler is the proxy's.
    network = true;
    auto first = proxy->getLoginPlatsData()->getItemAt(0).asNative<ThridPartyLoginButtonVO>();
    // Calls the function stored in the button itself, as a real tap would. The network has to be
    // back on first, or the check would stop it before anything is sent.
    first->triggered->call(tapOn("新浪微博"));
    EXPECT_THAT(sent, testing::ElementsAre("LOGIN_BY_SINA"));
}
