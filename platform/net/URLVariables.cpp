/*
 * Converts between form text and the dynamic members of an object, where each member is a field.
 * decode() adds to the members already there, and toString() writes them out again; both treat an
 * Array as a name that occurs several times. Names and values are percent-coded one by one, so
 * separators inside them survive the round trip.
 */
#include "platform/net/URLVariables.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "platform/utils/PercentEncoding.h"

namespace platform::net {

namespace {
// The bytes a form sends as they are: ASCII letters, digits and "*-._".
bool formSafe(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

// The "=" is written even for an empty value, so `out` is non-empty after the first field and the
// "&" test holds.
void appendField(std::string& out, std::string_view name, const lang::Value& value) {
    if (!out.empty()) out += '&';
    out += URLVariables::encodeComponent(name);
    out += '=';
    out += URLVariables::encodeComponent(value.toString());
}
} // namespace

URLVariables::URLVariables(std::string_view source) {
    if (!source.empty()) decode(source);
}

lang::ClassInfo& URLVariables::staticClassInfo() {
    static lang::ClassInfo info("platform.net::URLVariables", &lang::NativeObject::staticClassInfo());
    return info;
}

void URLVariables::registerClass() {
    auto& info = staticClassInfo();
    // Fields live as dynamic members, so only the methods need entries in the table.
    info.setDynamic();
    info.setFactory([] { return std::make_shared<URLVariables>(); });
    info.addMethod("decode", [](lang::NativeObject& o, std::span<const lang::Value> args) {
        static_cast<URLVariables&>(o).decode(args.empty() ? std::string() : args[0].toString());
        return lang::Value();
    });
    info.addMethod("toString", [](lang::NativeObject& o, std::span<const lang::Value>) {
        return lang::Value(o.toString());
    });
}

lang::Value URLVariables::get(std::string_view name) const {
    return dynamicMembers() ? dynamicMembers()->get(name) : lang::Value();
}

void URLVariables::set(std::string_view name, lang::Value value) {
    ensureDynamicMembers().set(name, std::move(value));
}

void URLVariables::decode(std::string_view source) {
    size_t start = 0;
    // The last part sets `start` to size + 1, which ends the loop. Empty parts, as in "a=1&&b=2&"
    // or an empty source, are skipped.
    while (start <= source.size()) {
        size_t end = source.find('&', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view pair = source.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        // Splits at the first "=" and before decoding: "a=b=c" gives "b=c" for a, and an encoded
        // "%26" or "%3D" stays part of its text. Fields read before a malformed part remain set.
        size_t eq = pair.find('=');
        if (eq == std::string_view::npos || eq == 0)
            throw lang::Error("URLVariables.decode() needs name=value pairs joined by '&'; got \"" +
                                  std::string(pair) + "\".",
                              2101);
        std::string name = decodeComponent(pair.substr(0, eq));
        lang::Value value(decodeComponent(pair.substr(eq + 1)));
        lang::Object& members = ensureDynamicMembers();
        if (!members.has(name)) {
            members.set(name, std::move(value));
            continue;
        }
        // For "a=1&a=2&a=3" the second value turns "1" into an Array holding "1" and "2", and the
        // third is pushed to that same Array. A value stored earlier with set() is collected in
        // the same way.
        lang::Value existing = members.get(name);
        if (!existing.isArray()) {
            existing = lang::Value(lang::Array::make({existing}));
            members.set(name, existing);
        }
        existing.asArray()->push(std::move(value));
    }
}

std::string URLVariables::toString() const {
    std::string out;
    if (!dynamicMembers()) return out;
    for (auto& [name, value] : dynamicMembers()->members()) {
        // An empty Array yields no field at all.
        if (value.isArray()) {
            const auto& items = *value.asArray();
            for (uint32_t i = 0; i < items.length(); ++i)
                appendField(out, name, items.get(i));
        } else {
            appendField(out, name, value);
        }
    }
    return out;
}

// "+" is not among the safe bytes, so a literal plus goes out as "%2B" and is not read back as a
// space.
std::string URLVariables::encodeComponent(std::string_view text) {
    return utils::PercentEncoding::encode(text, formSafe, true);
}

std::string URLVariables::decodeComponent(std::string_view text) {
    return utils::PercentEncoding::decode(text, true);
}

} // namespace platform::net
