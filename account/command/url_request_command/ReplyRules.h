#pragma once

#include "platform/lang/Value.h"

#include <cstdint>
#include <optional>

namespace account::command::url_request_command {

// How the account server's replies are read. The server is loose about types
// (a code may come as a number or a text), so every command judges a reply
// through these and nowhere else.
class ReplyRules {
  public:
    ReplyRules() = delete;

    // `errcode` counts as success when it is the number 0, a text whose
    // numeric value is 0 (the empty text too) or false; missing or null is no
    // success.
    static bool errcodeIsZero(const platform::lang::Value& errcode);
    // A member counts as given when it is a non-empty text, a number other than
    // 0 and NaN, true, or any object.
    static bool isPresent(const platform::lang::Value& member);
    // The user object of a reply: `data` when it is an object, else null. A
    // success without one cannot sign anybody in.
    static platform::lang::ObjectPtr userObject(const platform::lang::Value& reply);
    // `ret` compared as a number only: a text such as "1" matches no code.
    static std::optional<double> numericRet(const platform::lang::Value& reply);
    // The reply as a failure of its own operation: a copy whose `errcode` is
    // null, so the prompt shows the unknown-error text rather than success.
    static platform::lang::Value failureWithoutCode(const platform::lang::Value& reply);
};

} // namespace account::command::url_request_command
