/*
 * Turns a value and everything it holds into AMF 3 bytes by recursive descent. write enters
 * writeValue, which emits a type marker and passes arrays, plain objects and native objects to
 * their own methods; the members of those come back through writeValue. Strings, objects and class
 * traits are each numbered in the order they first go out, and a repeat is written as that number,
 * so entering the tables in any other order would make the references point at the wrong entries.
 * The objects still being written are tracked apart, which tells a cycle from an object that is
 * merely shared.
 */
#include "platform/utils/Amf3Writer.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Date.h"
#include "platform/lang/Error.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "platform/lang/XMLList.h"
#include "platform/utils/Amf3.h"
#include "platform/utils/ByteArray.h"

#include <bit>
#include <cstring>

namespace platform::utils {

using lang::Value;
using lang::ValueType;

namespace {
// The dense part of an array ends at its first hole; later items go by name.
uint32_t denseLength(const lang::Array& a) {
    // With items at 0, 1 and 3 this gives 2, and writeArray then sends the last item under the
    // name "3".
    for (uint32_t i = 0; i < a.length(); ++i)
        if (!a.hasIndex(i)) return i;
    return a.length();
}

// Counts one level of nesting for as long as it lives; writeValue holds one per call, so the count
// drops on every return and on a throw.
struct DepthGuard {
    explicit DepthGuard(int& depth) : mDepth(depth) {
        if (++mDepth > amf3::kMaxDepth) {
            // The destructor does not run when the constructor throws, so the count is taken back
            // here.
            --mDepth;
            throw lang::RangeError("Cannot serialise values nested deeper than " +
                                   std::to_string(amf3::kMaxDepth) + " levels.");
        }
    }
    ~DepthGuard() { --mDepth; }
    int& mDepth;
};
} // namespace

void Amf3Writer::write(const Value& value) {
    writeValue(value);
}

// Writes 7 bits per byte, highest first, with the top bit meaning that another byte follows. 300
// goes out as 82 2C.
void Amf3Writer::writeU29(uint32_t v) {
    if (v < 0x80) {
        writeByte(static_cast<uint8_t>(v));
    } else if (v < 0x4000) {
        writeByte(static_cast<uint8_t>((v >> 7) | 0x80));
        writeByte(static_cast<uint8_t>(v & 0x7F));
    } else if (v < 0x200000) {
        writeByte(static_cast<uint8_t>((v >> 14) | 0x80));
        writeByte(static_cast<uint8_t>(((v >> 7) & 0x7F) | 0x80));
        writeByte(static_cast<uint8_t>(v & 0x7F));
    } else {
        // A fourth byte has no continuation bit and carries 8 bits, which makes 29 in all; hence
        // the shifts of 22, 15 and 8 instead of 21, 14 and 7.
        writeByte(static_cast<uint8_t>(((v >> 22) & 0x7F) | 0x80));
        writeByte(static_cast<uint8_t>(((v >> 15) & 0x7F) | 0x80));
        writeByte(static_cast<uint8_t>(((v >> 8) & 0x7F) | 0x80));
        writeByte(static_cast<uint8_t>(v & 0xFF));
    }
}

// The low bit tells an inline item (1) from a table reference (0), so a length of 5 is written as
// 11. The limit is checked before the shift and the narrowing cast can lose bits.
void Amf3Writer::writeInlineLength(size_t n) {
    if (n > amf3::kMaxLength)
        throw lang::RangeError("Cannot serialise a value of " + std::to_string(n) + " items or bytes.");
    writeU29(static_cast<uint32_t>(n << 1 | 1));
}

// Shifting the bit pattern gives the high byte first whatever the host's byte order: 1.0 starts
// with 3F F0.
void Amf3Writer::writeDouble(double d) {
    auto bits = std::bit_cast<uint64_t>(d);
    for (int shift = 56; shift >= 0; shift -= 8)
        writeByte(static_cast<uint8_t>(bits >> shift));
}

// Takes 64 bits so that signed and unsigned values share one range check; what does not fit the
// integer form goes out as a double.
void Amf3Writer::writeInteger(int64_t i) {
    if (i >= amf3::kMinInteger && i <= amf3::kMaxInteger) {
        writeByte(amf3::Integer);
        // Keeps the low 29 bits of the two's complement form, so -1 becomes 0x1FFFFFFF and is
        // written as FF FF FF FF.
        writeU29(static_cast<uint32_t>(i) & 0x1FFFFFFF);
    } else {
        writeByte(amf3::Double);
        writeDouble(static_cast<double>(i));
    }
}

void Amf3Writer::writeString(std::string_view s) {
    if (s.empty()) {
        // The 1 is a length of zero with the inline bit set.
        writeU29(1); // the empty text is never entered in the table
        return;
    }
    std::string key(s);
    if (auto it = mStrings.find(key); it != mStrings.end()) {
        writeU29(it->second << 1);
        return;
    }
    writeInlineLength(s.size());
    mOut.insert(mOut.end(), s.begin(), s.end());
    // The table size before insertion is the new entry's number, counted from 0.
    auto index = static_cast<uint32_t>(mStrings.size());
    mStrings.emplace(std::move(key), index);
}

// The caller must already have written the marker, and must write the content when this returns
// false.
bool Amf3Writer::writeReference(const Value& value) {
    const void* id = value.identity();
    // One lookup both finds an old entry and numbers a new one; the size is taken before the
    // insertion, so the first object is number 0.
    auto [it, fresh] = mObjects.try_emplace(id, static_cast<uint32_t>(mObjects.size()));
    if (fresh) {
        mWritten.push_back(value);
        return false;
    }
    // An object that is known and still open encloses the current one. One that is known and
    // finished is only shared, and gets a reference: number 2 is written as 4.
    if (mOpen.contains(id)) throw lang::ArgumentError("Cannot serialise a cyclic object graph.");
    writeU29(it->second << 1);
    return true;
}

void Amf3Writer::writeValue(const Value& value) {
    DepthGuard depth(mDepth);
    switch (value.type()) {
    case ValueType::Undefined:
    case ValueType::Function:
        writeByte(amf3::Undefined);
        return;
    case ValueType::Null:
        writeByte(amf3::Null);
        return;
    case ValueType::Boolean:
        writeByte(value.asBool() ? amf3::True : amf3::False);
        return;
    case ValueType::Int:
        writeInteger(value.asInt());
        return;
    case ValueType::UInt:
        writeInteger(value.asUInt());
        return;
    case ValueType::Number:
        writeByte(amf3::Double);
        writeDouble(value.asNumber());
        return;
    case ValueType::String:
        writeByte(amf3::String);
        writeString(value.asString());
        return;
    case ValueType::ByteArray: {
        writeByte(amf3::ByteArray);
        // A byte array holds no values, so it cannot lead back to itself and is not marked open.
        if (writeReference(value)) return;
        auto& bytes = value.asByteArray()->data();
        writeInlineLength(bytes.size());
        mOut.insert(mOut.end(), bytes.begin(), bytes.end());
        return;
    }
    case ValueType::Array:
    case ValueType::Object:
    case ValueType::Native:
        break;
    }
    // Native objects leave before any marker is written, as writeNative picks the marker by their
    // kind.
    if (value.isNative()) {
        writeNative(value);
        return;
    }
    writeByte(value.isArray() ? amf3::Array : amf3::Object);
    if (writeReference(value)) return;
    const void* id = value.identity();
    mOpen.insert(id);
    if (value.isArray())
        writeArray(*value.asArray());
    else
        writeObject(*value.asObject());
    mOpen.erase(id);
}

// Leaves out the closing empty name; each caller writes it after its last name.
void Amf3Writer::writeMembers(const std::vector<std::pair<std::string, Value>>& members) {
    for (auto& [name, v] : members) {
        // The empty name ends the list, so a member of that name cannot be written.
        if (name.empty() || v.isFunction()) continue;
        writeString(name);
        writeValue(v);
    }
}

// The order is the dense count, the named items, an empty name, then the dense items. For a, b, a
// hole and c that is count 2, "3" with c, the empty name, a, b.
void Amf3Writer::writeArray(const lang::Array& array) {
    uint32_t dense = denseLength(array);
    writeInlineLength(dense);
    for (uint32_t i = dense; i < array.length(); ++i) {
        if (!array.hasIndex(i)) continue;
        writeString(std::to_string(i));
        writeValue(array.get(i));
    }
    if (auto* named = array.namedOrNull()) writeMembers(named->members());
    writeString("");
    for (uint32_t i = 0; i < dense; ++i)
        writeValue(array.items()[i]);
}

void Amf3Writer::writeObject(const lang::Object& object) {
    // Plain objects are all written as dynamic without sealed members, so the class name alone
    // identifies their traits. The number comes from the counter shared with writeTyped, because
    // both kinds fill one traits table.
    auto [it, fresh] = mObjectTraits.try_emplace(object.className(), mTraitCount);
    if (fresh) {
        ++mTraitCount;
        writeU29(0x0B); // inline traits, dynamic, no sealed members
        writeString(object.className());
    } else {
        // The low bits 01 mean an inline object with traits by reference: traits number 3 gives
        // 13.
        writeU29(it->second << 2 | 1);
    }
    writeMembers(object.members());
    writeString("");
}

void Amf3Writer::writeNative(const Value& value) {
    auto& native = value.asNative();
    if (auto date = std::dynamic_pointer_cast<lang::Date>(native)) {
        writeByte(amf3::Date);
        if (writeReference(value)) return;
        // Only the inline bit counts here; a date has no length.
        writeU29(1);
        writeDouble(date->time());
        return;
    }
    if (auto xml = std::dynamic_pointer_cast<lang::XML>(native)) {
        writeByte(amf3::Xml);
        if (writeReference(value)) return;
        std::string text = xml->toXMLString();
        // The text follows its length directly and does not enter the string table.
        writeInlineLength(text.size());
        mOut.insert(mOut.end(), text.begin(), text.end());
        return;
    }
    if (auto list = std::dynamic_pointer_cast<lang::XMLList>(native)) {
        // The format has no list of nodes: one node goes as itself, several as an array.
        if (list->length() == 1) {
            writeNative(Value(list->at(0)));
            return;
        }
        // An empty list also takes this path and goes out as an empty array.
        std::vector<Value> items(list->begin(), list->end());
        writeValue(Value(lang::Array::make(std::move(items))));
        return;
    }
    writeByte(amf3::Object);
    if (writeReference(value)) return;
    mOpen.insert(native.get());
    writeTyped(*native);
    mOpen.erase(native.get());
}

void Amf3Writer::writeTyped(const lang::NativeObject& object) {
    const lang::ClassInfo& info = object.classInfo();
    auto [it, fresh] = mNativeTraits.try_emplace(&info);
    // This reference outlives the nested writes below, which may add other classes: an
    // unordered_map does not move its elements when it grows.
    NativeTraits& traits = it->second;
    if (fresh) {
        // The number is fixed before any member is written, so a member of the same class can
        // already refer to these traits.
        traits.index = mTraitCount++;
        traits.dynamic = info.dynamic();
        for (auto* p : info.allProperties())
            if (p->get && p->set && !p->transient) traits.sealed.push_back(p);
        // The sealed count sits above four flag bits: two sealed members in a dynamic class give
        // 0x2B.
        writeU29(static_cast<uint32_t>(traits.sealed.size() << 4 | (traits.dynamic ? 0x08 : 0) | 0x03));
        writeString(lang::ClassRegistry::instance().aliasOf(info));
        for (auto* p : traits.sealed)
            writeString(p->name);
    } else {
        writeU29(traits.index << 2 | 1);
    }
    // The values carry no names, so they must follow the order in which the sealed names were
    // written.
    for (auto* p : traits.sealed)
        writeValue(p->get(object));
    // The list of named members and its closing empty name belong to dynamic classes only; for a
    // dynamic object without such members the empty name still goes out.
    if (!traits.dynamic) return;
    if (auto* members = object.dynamicMembers()) writeMembers(members->members());
    writeString("");
}

} // namespace platform::utils
