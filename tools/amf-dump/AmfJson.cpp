/*
 * Converts a decoded value to JSON in two walks over the same graph. The first, count, records how
 * often each complex value is reached; the second, convert, builds the output and uses those
 * counts to decide which values need an id. Both walks tell values apart by object address, so
 * equal but separate objects stay separate. The second walk also draws on a byte budget and gives
 * up with TooLarge once it is spent.
 */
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

using json = AmfJson::json;
using platform::lang::Value;
using platform::lang::ValueType;

namespace {

std::string isoTime(double ms) {
    if (std::isnan(ms)) return "Invalid Date";
    // Rounding down, not toward zero, keeps times before 1970 right: -1 ms becomes second -1 with
    // 999 ms left over, printed as 1969-12-31T23:59:59.999Z.
    auto seconds = static_cast<std::time_t>(std::floor(ms / 1000));
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms - std::floor(ms / 1000) * 1000));
    return buf;
}

// The object a complex value stands for; null for plain values.
const void* identityOf(const Value& value) {
    switch (value.type()) {
    case ValueType::Array:
        return value.asArray().get();
    case ValueType::Object:
        return value.asObject().get();
    case ValueType::ByteArray:
        return value.asByteArray().get();
    case ValueType::Native:
        return value.asNative().get();
    // Strings land here as well, so a repeated string gets no id and is written out at each use;
    // the byte budget is what limits that.
    default:
        return nullptr;
    }
}

// Roughly what a member or an item costs in print beyond its own text: quotes,
// separators and the indentation of a nested document.
constexpr size_t kPerEntry = 16;

} // namespace

json AmfJson::toJson(const Value& value, size_t outputLimit) {
    AmfJson converter(outputLimit);
    // Counting has to finish first: the first printing of a value must already carry its id, and
    // only a full walk shows whether a later use exists.
    converter.count(value);
    return converter.convert(value);
}

void AmfJson::spend(size_t bytes) {
    // Compared before subtracting, because the budget is unsigned and would wrap to a huge number.
    // Spending exactly what is left is allowed.
    if (bytes > mBudget)
        throw TooLarge("the JSON would be larger than " + std::to_string(mLimit) +
                       " bytes (one value is used many times)");
    mBudget -= bytes;
}

// The first walk only learns which values are reached more than once; it never
// enters a value twice, so cycles end.
void AmfJson::count(const Value& value) {
    const void* identity = identityOf(value);
    // A new entry starts at 0, so the first visit makes it 1 and goes on into the contents. A
    // second visit raises it to 2, enough to mark the value as shared, and turns back.
    if (!identity || ++mUses[identity] > 1) return;
    switch (value.type()) {
    case ValueType::Array: {
        auto& a = *value.asArray();
        for (auto& item : a.items())
            count(item);
        if (a.namedOrNull())
            for (auto& [name, v] : a.namedOrNull()->members())
                count(v);
        break;
    }
    case ValueType::Object:
        for (auto& [name, v] : value.asObject()->members())
            count(v);
        break;
    case ValueType::Native: {
        auto& object = *value.asNative();
        // These getters run again when native prints the properties, so one with side effects
        // would act twice for a single document.
        for (auto* p : object.classInfo().allProperties())
            if (p->get) count(p->get(object));
        if (auto* dynamic = object.dynamicMembers())
            for (auto& [name, v] : dynamic->members())
                count(v);
        break;
    }
    default:
        break;
    }
}

// Call this before adding anything to `out`, since a shared value replaces what is there. An array
// that holds itself is counted twice: its first printing gets id 0, and the item inside finds that
// id and becomes a reference, giving {"$id": 0, "__array": [{"$ref": 0}]}. This works because the
// id is stored before the contents are converted.
bool AmfJson::startShared(const void* identity, json& out) {
    auto uses = mUses.find(identity);
    if (uses == mUses.end() || uses->second < 2) return false;
    // try_emplace leaves an existing id alone, and `first` tells whether this is the first
    // printing. Ids therefore follow printing order, and values used once take none.
    auto [it, first] = mIds.try_emplace(identity, mNextId);
    if (first) {
        ++mNextId;
        out = json{{"$id", it->second}};
        return false;
    }
    out = json{{"$ref", it->second}};
    return true;
}

json AmfJson::convert(const Value& value) {
    // Charged on entry, before any recursion, so references and empty values cost something too
    // and a runaway document stops while it is being built.
    spend(kPerEntry);
    switch (value.type()) {
    case ValueType::Undefined:
    case ValueType::Function:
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
        // JSON has no form for NaN or the infinities, and the library would print them as null, so
        // they become strings.
        if (!std::isfinite(d)) return platform::lang::NumberFormat::toString(d);
        return d;
    }
    case ValueType::String:
        // With the default limit of 268,435,456 bytes, a 1,000-byte string costs 1,016 per use, so
        // about 264,000 uses fit before TooLarge is thrown.
        spend(value.asString().size());
        return value.asString();
    case ValueType::Array:
        return array(value);
    case ValueType::Object:
        return object(value);
    case ValueType::ByteArray:
        return bytes(value);
    case ValueType::Native:
        return native(value);
    }
    return nullptr;
}

void AmfJson::addMembers(json& out, const std::vector<std::pair<std::string, Value>>& members) {
    for (auto& [name, v] : members) {
        // The name is charged here and the value inside convert, so long member names count
        // against the limit as well.
        spend(name.size());
        out[name] = convert(v);
    }
}

json AmfJson::array(const Value& value) {
    json out = json::object();
    if (startShared(value.asArray().get(), out)) return out;
    auto& a = *value.asArray();
    json items = json::array();
    for (auto& item : a.items())
        items.push_back(convert(item));
    // The table of named members can exist and still be empty; that counts as having none.
    const bool named = a.namedOrNull() && !a.namedOrNull()->empty();
    // At this point `out` holds something only if the array was given an id. So [1,2] used once
    // stays a bare list, while used twice it needs the object form to have room for "$id".
    if (!named && out.empty()) return items;
    out["__array"] = std::move(items);
    if (named) addMembers(out, a.namedOrNull()->members());
    return out;
}

json AmfJson::object(const Value& value) {
    json out = json::object();
    if (startShared(value.asObject().get(), out)) return out;
    auto& o = *value.asObject();
    // An object without a class name gets no tag, so a plain one prints just its members.
    if (!o.className().empty()) out["__alias"] = o.className();
    addMembers(out, o.members());
    return out;
}

json AmfJson::bytes(const Value& value) {
    json out = json::object();
    if (startShared(value.asByteArray().get(), out)) return out;
    auto& b = *value.asByteArray();
    std::string hex;
    // Room for two hex digits and the terminating zero.
    char buf[4];
    for (size_t i = 0; i < b.data().size() && i < kBytesShown; ++i) {
        std::snprintf(buf, sizeof buf, "%02x", b.data()[i]);
        hex += buf;
    }
    // For a 40-byte array the first 32 bytes give 64 digits and then the dots, while "__bytes"
    // still reports the full length of 40.
    if (b.data().size() > kBytesShown) hex += "...";
    spend(hex.size());
    out["__bytes"] = b.length();
    out["hex"] = hex;
    return out;
}

json AmfJson::native(const Value& value) {
    json out = json::object();
    if (startShared(value.asNative().get(), out)) return out;
    auto& object = *value.asNative();
    // Dates and XML are tested before the general case and return early, so they print as one
    // readable value and not as a list of class properties. A shared one keeps its "$id" because
    // `out` was started above.
    if (auto* date = dynamic_cast<const platform::lang::Date*>(&object)) {
        out["__date"] = isoTime(date->time());
        return out;
    }
    if (auto* xml = dynamic_cast<const platform::lang::XML*>(&object)) {
        std::string markup = xml->toXMLString();
        // The size is known only once the markup has been built, so it is charged afterwards.
        spend(markup.size());
        out["__xml"] = std::move(markup);
        return out;
    }
    auto& info = object.classInfo();
    out["__class"] = info.name();
    // The alias comes from the class registry here, whereas object takes it from the value itself.
    // An empty alias means no tag.
    if (auto alias = platform::lang::ClassRegistry::instance().aliasOf(info); !alias.empty())
        out["__alias"] = alias;
    // Properties without a getter are skipped, as they are in count. Dynamic members follow the
    // declared ones.
    for (auto* p : info.allProperties())
        if (p->get) out[p->name] = convert(p->get(object));
    if (auto* dynamic = object.dynamicMembers()) addMembers(out, dynamic->members());
    return out;
}
