#include "AmfJson.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Date.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/Object.h"
#include "platform/lang/XML.h"
#include "platform/utils/ByteArray.h"

#include <cmath>
#include <cstdio>
#include <ctime>

using json = nlohmann::ordered_json;
using platform::lang::Value;
using platform::lang::ValueType;

namespace {

std::string isoTime(double ms) {
    if (std::isnan(ms)) return "Invalid Date";
    auto seconds = static_cast<std::time_t>(std::floor(ms / 1000));
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms - std::floor(ms / 1000) * 1000));
    return buf;
}

json bytes(const platform::utils::ByteArray& b) {
    std::string hex;
    char buf[4];
    for (size_t i = 0; i < b.data().size() && i < AmfJson::kBytesShown; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", b.data()[i]);
        hex += buf;
    }
    if (b.data().size() > AmfJson::kBytesShown) hex += "...";
    return json{{"__bytes", b.length()}, {"hex", hex}};
}

void addMembers(json& out, const std::vector<std::pair<std::string, Value>>& members) {
    for (auto& [name, v] : members)
        out[name] = AmfJson::toJson(v);
}

json native(const platform::lang::NativeObject& object) {
    if (auto* date = dynamic_cast<const platform::lang::Date*>(&object))
        return json{{"__date", isoTime(date->time())}};
    if (auto* xml = dynamic_cast<const platform::lang::XML*>(&object))
        return json{{"__xml", xml->toXMLString()}};
    json out = json::object();
    auto& info = object.classInfo();
    out["__class"] = info.name();
    if (auto alias = platform::lang::ClassRegistry::instance().aliasOf(info); !alias.empty())
        out["__alias"] = alias;
    for (auto* p : info.allProperties())
        if (p->get) out[p->name] = AmfJson::toJson(p->get(object));
    if (auto* dynamic = object.dynamicMembers()) addMembers(out, dynamic->members());
    return out;
}

} // namespace

json AmfJson::toJson(const Value& value) {
    switch (value.type()) {
    case ValueType::Undefined:
        return json{{"__undefined", true}};
    case ValueType::Null:
        return nullptr;
    case ValueType::Boolean:
        return value.asBool();
    case ValueType::Int:
        return value.asInt();
    case ValueType::UInt:
        return value.asUInt();
    case ValueType::Number: {
        double d = value.asNumber();
        if (!std::isfinite(d)) return platform::lang::NumberFormat::toString(d);
        return d;
    }
    case ValueType::String:
        return value.asString();
    case ValueType::Array: {
        auto& a = *value.asArray();
        json items = json::array();
        for (auto& item : a.items())
            items.push_back(toJson(item));
        if (!a.namedOrNull() || a.namedOrNull()->empty()) return items;
        json out{{"__array", items}};
        addMembers(out, a.namedOrNull()->members());
        return out;
    }
    case ValueType::Object: {
        auto& o = *value.asObject();
        json out = json::object();
        if (!o.className().empty()) out["__alias"] = o.className();
        addMembers(out, o.members());
        return out;
    }
    case ValueType::Function:
        return json{{"__undefined", true}};
    case ValueType::ByteArray:
        return bytes(*value.asByteArray());
    case ValueType::Native:
        return native(*value.asNative());
    }
    return nullptr;
}
