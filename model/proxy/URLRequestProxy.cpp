/*
 * Sends account requests as form POSTs and hands the parsed JSON reply to the caller's callback.
 * Each request method gathers its own fields, sets the address under "url", lets publicParameters
 * add the user, time and check code, and ends in getRequestData. That method checks the address,
 * starts the transfer and routes the outcome: an object reply goes to the complete callback,
 * anything else to fail. A refused address takes the same failure path, so callers handle one kind
 * of ending.
 */
#include "model/proxy/URLRequestProxy.h"

#include "model/data/UserData.h"
#include "model/utils/UrlPathStr.h"
#include "model/utils/VersionData.h"
#include "platform/Trace.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Date.h"
#include "platform/lang/Error.h"
#include "platform/lang/JSON.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLRequestMethod.h"
#include "platform/net/URLVariables.h"
#include "platform/net/isLoopbackHost.h"
#include "platform/system/Settings.h"
#include "platform/utils/Timing.h"
#include "shell/AppStr.h"
#include "shell/Locale.h"
#include "shell/SingletonReset.h"
#include "shell/utils/DisplayUtil.h"
#include "util/comp/TURLLoader.h"
#include "util/crypto/MD5.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace model::proxy {

using platform::lang::Object;
using platform::lang::ObjectPtr;
using platform::lang::Value;

namespace {

// Appended to both refusal messages, so that whoever reads one also learns where the server is
// set.
constexpr const char* kSetting =
    "(setting server: --server URL, PHYSICSLAB_SERVER=URL, or a line \"server = URL\" in the settings file)";

// The lambda takes unsigned char because std::tolower is undefined for negative char values, which
// bytes above 127 can be.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Wraps a failure found here in the event type used for I/O errors, so the error callback gets an
// event in these cases too.
platform::events::EventPtr ioError(std::string text) {
    return std::make_shared<platform::events::IOErrorEvent>(platform::events::IOErrorEvent::IO_ERROR, false,
                                                            false, std::move(text));
}

// Milliseconds, which publicParameters divides by 1000; used only when no `clock` is set.
double deviceClock() {
    return platform::lang::Date::now()->time();
}

} // namespace

URLRequestProxy::URLRequestProxy(Value data) : shell::mvc::Proxy(std::string(NAME), std::move(data)) {}

platform::lang::ClassInfo& URLRequestProxy::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.model::URLRequestProxy",
                                          &shell::mvc::Proxy::staticClassInfo());
    return info;
}

std::optional<std::string> URLRequestProxy::refusal(const std::string& url) {
    auto schemeEnd = url.find("://");
    // An address with no "://" or one that begins with the path "/userapp/" has no server in
    // front, which calls for a different message than a wrong scheme.
    if (url.empty() || schemeEnd == std::string::npos || url.starts_with("/userapp/"))
        return std::string("no account server is set, so account requests fail ") + kSetting;
    std::string scheme = lower(std::string_view(url).substr(0, schemeEnd));
    if (scheme == "https") return std::nullopt;
    if (scheme == "http") {
        std::string authority = url.substr(schemeEnd + 3);
        authority = authority.substr(0, authority.find_first_of("/?#"));
        if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
        std::string host = authority;
        // An IPv6 host has colons of its own, so it is cut after the bracket and not at the first
        // colon: "[::1]:8080" gives "[::1]". Without a closing bracket, npos + 1 wraps to 0 and
        // the host becomes empty.
        if (host.starts_with("[")) {
            host = host.substr(0, host.find(']') + 1);
        } else if (auto colon = host.find(':'); colon != std::string::npos) {
            host = host.substr(0, colon);
        }
        if (platform::net::isLoopbackHost(host)) return std::nullopt;
    }
    return std::string("the account server's address must use https (plain http only to this machine) ") +
           kSetting;
}

// Prints the first reason only; later refusals stay quiet here but still reach their callers
// through fail.
void URLRequestProxy::explainRefusal(const std::string& reason) {
    static bool explained = false;
    if (explained) return;
    explained = true;
    // Clears the flag on a singleton reset, so the next refusal is printed again.
    shell::SingletonReset::enroll([] { explained = false; });
    std::fprintf(stderr, "physicslab: %s\n", reason.c_str());
}

// Null stands both for text that does not parse and for valid JSON that is not an object, such as
// a bare number; getRequestData tells the two apart itself.
ObjectPtr URLRequestProxy::parseReply(std::string_view text) {
    try {
        Value reply = platform::lang::JSON::parse(text);
        return reply.isObject() ? reply.asObject() : nullptr;
    } catch (const platform::lang::Error&) {
        return nullptr;
    }
}

// Copies just the listed members, so other members of the caller's object are not sent. Each
// listed name is set even when requestData is not an object; it then holds an empty Value.
ObjectPtr URLRequestProxy::fieldsOf(const Value& requestData, std::initializer_list<const char*> names) {
    auto request = Object::make();
    for (const char* name : names)
        request->set(name, requestData.isObject() ? requestData.asObject()->get(name) : Value());
    return request;
}

void URLRequestProxy::login(const Value& requestData, const Callback& callbackComplete,
                            const Callback& callbackIoError) {
    auto request = Object::make();
    request->set("ajax", Value("ajax"));
    request->set("username", fieldsOf(requestData, {"username"})->get("username"));
    request->set("password", fieldsOf(requestData, {"password"})->get("password"));
    request->set("url", Value(utils::UrlPathStr::getInstance().LOGIN_URL));
    request->set("type", Value(shell::Locale::TYPE));
    publicParameters(request);
    getRequestData(request, callbackComplete, callbackIoError);
}

void URLRequestProxy::register_(const Value& requestData, const Callback& callbackComplete,
                                const Callback& callbackIoError) {
    auto request = Object::make();
    request->set("ajax", Value("ajax"));
    auto fields = fieldsOf(requestData, {"email", "password"});
    request->set("email", fields->get("email"));
    request->set("password", fields->get("password"));
    request->set("url", Value(utils::UrlPathStr::getInstance().REGISTER_URL));
    publicParameters(request);
    getRequestData(request, callbackComplete, callbackIoError);
}

// The first argument is ignored: the user is identified by the userid and userkey that
// publicParameters takes from UserData.
void URLRequestProxy::autoLogin(const Value&, const Callback& callbackComplete,
                                const Callback& callbackIoError, int32_t hasuserinfo) {
    auto request = Object::make();
    request->set("url", Value(utils::UrlPathStr::getInstance().AUTO_LOGIN_URL));
    request->set("hasuserinfo", Value(hasuserinfo));
    publicParameters(request);
    request->set("softid", Value(utils::VersionData::getInstance().cateid()));
    getRequestData(request, callbackComplete, callbackIoError);
}

void URLRequestProxy::synchronousData(const Value& requestData, const Callback& callbackComplete,
                                      const Callback& callbackIoError) {
    // The same request as autoLogin, with hasuserinfo sent as 0.
    autoLogin(requestData, callbackComplete, callbackIoError, 0);
}

void URLRequestProxy::getInfo(const Value&, const Callback& callbackComplete,
                              const Callback& callbackIoError) {
    auto request = Object::make();
    request->set("url", Value(utils::UrlPathStr::getInstance().GET_INFO_URL));
    publicParameters(request);
    getRequestData(request, callbackComplete, callbackIoError);
}

void URLRequestProxy::auth(const Value&, const Callback& callbackComplete, const Callback& callbackIoError) {
    auto request = Object::make();
    request->set("url", Value(utils::UrlPathStr::getInstance().AUTH_URL));
    publicParameters(request);
    getRequestData(request, callbackComplete, callbackIoError);
}

void URLRequestProxy::sign(const Value&, const Callback& callbackComplete, const Callback& callbackIoError) {
    auto request = Object::make();
    request->set("url", Value(utils::UrlPathStr::getInstance().SIGN_URL));
    publicParameters(request);
    getRequestData(request, callbackComplete, callbackIoError);
}

void URLRequestProxy::checkVersion(const Value& requestData, const Callback& callbackComplete,
                                   const Callback& callbackIoError) {
    // fieldsOf creates the request object, so it has to come before the address and the shared
    // parameters are set.
    auto request = fieldsOf(requestData, {"username"});
    request->set("url", Value(utils::UrlPathStr::getInstance().CHECK_VERSION_URL));
    publicParameters(request);
    getRequestData(request, callbackComplete, callbackIoError);
}

void URLRequestProxy::changePassword(const Value& requestData, const Callback& callbackComplete,
                                     const Callback& callbackIoError) {
    auto request = fieldsOf(requestData, {"oldpassword", "newpassword"});
    request->set("url", Value(utils::UrlPathStr::getInstance().CHANGE_PASSWORD_URL));
    publicParameters(request);
    getRequestData(request, callbackComplete, callbackIoError);
}

void URLRequestProxy::changeEdituser(const Value& requestData, const Callback& callbackComplete,
                                     const Callback& callbackIoError) {
    auto request = fieldsOf(requestData, {"nickname", "gender", "schoolname", "zhiwei"});
    request->set("url", Value(utils::UrlPathStr::getInstance().CHANGE_EDITUSER_URL));
    publicParameters(request);
    getRequestData(request, callbackComplete, callbackIoError);
}

// Adds what every account request carries. It overwrites members of the same names, and the check
// code is built from the userkey and time set here, so those come first.
void URLRequestProxy::publicParameters(const ObjectPtr& request) const {
    auto user = data::UserData::getInstance();
    request->set("userid", Value(user->userid()));
    request->set("userkey", user->userkey() ? Value(*user->userkey()) : Value::null());
    // Whole seconds, truncated to 32 bits: the server's contract (it wraps in 2038).
    int32_t time = Value((clock ? clock() : deviceClock()) / 1000).toInt32();
    // The clock is read once, because the time sent and the time inside the check code must be the
    // same number.
    request->set("time", Value(time));
    // Time, key and user id are joined without separators, in this order: time 1700000000, key
    // "abc" and user 7 give "1700000000abc7", whose MD5 is the check code.
    std::string signed_ =
        std::to_string(time) + request->get("userkey").toString() + std::to_string(user->userid());
    request->set("checkcode", Value(util::crypto::MD5::hash(signed_)));
    request->set("softid", Value(utils::VersionData::getInstance().cateid()));
    request->set("cat", request->get("softid"));
}

// Puts the localized message into the request itself, which is then the notification's body.
// Observers of the notification are told before the caller's own callback, which may be empty.
void URLRequestProxy::fail(const ObjectPtr& request, const Callback& callbackIoError, const Value& event) {
    request->set("msg", Value(shell::Locale::getInstance().getProperty("net_error")));
    sendNotification(shell::AppStr::IOErrorEvent, Value(request));
    if (callbackIoError) callbackIoError->call(event);
}

// Needs "url" already set in the request and the proxy owned by a shared_ptr, since
// shared_from_this throws otherwise. Both callbacks may be empty.
void URLRequestProxy::getRequestData(const ObjectPtr& request, const Callback& callbackComplete,
                                     const Callback& callbackIoError, Value oriData_) {
    // The proxy lives to the end of the process; the listeners hold it weakly all the same.
    std::weak_ptr<URLRequestProxy> self = std::static_pointer_cast<URLRequestProxy>(shared_from_this());
    const std::string url = request->get("url").toString();
    if (auto reason = refusal(url)) {
        explainRefusal(*reason);
        // Failed on the next turn of the loop, as a transfer would: a caller that
        // shows a prompt after asking still sees it taken down.
        platform::utils::setTimeout(
            [self, request, callbackIoError, text = *reason] {
                // The text is captured by value because `reason` is gone by the time the timer
                // runs.
                if (auto proxy = self.lock()) proxy->fail(request, callbackIoError, Value(ioError(text)));
            },
            0);
        return;
    }

    auto loader = util::comp::TURLLoader::make();
    loader->setDataFormat("text");
    // The loader keeps a copy, so that oriData is added there and does not become a field of the
    // form built from the request below.
    Value copy = shell::utils::DisplayUtil::cloneObject(Value(request));
    if (copy.isObject()) copy.asObject()->set("oriData", oriData_);
    loader->obj = copy;

    auto form = platform::net::URLVariables::make();
    // Every member becomes a form field, "url" included, so whatever a request method sets on the
    // object is sent to the server.
    for (const auto& [name, value] : request->members())
        form->set(name, value);
    auto urlRequest = platform::net::URLRequest::make(url);
    urlRequest->setMethod(platform::net::URLRequestMethod::POST);
    urlRequest->setData(Value(form));
    const int32_t timeout = platform::system::Settings::current().accountTimeout;
    urlRequest->setConnectTimeout(timeout);
    urlRequest->setTimeout(timeout);
    // The address was checked above; a redirect would carry the password to one
    // that was not, so the transfer fails on it instead.
    urlRequest->setFollowRedirects(false);
    loader->load(urlRequest);

    // The complete listener is stored on the loader, so a strong pointer in it would form a cycle
    // and keep the loader alive for good.
    std::weak_ptr<util::comp::TURLLoader> weakLoader = loader;
    auto onFailure = platform::lang::Function::fromLambda([self, request, callbackIoError](Value event) {
        if (auto proxy = self.lock()) proxy->fail(request, callbackIoError, event);
    });
    auto onComplete = platform::lang::Function::fromLambda(
        [self, request, callbackComplete, callbackIoError, weakLoader, url](Value event) {
            auto loader = weakLoader.lock();
            auto proxy = self.lock();
            // Without a complete callback the reply is dropped unparsed, and a malformed one is
            // then not reported either.
            if (!loader || !proxy || !callbackComplete) return;
            const std::string text = loader->data().toString();
            auto reply = parseReply(text);
            if (!reply) {
                // The reply may carry the user's data: only its kind is told.
                const char* kind = "JSON but no object";
                // Parsed a second time only to name the kind of failure: "42" is "JSON but no
                // object", while "<html>" throws and is "no JSON".
                try {
                    platform::lang::JSON::parse(text);
                } catch (const platform::lang::Error&) {
                    kind = "no JSON";
                }
                platform::trace(std::string("the account server's reply to ") + url + " is " + kind);
                proxy->fail(request, callbackIoError,
                            Value(ioError(std::string("the account server's reply is ") + kind)));
                return;
            }
            // Hands the copied request, oriData included, back with the reply under "obj", so the
            // callback can tell which request was answered. A member "obj" in the server's reply
            // is replaced.
            reply->set("obj", loader->obj);
            callbackComplete->call(Value(reply));
        });
    loader->addEventListener("complete", onComplete);
    loader->addEventListener("ioError", onFailure);
    // A redirect the loader may not follow ends the request like a network fault.
    loader->addEventListener("securityError", onFailure);
}

} // namespace model::proxy
