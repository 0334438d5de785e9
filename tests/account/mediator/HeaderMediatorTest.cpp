// The header mediator's effects per notification, in order: sign-in per
// platform, registration, both failures, sign-out (with popups open, after a
// social sign-in), network errors, the demand to sign in and the gender
// picture. The mediators of later layers are stand-ins reached by name.
#include "../AccountTestKit.h"

#include "model/utils/UrlPathStr.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Object.h"
#include "shell/base/BaseButton.h"
#include "shell/mvc/Notifier.h"

#include <gmock/gmock.h>

using account::view::LoginPopup;
using accounttest::Value;
using model::data::UserData;
using platform::lang::Object;
using popups::command::AlertViewCommand;
using popups::view::PopupViewAbstract;
using popups::view::alert::AlertIconAssets;
using shell::AppStr;
using testing::Contains;

namespace {

// A mediator of a later layer as the header mediator sees it: by name, with
// its members in its class table.
class LaterMediator : public shell::mvc::Mediator {
  public:
    LaterMediator(std::string name, std::vector<std::string>& calls) : Mediator(name), mCalls(calls) {}
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    Value equipmentShellDataArray = Value("a bench");
    std::vector<std::string>& mCalls;

    static platform::lang::ClassInfo& staticClassInfo() {
        // Built once, on first use, so the base class's table is asked for then and not during
        // static initialisation.
        static platform::lang::ClassInfo info("test::LaterMediator", &Mediator::staticClassInfo());
        return info;
    }
    static void registerClass() {
        auto& info = staticClassInfo();
        // Both methods share one body that notes "<mediator>.<method>", such as
        // "ShareMediator.hideLoading". The captured pointer is to a string literal, so it stays
        // valid after the loop.
        for (const char* method : {"showLoginRegister", "hideLoading"})
            info.addMethod(method, [method](platform::lang::NativeObject& o, std::span<const Value>) {
                auto& self = static_cast<LaterMediator&>(o);
                self.mCalls.push_back(self.getMediatorName() + "." + method);
                return Value();
            });
        // The getter and setter make the field reachable by name; the sign-out test relies on the
        // setter to see the bench emptied.
        info.addProperty(
            "equipmentShellDataArray",
            [](const platform::lang::NativeObject& o) {
                return static_cast<const LaterMediator&>(o).equipmentShellDataArray;
            },
            [](platform::lang::NativeObject& o, const Value& v) {
                static_cast<LaterMediator&>(o).equipmentShellDataArray = v;
            });
    }
};

class HeaderMediatorTest : public accounttest::AccountFixture {
  protected:
    HeaderMediatorTest() {
        platform::lang::ClassRegistry::instance().enter<LaterMediator>();
        auto facade = shell::mvc::Facade::getInstance();
        // The order matters: the sign-out test takes `later[2]` as the BodyMediator.
        for (const char* name : {"PopupViewMediator", "ShareMediator", "BodyMediator"}) {
            later.push_back(std::make_shared<LaterMediator>(name, calls));
            facade->registerMediator(later.back());
        }
    }
    void send(const std::string& name, Value body = Value::null()) {
        std::make_shared<shell::mvc::Notifier>()->sendNotification(name, std::move(body));
    }
    // The gender is text on purpose, so that a sign-in has to convert "2" to the integer 2. The
    // errcode is 0 here, while the failure bodies below carry 2.
    static Value user(int platform) {
        return Value(Object::make({{"userid", Value(7)},
                                   {"nickname", Value("Ann")},
                                   {"username", Value("student01")},
                                   {"platform", Value(platform)},
                                   {"gender", Value("2")},
                                   {"errcode", Value(0)}}));
    }
    // Puts up a loading prompt, so that finding "none" afterwards proves the notification ended
    // it.
    void waiting() { AlertViewCommand::popUpPrompts(text("loading"), -1, AlertIconAssets::loading()); }

    std::vector<std::string> calls;
    std::vector<std::shared_ptr<LaterMediator>> later;
};

TEST_F(HeaderMediatorTest, ASignInEndsThePromptStoresTheUserAndReportsItsPlatform) {
    // Platform numbers with the label each should report: 22, 23 and 37 share one label, and so do
    // 0 and -1. Platform 5 has none, so its sign-in must send no usage event.
    const std::vector<std::pair<int, std::string>> cases{
        {0, "普通"},     {-1, "普通"}, {1, "微博"},  {6, "QQ"},    {24, "QQ"}, {10, "Facebook"},
        {11, "Twitter"}, {22, "微信"}, {23, "微信"}, {37, "微信"}, {5, ""}};
    for (const auto& [platform, label] : cases) {
        SCOPED_TRACE(platform);
        // One fixture serves all the cases, so the records are emptied first; otherwise the exact
        // lists below would include earlier rounds.
        recorder->heard.clear();
        calls.clear();
        traces.clear();
        waiting();
        send(AppStr::LOGIN_SUCCESSFULLY, user(platform));
        EXPECT_EQ(standing(), "none");
        EXPECT_TRUE(UserData::isLogin);
        EXPECT_EQ(UserData::getInstance()->gender(), 2) << "converted to the member's type";
        EXPECT_EQ(userDataProxy->currentUserId, 7);
        EXPECT_EQ(mediator->userData(), UserData::getInstance());
        EXPECT_EQ(header->headButton->label(), "Ann");
        EXPECT_EQ(calls, std::vector<std::string>{"ShareMediator.hideLoading"});
        // The header sends these while it is still handling the sign-in, so they are heard before
        // it. Platform 23 gives ADD_ALIAS, SEND_ANALYTICS, LOGIN_SUCCESSFULLY; platform 5 gives
        // the same without the middle one.
        std::vector<std::string> expected{AppStr::ADD_ALIAS};
        if (!label.empty()) expected.push_back(AppStr::SEND_ANALYTICS);
        expected.push_back(AppStr::LOGIN_SUCCESSFULLY); // the recorder hears it after the header
        EXPECT_EQ(recorder->names(), expected);
        if (!label.empty()) {
            EXPECT_EQ(recorder->last(AppStr::SEND_ANALYTICS).get("label").toString(), label);
        }
        EXPECT_THAT(traces, Contains("登录成功"));
    }
}

TEST_F(HeaderMediatorTest, ARegistrationClosesTheOpenLoginPopupEndsThePromptAndSetsNoAlias) {
    auto popup = PopupViewAbstract::create<LoginPopup>();
    popup->addToDisplayList();
    waiting();
    send(AppStr::REGISTER_SUCCESSFULLY, user(0));
    EXPECT_EQ(popup->parent(), nullptr);
    EXPECT_EQ(standing(), "none");
    EXPECT_TRUE(UserData::isLogin);
    EXPECT_EQ(userDataProxy->currentUserId, 7);
    EXPECT_EQ(recorder->names(),
              (std::vector<std::string>{AppStr::SEND_ANALYTICS, AppStr::REGISTER_SUCCESSFULLY}));
    // A registration has a label of its own: the same user(0) is reported as "普通" on a sign-in.
    EXPECT_EQ(recorder->last(AppStr::SEND_ANALYTICS).get("label").toString(), "邮箱注册");
    // Closed already: a second registration closes nothing and fails nothing.
    send(AppStr::REGISTER_SUCCESSFULLY, user(0));
    EXPECT_EQ(popup->parent(), nullptr);
}

TEST_F(HeaderMediatorTest, AFailureSignsTheHeaderOutButTheFileKeepsTheEarlierUser) {
    // Gives the proxy user 7, the value that has to survive both failures.
    send(AppStr::LOGIN_SUCCESSFULLY, user(0));
    for (const auto& [name, trace] :
         {std::pair{AppStr::LOGIN_FAILURE, "登录失败"}, std::pair{AppStr::REGISTER_FAILURE, "注册失败"}}) {
        // Raised again for each failure, because the first one leaves it false and the second
        // would then have nothing to clear.
        UserData::isLogin = true;
        send(name, Value(Object::make({{"errcode", Value(2)}})));
        // The errcode picks the text: 2 leads to the entry "code_2".
        EXPECT_EQ(standing(), "prompt:" + text("code_2") + "+face");
        EXPECT_FALSE(UserData::isLogin);
        EXPECT_EQ(header->headButton->label(), "未登录");
        EXPECT_EQ(userDataProxy->currentUserId, 7);
        EXPECT_THAT(traces, Contains(trace));
    }
}

TEST_F(HeaderMediatorTest, ASignOutClosesEveryPopupForgetsTheUserAndEmptiesTheBench) {
    send(AppStr::LOGIN_SUCCESSFULLY, user(0));
    // Makes the sign-out also send LOGIN_OUT_BY_OTHER. The second LOGIN_OUT below does not set it
    // again and must not send that name, so the first has to reset the flag.
    AppStr::IS_LOGIN_BY_OTHER = true;
    auto login = PopupViewAbstract::create<LoginPopup>();
    // A plain popup beside the login one shows that closing is not limited to the login popup.
    auto other = PopupViewAbstract::create<PopupViewAbstract>();
    login->addToDisplayList();
    other->addToDisplayList();
    AlertViewCommand::show(nullptr, "Question", "Body");
    recorder->heard.clear();

    send(AppStr::LOGIN_OUT);
    EXPECT_EQ(login->parent(), nullptr);
    EXPECT_EQ(other->parent(), nullptr);
    EXPECT_TRUE(under->touchable());
    EXPECT_EQ(standing(), "none");
    EXPECT_FALSE(UserData::isLogin);
    // Having no user is written in two ways: -1 in the proxy and 0 in the empty record checked
    // next.
    EXPECT_EQ(userDataProxy->currentUserId, -1);
    EXPECT_EQ(UserData::getInstance()->userid(), 0) << "a fresh, empty record";
    EXPECT_EQ(header->headButton->label(), "未登录");
    EXPECT_TRUE(later[2]->equipmentShellDataArray.isNull());
    EXPECT_EQ(recorder->names(), (std::vector<std::string>{AppStr::REMOVE_ALIAS, AppStr::LOGIN_OUT_BY_OTHER,
                                                           AppStr::LOGIN_OUT}));
    // The id has to be read before the record is replaced, because afterwards userid() is 0 and
    // the alias of user 7 could not be named.
    EXPECT_EQ(recorder->last(AppStr::REMOVE_ALIAS).get("id").toInt32(), 7) << "the user who leaves";

    recorder->heard.clear();
    send(AppStr::LOGIN_OUT);
    EXPECT_THAT(recorder->names(), testing::Not(Contains(AppStr::LOGIN_OUT_BY_OTHER)));
}

TEST_F(HeaderMediatorTest, ANetworkErrorPromptsAndOnlyTheAutomaticSignInSignsTheHeaderOut) {
    send(AppStr::LOGIN_SUCCESSFULLY, user(0));
    // The header compares the failed address with this one. Both errors prompt with the message
    // from their body, but only a match resets the head button.
    const std::string autoLogin = model::utils::UrlPathStr::getInstance().AUTO_LOGIN_URL;
    send(AppStr::IOErrorEvent,
         Value(Object::make({{"url", Value("elsewhere")}, {"msg", Value(text("net_error"))}})));
    EXPECT_EQ(standing(), "prompt:" + text("net_error") + "+face");
    EXPECT_EQ(header->headButton->label(), "Ann");
    send(AppStr::IOErrorEvent,
         Value(Object::make({{"url", Value(autoLogin)}, {"msg", Value(text("net_error"))}})));
    EXPECT_EQ(header->headButton->label(), "未登录");
    EXPECT_TRUE(UserData::isLogin) << "the flag stays";
}

TEST_F(HeaderMediatorTest, ADemandToSignInOpensTheLoginThroughThePopupMediatorAndPrompts) {
    send(AppStr::NOT_LOGIN_NOTIFICATION);
    EXPECT_EQ(calls, std::vector<std::string>{"PopupViewMediator.showLoginRegister"});
    EXPECT_EQ(standing(), "prompt:" + text("login_first") + "+face");
    EXPECT_THAT(traces, Contains("没有登录 "));
}

TEST_F(HeaderMediatorTest, TheGenderPictureFollowsTheBodyAsAnInteger) {
    // The body may be text or a number: "1" picks the man's picture and 2 the lady's.
    send("CHANGE_HEADER", Value("1"));
    EXPECT_EQ(header->headButton->defaultIcon(), header->headerMan());
    send("CHANGE_HEADER", Value(2));
    EXPECT_EQ(header->headButton->defaultIcon(), header->headerLady());
}

} // namespace
