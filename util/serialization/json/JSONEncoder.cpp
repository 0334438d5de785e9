/*
 * Serialises a dynamic value by recursion, appending to one string that the constructor fills
 * completely. convertToString writes scalars itself and passes containers to arrayToString or
 * objectToString, which call it again for their contents. Around each container it keeps a stack
 * of identities, so a cycle ends in an error instead of endless recursion.
 */
#include "util/serialization/json/JSONEncoder.h"

#include "util/serialization/json/JSONEscape.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Object.h"

#include <algorithm>
#include <cmath>

namespace util::serialization::json {

using platform::lang::Array;
using platform::lang::NativeObject;
using platform::lang::NumberFormat;
using platform::lang::Object;
using platform::lang::Value;

JSONEncoder::JSONEncoder(const Value& value) {
    convertToString(value);
}

void JSONEncoder::convertToString(const Value& value) {
    if (value.isString()) {
        escapeString(value.asString());
    } else if (value.isNumber()) {
        double d = value.asNumber();
        // JSON has no notation for NaN or the infinities, so they become null and do not come back
        // as numbers when decoded.
        jsonString += std::isfinite(d) ? NumberFormat::toString(d) : "null";
    } else if (value.isBoolean()) {
        jsonString += value.asBool() ? "true" : "false";
    } else if (value.isNullish()) {
        jsonString += "null";
    } else {
        const void* id = value.identity();
        // Only containers still being written are searched. An object that appears twice side by
        // side is therefore written twice, since its identity was popped after the first; only one
        // nested inside itself is refused.
        if (std::find(open.begin(), open.end(), id) != open.end())
            throw platform::lang::ArgumentError("Cannot encode a value that contains itself");
        open.push_back(id);
        if (value.isArray())
            arrayToString(*value.asArray());
        else
            objectToString(value);
        open.pop_back();
    }
}

void JSONEncoder::escapeString(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    jsonString += '"';
    // Only ASCII is escaped, so walking UTF-8 bytes gives what walking code units would.
    for (char c : text) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there
        // and be taken for control characters.
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) {
            jsonString += c;
            continue;
        }
        const JSONEscape* known = nullptr;
        // A slash is in the table but passed the test above, so it was written unescaped.
        for (const auto& e : JSON_ESCAPES)
            if (e.value == c) known = &e;
        if (known) {
            jsonString += '\\';
            jsonString += known->letter;
        } else {
            jsonString += "\\u00";
            jsonString += hex[(c >> 4) & 0xF];
            jsonString += hex[c & 0xF];
        }
    }
    jsonString += '"';
}

void JSONEncoder::arrayToString(const Array& array) {
    jsonString += '[';
    for (uint32_t i = 0; i < array.length(); ++i) {
        if (i) jsonString += ',';
        convertToString(array.get(i));
    }
    jsonString += ']';
}

// `first` belongs to the caller and is shared by all members of one object. Members to be left out
// must be skipped before this call, or the comma would be written for nothing.
void JSONEncoder::member(bool& first, std::string_view name, const Value& value) {
    if (!first) jsonString += ',';
    first = false;
    escapeString(name);
    jsonString += ':';
    convertToString(value);
}

void JSONEncoder::objectToString(const Value& object) {
    jsonString += '{';
    bool first = true;
    auto plainMembers = [&](const Object& plain) {
        for (auto& [key, value] : plain.members())
            if (!value.isFunction()) member(first, key, value);
    };
    if (object.isObject()) {
        plainMembers(*object.asObject());
    } else if (object.isNative()) {
        const NativeObject& native = *object.asNative();
        const auto& info = native.classInfo();
        // Natives whose class is named Object are treated like plain objects: their dynamic
        // members are written, or {} if they have none. Other classes use their property table,
        // where function values are not filtered out.
        if (info.name() == "Object") {
            if (const Object* dynamic = native.dynamicMembers()) plainMembers(*dynamic);
        } else {
            for (const auto* property : info.allProperties())
                if (property->get && !property->transient)
                    member(first, property->name, property->get(native));
        }
    }
    // Functions and byte arrays declare no members here: they are written as {}.
    jsonString += '}';
}

} // namespace util::serialization::json
