#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/Object.h"
#include "shell/mvc/Proxy.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace model::proxy {

// The one client of the account server. Each operation builds a fresh request
// (the caller's fields, the address from the URL table, and the common fields
// that sign it: user id, user key, time, check code, category id), posts it as
// a form, and hands the reply, a JSON object with "obj" (a copy of the request
// and the caller's context in "oriData") added, to the completion function.
//
// Every other outcome (no connection, an HTTP error, a time-out, a reply that is
// no JSON object, an address the client refuses) takes one failure path: the
// request gets "msg" (the language table's "net_error"), the failure
// notification carries it to the header, and the failure function receives an
// "ioError" event whose text names the cause. So a caller that opened a loading
// prompt always hears back.
//
// Credentials travel only over https or to this machine: a base address of any
// other kind fails every request before anything is sent, naming the setting.
// The student sees only the language table's failure prompt, so the first
// refusal also says on standard error why and how to set the address.
// Passwords, user keys and reply texts never reach a trace or an error text.
class URLRequestProxy : public shell::mvc::Proxy {
  public:
    static constexpr const char* NAME = "URLRequestProxy";
    using Callback = platform::lang::FunctionPtr;

    explicit URLRequestProxy(platform::lang::Value data = platform::lang::Value::null());
    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // Milliseconds since 1970 as the device clock reads them; replaceable so a
    // test can sign at a fixed moment.
    static inline std::function<double()> clock;

    void login(const platform::lang::Value& requestData, const Callback& callbackComplete,
               const Callback& callbackIoError = nullptr);
    // The registration request ("register" is a word C++ keeps for itself).
    void register_(const platform::lang::Value& requestData, const Callback& callbackComplete,
                   const Callback& callbackIoError = nullptr);
    void auth(const platform::lang::Value& requestData, const Callback& callbackComplete,
              const Callback& callbackIoError = nullptr);
    void autoLogin(const platform::lang::Value& requestData, const Callback& callbackComplete,
                   const Callback& callbackIoError = nullptr, int32_t hasuserinfo = 0);
    void sign(const platform::lang::Value& requestData, const Callback& callbackComplete,
              const Callback& callbackIoError = nullptr);
    void getInfo(const platform::lang::Value& requestData, const Callback& callbackComplete,
                 const Callback& callbackIoError = nullptr);
    void synchronousData(const platform::lang::Value& requestData, const Callback& callbackComplete,
                         const Callback& callbackIoError = nullptr);
    void checkVersion(const platform::lang::Value& requestData, const Callback& callbackComplete,
                      const Callback& callbackIoError = nullptr);
    void changePassword(const platform::lang::Value& requestData, const Callback& callbackComplete,
                        const Callback& callbackIoError = nullptr);
    void changeEdituser(const platform::lang::Value& requestData, const Callback& callbackComplete,
                        const Callback& callbackIoError = nullptr);

    // The transport: posts every field of `request` to its "url".
    void getRequestData(const platform::lang::ObjectPtr& request, const Callback& callbackComplete,
                        const Callback& callbackIoError = nullptr,
                        platform::lang::Value oriData_ = platform::lang::Value::null());
    // Adds the common fields to `request`.
    void publicParameters(const platform::lang::ObjectPtr& request) const;

    // The server's reply text as the completion function takes it: a JSON
    // object, or null for anything else (no JSON, or JSON of another kind).
    static platform::lang::ObjectPtr parseReply(std::string_view text);

    // Why an address may not carry credentials; nothing when it may.
    static std::optional<std::string> refusal(const std::string& url);
    // Says a refusal's reason on standard error, the first time in the run only:
    // the student sees a prompt, whoever started the program the reason and the
    // way to set the address. The feedback form, which posts on its own, says
    // it through here too, so the line comes once whichever asks first.
    static void explainRefusal(const std::string& reason);

  private:
    // Copies the named fields of the caller's object (undefined when missing).
    static platform::lang::ObjectPtr fieldsOf(const platform::lang::Value& requestData,
                                              std::initializer_list<const char*> names);
    void fail(const platform::lang::ObjectPtr& request, const Callback& callbackIoError,
              const platform::lang::Value& event);
};

} // namespace model::proxy
