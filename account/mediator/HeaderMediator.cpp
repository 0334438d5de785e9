/*
 * Takes the outcomes of sign-in, registration and sign-out and brings the signed-in flag, the user
 * record, the header and the prompts in line with them. handleNotification() picks one handler by
 * the notification's name. The success handlers set UserData::isLogin, copy the body into the
 * record that UserData::getInstance() returns, and then redraw the header from it; failure and
 * sign-out clear the flag and redraw the header with no record. Other mediators are reached by
 * name through the facade, and one that is not registered is passed over.
 */
#include "account/mediator/HeaderMediator.h"

#include "account/view/LoginPopup.h"
#include "account/view/PersonalCenterPopup.h"
#include "model/data/UserData.h"
#include "model/proxy/UserDataProxy.h"
#include "model/utils/UrlPathStr.h"
#include "platform/Trace.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "popups/command/AlertViewCommand.h"
#include "popups/view/HeaderView.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/PopupViewAbstract.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/alert/AlertIconAssets.h"
#include "scene/display/Image.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/mvc/IFacade.h"
#include "shell/mvc/IMediator.h"
#include "shell/mvc/INotification.h"

namespace account::mediator {

using model::data::UserData;
using platform::lang::Object;
using platform::lang::Value;
using popups::command::AlertViewCommand;
using shell::AppStr;

namespace {

void failurePrompt(const std::string& text) {
    AlertViewCommand::popUpPrompts(text, 1000, popups::view::alert::AlertIconAssets::failureFace());
}

// The sign-in's usage label by the platform the user came through; empty
// where the platform has none.
std::string platformLabel(int32_t platform) {
    // Zero and negative numbers take the ordinary label. Only a positive number missing from the
    // list below, such as 5, comes back empty, and loginSuccessfully() then sends no usage event.
    if (platform < 1) return "普通";
    switch (platform) {
    case 1:
        return "微博";
    case 6:
    case 24:
        return "QQ";
    case 10:
        return "Facebook";
    case 11:
        return "Twitter";
    case 22:
    case 23:
    case 37:
        return "微信";
    default:
        return "";
    }
}

} // namespace

platform::lang::ClassInfo& HeaderMediator::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.mediator::HeaderMediator",
                                          &Mediator::staticClassInfo());
    return info;
}

HeaderMediator::HeaderMediator(Value viewComponent) : Mediator(NAME, std::move(viewComponent)) {
    // The proxy is looked up once, here, so it has to be registered with the facade before this
    // mediator is made. Otherwise the pointer stays null, and the user data is neither stored nor
    // cleared through it.
    userDataProxy = std::dynamic_pointer_cast<model::proxy::UserDataProxy>(
        facade->retrieveProxy(model::proxy::UserDataProxy::NAME));
}

std::shared_ptr<popups::view::HeaderView> HeaderMediator::view() const {
    // The result is null without a header of this type, so callers test it before use.
    return viewComponent.asNative<popups::view::HeaderView>();
}

std::vector<std::string> HeaderMediator::listNotificationInterests() {
    return {AppStr::NOT_LOGIN_NOTIFICATION,
            view::PersonalCenterPopup::CHANGE_HEADER,
            AppStr::GET_USER_DATA_SUCCESSFULLY,
            AppStr::LOGIN_OUT,
            AppStr::LOGIN_FAILURE,
            AppStr::REGISTER_FAILURE,
            AppStr::LOGIN_SUCCESSFULLY,
            AppStr::REGISTER_SUCCESSFULLY,
            AppStr::IOErrorEvent};
}

void HeaderMediator::handleNotification(const shell::mvc::INotificationPtr& notification) {
    const std::string& name = notification->getName();
    const Value& body = notification->getBody();
    if (name == AppStr::LOGIN_SUCCESSFULLY) {
        loginSuccessfully(body);
    } else if (name == AppStr::REGISTER_SUCCESSFULLY) {
        registerSuccessfully(body);
    } else if (name == AppStr::GET_USER_DATA_SUCCESSFULLY) {
        // A refresh updates the record and the header but, unlike a sign-in, does not set
        // UserData::isLogin, replace mUserData or send an alias.
        setUserData(body);
        changePersonalViewState(UserData::getInstance(), true);
        platform::trace("更新个人数据成功");
    } else if (name == AppStr::LOGIN_FAILURE) {
        failure(body, "登录失败");
    } else if (name == AppStr::REGISTER_FAILURE) {
        failure(body, "注册失败");
    } else if (name == AppStr::LOGIN_OUT) {
        loginOut();
    } else if (name == AppStr::IOErrorEvent) {
        ioError(body);
    } else if (name == AppStr::NOT_LOGIN_NOTIFICATION) {
        notLogin();
    } else if (name == view::PersonalCenterPopup::CHANGE_HEADER) {
        if (auto header = view()) header->changeHeader(body.toInt32());
    }
}

void HeaderMediator::changePersonalViewState(const model::data::UserDataPtr& userData, bool isLogin) {
    if (auto header = view()) header->changeState(userData, isLogin);
}

void HeaderMediator::setUserData(const Value& data) {
    // A body that is no object ends the method before the proxy is reached, so nothing is stored
    // either.
    if (!data.isObject()) return;
    auto record = UserData::getInstance();
    const auto& info = UserData::staticClassInfo();
    // This is a merge by name: keys without a writable property are skipped, and properties the
    // body does not mention keep their earlier values.
    for (const auto& [key, value] : data.asObject()->members()) {
        const auto* property = info.findProperty(key);
        if (!property || !property->set) continue;
        // The try stands inside the loop so that one refused value does not stop the members after
        // it.
        try {
            property->set(*record, value);
        } catch (const platform::lang::Error&) {
            // A value of a kind the member cannot take (a text for the picture)
            // leaves the member as it was.
            platform::trace("setUserData: " + key + " not copied");
        }
    }
    if (!userDataProxy) return;
    try {
        userDataProxy->setUserData(record);
    } catch (const platform::lang::Error& error) {
        // The old file stays whole; the user is signed in for this session.
        platform::trace(std::string("setUserData: the user file was not written: ") + error.what());
    }
}

void HeaderMediator::loginSuccessfully(const Value& body) {
    UserData::isLogin = true;
    AlertViewCommand::hide();
    // The copy must come before the label further down, because platformLabel() works on the
    // platform number that the record holds by then.
    setUserData(body);
    // Without a body there is no id to register, but the rest of the sign-in still runs on the
    // record as it stands.
    if (!body.isNullish())
        sendNotification(AppStr::ADD_ALIAS, Value(Object::make({{"id", body.get("userid")}})));
    mUserData = UserData::getInstance();
    changePersonalViewState(mUserData, true);
    callMediator("ShareMediator", "hideLoading");
    // With 24 as the record's platform, the event is "login_elec" with the label "QQ".
    const std::string label = platformLabel(mUserData->platform());
    if (!label.empty()) sendAnalytics("login_elec", label);
    platform::trace("登录成功");
}

void HeaderMediator::registerSuccessfully(const Value& body) {
    UserData::isLogin = true;
    // The "registering" prompt ends with the registration.
    AlertViewCommand::hide();
    // LOGIN_POPUP is a weak pointer, so lock() gives null once the popup is gone. The parent test
    // skips a popup that is not on display.
    if (auto popup = view::LoginPopup::LOGIN_POPUP.lock(); popup && popup->parent())
        popup->removeFromDisplayList();
    setUserData(body);
    mUserData = UserData::getInstance();
    changePersonalViewState(mUserData, true);
    platform::trace("注册成功");
    // Registration reports one fixed label, whatever platform the record holds.
    sendAnalytics("regist_elec", "邮箱注册");
}

void HeaderMediator::failure(const Value& body, const char* trace) {
    UserData::isLogin = false;
    const Value errcode = body.get("errcode");
    // A missing code is looked up as the text "null", so getErrorCode() is given a key in either
    // case.
    failurePrompt(
        shell::Locale::getInstance().getErrorCode(errcode.isNullish() ? "null" : errcode.toString()));
    changePersonalViewState(nullptr, false);
    platform::trace(trace);
}

void HeaderMediator::loginOut() {
    // The alias request goes out before loginOutCurrentUser() below, because its id is read from
    // the proxy while that user is still the current one.
    if (userDataProxy && !userDataProxy->getData().isNullish())
        sendNotification(AppStr::REMOVE_ALIAS,
                         Value(Object::make({{"id", Value(userDataProxy->currentUserId)}})));
    UserData::isLogin = false;
    AlertViewCommand::hide();
    if (userDataProxy) userDataProxy->loginOutCurrentUser();
    changePersonalViewState(nullptr, false);
    if (auto top = popups::view::ModalLayers::top())
        for (const auto& popup : top->getPopupViewAbstractArray())
            popup->removeFromDisplayList();
    // The flag counts for one sign-out. If it were not cleared after sending, the next ordinary
    // sign-out would also announce LOGIN_OUT_BY_OTHER.
    if (AppStr::IS_LOGIN_BY_OTHER) {
        sendNotification(AppStr::LOGIN_OUT_BY_OTHER);
        AppStr::IS_LOGIN_BY_OTHER = false;
    }
    // The bench data is cleared through the class table, so this code needs no bench header. A
    // missing mediator, or one without a writable property of that name, is skipped.
    if (auto bench =
            std::dynamic_pointer_cast<platform::lang::NativeObject>(facade->retrieveMediator("BodyMediator")))
        if (const auto* property = bench->classInfo().findProperty("equipmentShellDataArray");
            property && property->set)
            property->set(*bench, Value::null());
    platform::trace("退出登录");
}

void HeaderMediator::ioError(const Value& body) {
    // Only a failed automatic sign-in puts the header back to signed out; an error from another
    // address shows its prompt and leaves the header alone.
    if (body.get("url").toString() == model::utils::UrlPathStr::getInstance().AUTO_LOGIN_URL)
        changePersonalViewState(nullptr, false);
    const std::string msg = body.get("msg").toString();
    failurePrompt(msg);
    platform::trace("通知发生错误" + msg);
}

void HeaderMediator::notLogin() {
    platform::trace("没有登录 ");
    // The result is ignored on purpose of order: even when no popup mediator answers, the prompt
    // below still appears.
    callMediator("PopupViewMediator", "showLoginRegister");
    failurePrompt(shell::Locale::getInstance().getProperty("login_first"));
}

void HeaderMediator::sendAnalytics(const std::string& command, const std::string& label) {
    // AnalyticsMediator reads these two member names; under another name the text would reach the
    // bridge as null.
    sendNotification(AppStr::SEND_ANALYTICS,
                     Value(Object::make({{"command", Value(command)}, {"label", Value(label)}})));
}

bool HeaderMediator::callMediator(const std::string& mediatorName, const std::string& method) {
    auto target =
        std::dynamic_pointer_cast<platform::lang::NativeObject>(facade->retrieveMediator(mediatorName));
    if (!target) return false;
    // The method is found by its text at run time. "showLoginRegister", for instance, is in the
    // table only after PopupViewMediator::registerClass() has added it, and a misspelled name
    // shows up as false, not as a compile error.
    const auto* call = target->classInfo().findMethod(method);
    if (!call) return false;
    (*call)(*target, {});
    return true;
}

} // namespace account::mediator
