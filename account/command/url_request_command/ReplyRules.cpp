/*
 * Holds the stateless tests by which the commands read loosely typed server replies, and builds
 * the failure body for a success that names no user. None of them changes the reply it is given.
 */
#include "account/command/url_request_command/ReplyRules.h"

#include "platform/lang/Object.h"

#include <cmath>

namespace account::command::url_request_command {

using platform::lang::Value;

bool ReplyRules::errcodeIsZero(const Value& errcode) {
    if (errcode.isNullish()) return false;
    if (errcode.isBoolean()) return !errcode.asBool();
    // NaN compares unequal to 0, so a code that converts to NaN is no success.
    if (errcode.isNumber() || errcode.isString()) return errcode.toNumber() == 0;
    return false;
}

bool ReplyRules::isPresent(const Value& member) {
    if (member.isNullish()) return false;
    if (member.isString() || member.isBoolean() || member.isNumber()) return member.toBoolean();
    return true;
}

platform::lang::ObjectPtr ReplyRules::userObject(const Value& reply) {
    const Value data = reply.get("data");
    return data.isObject() ? data.asObject() : nullptr;
}

std::optional<double> ReplyRules::numericRet(const Value& reply) {
    const Value ret = reply.get("ret");
    if (!ret.isNumber()) return std::nullopt;
    return ret.asNumber();
}

Value ReplyRules::failureWithoutCode(const Value& reply) {
    auto copy = platform::lang::Object::make();
    if (reply.isObject())
        for (const auto& [name, value] : reply.asObject()->members())
            copy->set(name, value);
    // Must follow the copying loop: {errcode: 0, msg: "a"} becomes {errcode: null, msg: "a"},
    // while in the reverse order the reply's 0 would overwrite the null.
    copy->set("errcode", Value::null());
    return Value(copy);
}

} // namespace account::command::url_request_command
