/*
 * Carries sign-in and sharing requests to a native extension and routes its later answers back to
 * three stored functions. Requests all pass through call(), which answers null when no context
 * could be made. Answers arrive as status events, which onStatus() parses as JSON and hands on by
 * their status number. A caller that wants results has to set the listener before it sends a
 * request, because an answer that finds no function is dropped.
 */
#include "account/extension/SocialShareExtension.h"

#include "platform/Trace.h"
#include "platform/events/StatusEvent.h"
#include "platform/external/ExtensionContext.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/JSON.h"
#include "platform/lang/Object.h"

#include <vector>

namespace account::extension {

using platform::lang::Value;

SocialShareExtension::SocialShareExtension() {
    mContext = platform::external::ExtensionContext::createExtensionContext(EXTENSION_ID, "");
    // The lambda holds a bare `this`, so it must be off the context before this object ends. The
    // member keeps the function so that the destructor can pass the same object for removal.
    mStatusListener = platform::lang::Function::fromLambda([this](Value event) { onStatus(event); });
    if (mContext) mContext->addEventListener(platform::events::StatusEvent::STATUS, mStatusListener);
}

SocialShareExtension::~SocialShareExtension() {
    if (mContext) mContext->removeEventListener(platform::events::StatusEvent::STATUS, mStatusListener);
}

platform::lang::ClassInfo& SocialShareExtension::staticClassInfo() {
    static platform::lang::ClassInfo info("account.extension::SocialShareExtension",
                                          &platform::lang::NativeObject::staticClassInfo());
    return info;
}

Value SocialShareExtension::call(const std::string& name, std::initializer_list<Value> args) {
    // The null answer becomes false in hasAuthorized() through toBoolean().
    if (!mContext) return Value::null();
    std::vector<Value> list(args);
    return mContext->call(name, list);
}

void SocialShareExtension::setPlatformActionListener(Callback onComplete, Callback onError,
                                                     Callback onCancel) {
    // All three are replaced together. A null function leaves its outcome undelivered, since
    // onStatus() tests each one before the call.
    mOnCom = std::move(onComplete);
    mOnErr = std::move(onError);
    mOnCan = std::move(onCancel);
}

void SocialShareExtension::open(const Value& appKey, bool statistics) {
    call("open", {appKey, Value(statistics)});
}

namespace {

// What crosses to the native side is a copy taken at the call: a caller may
// reuse the object for the next call.
Value copyAtCall(const Value& v) {
    if (!v.isObject()) return v;
    auto copy = platform::lang::Object::make();
    // The loop goes one level deep: a member that is itself an object is passed on as it is, not
    // copied in turn.
    for (const auto& [name, member] : v.asObject()->members())
        copy->set(name, member);
    return Value(copy);
}

} // namespace

void SocialShareExtension::setPlatformConfig(int platform, const Value& config) {
    call("setPlatformConfig", {Value(platform), copyAtCall(config)});
}

void SocialShareExtension::getAnyInstalled(int platform) {
    call("getAnyInstalled", {Value(platform)});
}

bool SocialShareExtension::hasAuthorized(int platform) {
    return call("hasAuthorized", {Value(platform)}).toBoolean();
}

void SocialShareExtension::getUserInfo(int platform) {
    call("getUserInfo", {Value(platform)});
}

void SocialShareExtension::authorize(int platform) {
    call("authorize", {Value(platform)});
}

void SocialShareExtension::cancelAuthorie(int platform) {
    // The text is the extension's function name and is spelled differently from this method, so
    // the two cannot be renamed as one.
    call("cancelAuthorize", {Value(platform)});
}

void SocialShareExtension::shareContent(int platform, const Value& shareParams) {
    call("shareContent", {Value(platform), copyAtCall(shareParams)});
}

void SocialShareExtension::toast(const std::string& message) {
    call("toast", {Value(message)});
}

void SocialShareExtension::onStatus(const Value& event) {
    auto status = event.asNative<platform::events::StatusEvent>();
    if (!status || status->code() != RESULT_CODE) return;
    Value result;
    try {
        result = platform::lang::JSON::parse(status->level());
    } catch (const platform::lang::Error&) {
        platform::trace("social share: a result that is no JSON");
        return;
    }
    if (!result.isObject()) return;
    // For example, {"platform":24,"action":"share","status":1,"res":r} ends as mOnCom(24, "share",
    // r). A missing or unlisted status reaches no function.
    const Value platformId(result.get("platform").toInt32());
    const Value action(result.get("action").toString());
    switch (result.get("status").toInt32()) {
    case 1:
        if (mOnCom) mOnCom->call(std::vector<Value>{platformId, action, result.get("res")});
        break;
    case 2:
        if (mOnErr) mOnErr->call(std::vector<Value>{platformId, action, result.get("res")});
        break;
    case 3:
        // A cancellation passes two arguments, without the "res" that the other two outcomes get.
        if (mOnCan) mOnCan->call(std::vector<Value>{platformId, action});
        break;
    default:
        break;
    }
}

} // namespace account::extension
