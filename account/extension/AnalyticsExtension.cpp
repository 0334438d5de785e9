/*
 * Carries analytics and social calls to a native extension and forwards the application's invoke
 * events to it. Each call with an action name builds its params and goes through
 * callJavaFunction(), which sends both as one JSON text to the single native function
 * "AnalyticsUtils". Without a native context these calls return null. Outcomes of platform actions
 * go to three stored callbacks, run by onComplete(), onError() and onCancel().
 */
#include "account/extension/AnalyticsExtension.h"

#include "platform/Trace.h"
#include "platform/desktop/NativeApplication.h"
#include "platform/events/InvokeEvent.h"
#include "platform/events/StatusEvent.h"
#include "platform/external/ExtensionContext.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "util/serialization/json/JSON.h"

namespace account::extension {

using platform::lang::Object;
using platform::lang::Value;

AnalyticsExtension::AnalyticsExtension() {
    mContext = platform::external::ExtensionContext::createExtensionContext(EXTENSION_ID, "");
    // The native half sends no status events; whatever comes is ignored.
    mStatusListener = platform::lang::Function::fromLambda([](Value) {});
    // The context may be null, and each use of it is guarded; invoke events are listened for
    // either way.
    if (mContext) mContext->addEventListener(platform::events::StatusEvent::STATUS, mStatusListener);
    // The lambda holds a bare `this`, so the listener must not outlive the object, and the
    // destructor takes it off again. It is kept in a member so that removal can name the same
    // function object.
    mInvokeListener = platform::lang::Function::fromLambda([this](Value event) { onInvoke(event); });
    platform::desktop::NativeApplication::nativeApplication()->addEventListener(
        platform::events::InvokeEvent::INVOKE, mInvokeListener);
}

AnalyticsExtension::~AnalyticsExtension() {
    platform::desktop::NativeApplication::nativeApplication()->removeEventListener(
        platform::events::InvokeEvent::INVOKE, mInvokeListener);
    if (mContext) mContext->removeEventListener(platform::events::StatusEvent::STATUS, mStatusListener);
}

Value AnalyticsExtension::callJavaFunction(const std::string& action, const Value& params) {
    // As an example, addAlias with "x" is sent as an object whose `action` is "addAlias" and whose
    // `params` is {"item": "x"}.
    auto call = Object::make({{"action", Value(action)}, {"params", params}});
    std::string text = util::serialization::json::JSON::encode(Value(call));
    platform::trace("params = " + text);
    // Tested after encoding and tracing, so a call shows in the trace even when there is no native
    // side to receive it.
    if (!mContext) return Value::null();
    Value arg(text);
    Value result = mContext->call("AnalyticsUtils", std::span(&arg, 1));
    // Callers get a text or null and nothing else; a number or boolean from the native side is
    // dropped.
    return result.isString() ? result : Value::null();
}

Value AnalyticsExtension::initAnalytics(int sessionContinueMillis, bool canAutoLocation, bool isDebug) {
    return callJavaFunction("initAnalytics",
                            Value(Object::make({{"sessionContinueMillis", Value(sessionContinueMillis)},
                                                {"canAutoLocation", Value(canAutoLocation)},
                                                {"isDebug", Value(isDebug)}})));
}

Value AnalyticsExtension::resume() {
    return callJavaFunction("resume");
}

Value AnalyticsExtension::pause() {
    return callJavaFunction("pause");
}

Value AnalyticsExtension::onEvent(const Value& event_id, int acc) {
    auto params = Object::make({{"event_id", event_id}});
    // A count of 0 or less is left out, so the params then hold no `acc` at all.
    if (acc > 0) params->set("acc", Value(acc));
    return callJavaFunction("onEvent", Value(params));
}

Value AnalyticsExtension::onGroupEvent(const Value& event_id, const Value& label, int acc) {
    auto params = Object::make({{"event_id", event_id}, {"label", label}});
    // The threshold differs from that of onEvent(): a count of 1 is left out here but sent there,
    // and 2 is the smallest that appears.
    if (acc > 1) params->set("acc", Value(acc));
    return callJavaFunction("onGroupEvent", Value(params));
}

Value AnalyticsExtension::setPlayerInfo(const std::string& id, int age, int gender,
                                        const std::string& source) {
    return callJavaFunction(
        "setPlayerInfo",
        Value(Object::make(
            {{"id", Value(id)}, {"age", Value(age)}, {"gender", Value(gender)}, {"source", Value(source)}})));
}

Value AnalyticsExtension::setPlayerLevel(const std::string& level) {
    return callJavaFunction("setPlayerLevel", Value(Object::make({{"level", Value(level)}})));
}

Value AnalyticsExtension::addAlias(const Value& alias) {
    return callJavaFunction("addAlias", Value(Object::make({{"item", alias}})));
}

Value AnalyticsExtension::removeAlias(const Value& alias) {
    return callJavaFunction("removeAlias", Value(Object::make({{"item", alias}})));
}

// The action sent is "iosUpdate", not the method's name, so that is the text to look for when
// following the call. Its params are an empty object.
Value AnalyticsExtension::update() {
    return callJavaFunction("iosUpdate", Value(Object::make()));
}

Value AnalyticsExtension::joinQQGroup(const std::string& url_) {
    return callJavaFunction("joinQQGroup", Value(Object::make({{"url", Value(url_)}})));
}

Value AnalyticsExtension::onSocialShareEvent(int platform, const std::string& user_id,
                                             const std::string& user_name, const std::string& weibo_id,
                                             int gender) {
    return callJavaFunction("onSocialShareEvent", Value(Object::make({{"platform", Value(platform)},
                                                                      {"user_id", Value(user_id)},
                                                                      {"user_name", Value(user_name)},
                                                                      {"weibo_id", Value(weibo_id)},
                                                                      {"gender", Value(gender)}})));
}

// Replaces all three callbacks together. One passed as null turns off the report of that outcome,
// since each is tested before it is called.
void AnalyticsExtension::setPlatformActionListener(Callback onComplete, Callback onError, Callback onCancel) {
    mOnCom = std::move(onComplete);
    mOnErr = std::move(onError);
    mOnCan = std::move(onCancel);
}

void AnalyticsExtension::onComplete(int platform, const std::string& action, const Value& result) {
    if (mOnCom) mOnCom->call(std::vector<Value>{Value(platform), Value(action), result});
}

void AnalyticsExtension::onError(int platform, const std::string& action, const Value& error) {
    if (mOnErr) mOnErr->call(std::vector<Value>{Value(platform), Value(action), error});
}

// The cancel callback gets two arguments, platform and action, where the other two get a third for
// the result or the error.
void AnalyticsExtension::onCancel(int platform, const std::string& action) {
    if (mOnCan) mOnCan->call(std::vector<Value>{Value(platform), Value(action)});
}

void AnalyticsExtension::onInvoke(const Value& event) {
    auto invoke = event.asNative<platform::events::InvokeEvent>();
    // An event of another type or an invoke without arguments is ignored, so index 0 is in range
    // from here on.
    if (!invoke || invoke->arguments()->length() == 0) return;
    auto args = invoke->arguments();
    // The arguments are read by position. An invoke with the single argument "a" sends url "a" and
    // null for source_app and annotation, where an unchecked read would go past the end of the
    // array.
    auto textOrNull = [&](uint32_t i) {
        return i < args->length() ? Value(args->get(i).toString()) : Value::null();
    };
    callJavaFunction("handleOpenURL", Value(Object::make({{"url", textOrNull(0)},
                                                          {"source_app", textOrNull(1)},
                                                          {"annotation", textOrNull(2)}})));
}

} // namespace account::extension
