/*
 * Turns notifications into calls of the analytics bridge and tells it when the application becomes
 * active or inactive. The bridge object is made only on Android and iOS, and each path that uses
 * it first tests it for null. onRegister() starts the package and adds two application listeners,
 * onRemove() takes them off, and mIsStart keeps the resume and pause calls alternating. On Android
 * the group request goes through a function of the share proxy's object instead of the bridge.
 */
#include "account/mediator/AnalyticsMediator.h"

#include "account/extension/AnalyticsExtension.h"
#include "model/proxy/ThridPartyProxy.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/events/Event.h"
#include "platform/lang/Object.h"
#include "shell/AppStr.h"
#include "shell/OS.h"
#include "shell/mvc/Facade.h"
#include "shell/mvc/INotification.h"

#include <cctype>

namespace account::mediator {

using platform::lang::Value;

namespace {

bool isMobile() {
    auto os = shell::OS::osType();
    return os == shell::OS::ANDROID || os == shell::OS::IOS;
}

// A body member as text; missing (or null) stays null.
Value memberText(const Value& body, std::string_view name) {
    // A body that is neither a plain nor a native object is treated like one whose member is
    // missing.
    if (!body.isObject() && !body.isNative()) return Value::null();
    Value v = body.get(name);
    if (v.isUndefined() || v.isNull()) return Value::null();
    return Value(v.toString());
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. For "/" (0x2F), c
// >> 4 is 2 and c & 15 is 15, which gives "%2F".
std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned because std::isalnum is undefined for negative values other
    // than EOF, and a negative byte shifted right would index before kHex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

AnalyticsMediator::AnalyticsMediator() : Mediator(std::string(NAME)) {
    if (isMobile()) mUm = std::make_shared<extension::AnalyticsExtension>();
}

AnalyticsMediator::~AnalyticsMediator() {
    // The listeners capture `this`, so they must come off even if nobody called onRemove(). A
    // second run finds both pointers null and removes nothing.
    onRemove();
}

std::vector<std::string> AnalyticsMediator::listNotificationInterests() {
    return {shell::AppStr::SEND_ANALYTICS, shell::AppStr::REPORT_ERROR, shell::AppStr::JOIN_QQ_GROUP,
            shell::AppStr::ADD_ALIAS, shell::AppStr::REMOVE_ALIAS};
}

void AnalyticsMediator::handleNotification(const shell::mvc::INotificationPtr& notification) {
    if (!mUm) return;
    const std::string name = notification->getName();
    const Value body = notification->getBody();
    const auto os = shell::OS::osType();
    if (name == shell::AppStr::SEND_ANALYTICS) {
        mUm->onGroupEvent(memberText(body, "command"), memberText(body, "label"), 1);
    } else if (name == shell::AppStr::REPORT_ERROR) {
        // The bridge offers no "reportError" operation: nothing on any system.
    } else if (name == shell::AppStr::JOIN_QQ_GROUP) {
        if (os == shell::OS::IOS)
            mUm->joinQQGroup("");
        else if (os == shell::OS::ANDROID)
            joinGroupOnAndroid();
    } else if (name == shell::AppStr::ADD_ALIAS) {
        mUm->addAlias(memberText(body, "id"));
    } else if (name == shell::AppStr::REMOVE_ALIAS) {
        mUm->removeAlias(memberText(body, "id"));
    }
}

std::string AnalyticsMediator::androidGroupLink() {
    const std::string page = qqGroupWebHost + "/cgi-bin/qm/qr?from=app&p=android&k=" + qqGroupAndroidKey;
    // The page address is itself a parameter value. Left unencoded, its "&p=" and "&k=" would be
    // read as parameters of the outer link.
    return "mqqopensdkapi://bizAgent/qm/qr?url=" + percentEncode(page);
}

void AnalyticsMediator::joinGroupOnAndroid() {
    auto proxy = std::dynamic_pointer_cast<model::proxy::ThridPartyProxy>(
        shell::mvc::Facade::getInstance()->retrieveProxy(model::proxy::ThridPartyProxy::NAME));
    if (!proxy) return;
    Value share = proxy->socialShare;
    // A missing share object leaves `join` an empty Value, so the one function test below covers
    // both a missing object and a missing function.
    Value join = share.isNull() || share.isUndefined() ? Value() : share.get("joinQQGroup");
    if (!join.isFunction()) return;
    Value result = join.asFunction()->call(Value(androidGroupLink()));
    Value toast = share.get("toast");
    if (!toast.isFunction()) return;
    // Only the exact answer "ok" becomes the success text; any other result is shown to the user
    // as its own text.
    toast.asFunction()->call(Value(result.toString() == "ok" ? std::string("加群成功") : result.toString()));
}

void AnalyticsMediator::onRegister() {
    if (isMobile()) initAnalyticsData();
}

void AnalyticsMediator::onRemove() {
    auto app = platform::desktop::NativeApplication::nativeApplication();
    if (mActivate) app->removeEventListener(platform::events::Event::ACTIVATE, mActivate);
    if (mDeactivate) app->removeEventListener(platform::events::Event::DEACTIVATE, mDeactivate);
    mActivate = mDeactivate = nullptr;
}

void AnalyticsMediator::initAnalyticsData() {
    if (!mUm) return;
    mUm->initAnalytics(60000, true, false);
    mUm->update();
    auto app = platform::desktop::NativeApplication::nativeApplication();
    mActivate = platform::lang::Function::fromLambda([this](Value e) { activatehandle(e); });
    mDeactivate = platform::lang::Function::fromLambda([this](Value e) { deactivatehandle(e); });
    app->addEventListener(platform::events::Event::ACTIVATE, mActivate);
    app->addEventListener(platform::events::Event::DEACTIVATE, mDeactivate);
    // The application may already be active at registration, with no event to come, so the first
    // resume is made by hand. An ACTIVATE event that still follows is stopped by mIsStart.
    activatehandle();
}

void AnalyticsMediator::activatehandle(const Value&) {
    if (mIsStart || !mUm) return;
    mIsStart = true;
    mUm->callJavaFunction("resume");
}

void AnalyticsMediator::deactivatehandle(const Value&) {
    // A deactivation without an earlier resume is dropped, and so is a second one in a row.
    if (!mIsStart || !mUm) return;
    mIsStart = false;
    mUm->callJavaFunction("pause");
}

} // namespace account::mediator
