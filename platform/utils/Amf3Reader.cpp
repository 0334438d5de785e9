/*
 * Decodes AMF 3 bytes into runtime values by recursive descent: readValue() takes a marker and
 * hands arrays, objects and vectors to methods that call it again for their contents. Strings,
 * objects and traits each have a table that later data refers to by number, so entries must be
 * added in stream order. A reference to an object still being read is refused. Depth, text and
 * sparse array growth are limited, and malformed or short input ends in an exception.
 */
#include "platform/utils/Amf3Reader.h"

#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Date.h"
#include "platform/lang/Error.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "platform/lang/XML.h"
#include "platform/utils/Amf3.h"
#include "platform/utils/ByteArray.h"

#include <bit>
#include <cstdio>

namespace platform::utils {

using lang::Value;

namespace {
void setMember(const Value& target, const std::string& name, Value value) {
    if (target.isNative())
        target.asNative()->setProperty(name, value); // unknown members of a sealed class are dropped
    else
        target.asObject()->set(name, std::move(value));
}
} // namespace

// An input of 1 MB may build 64 + 16 = 80 MB of text.
Amf3Reader::Amf3Reader(std::span<const uint8_t> bytes)
    : mIn(bytes), mTextBudget(amf3::kTextAllowance + 16 * bytes.size()) {}

// Always throws; callers rely on it not to return. The position reported is that of the next
// unread byte, so it usually lies just past the faulty item.
void Amf3Reader::corrupt(const std::string& what) const {
    throw lang::Error("Invalid AMF 3 data at byte " + std::to_string(mPos) + ": " + what + ".");
}

// Checks before moving, so a failed call leaves the position alone. The pointer leads into the
// input itself; nothing is copied.
const uint8_t* Amf3Reader::take(size_t n) {
    if (remaining() < n) throw lang::EOFError("Error #2030: End of file was encountered.", 2030);
    const uint8_t* p = mIn.data() + mPos;
    mPos += n;
    return p;
}

uint8_t Amf3Reader::readByte() {
    return *take(1);
}

// Up to three bytes give 7 bits each, their top bit saying that more follow; a fourth gives all 8,
// making 29. The bytes 0x81 0x00 read as 1 << 7 | 0 = 128.
uint32_t Amf3Reader::readU29() {
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        uint8_t b = readByte();
        if (!(b & 0x80)) return v << 7 | b;
        v = v << 7 | (b & 0x7F);
    }
    return v << 8 | readByte();
}

// The bytes come most significant first and are assembled by shifts, whatever the machine's byte
// order.
double Amf3Reader::readDouble() {
    const uint8_t* p = take(8);
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | p[i];
    return std::bit_cast<double>(bits);
}

// `itemSize` is the least number of bytes an item can take and must not be 0. With 20 bytes left,
// at most 2 doubles pass. Checking first keeps a short input from causing a huge reservation, and
// dividing avoids an overflowing product.
void Amf3Reader::checkCount(uint32_t count, size_t itemSize) const {
    if (count > remaining() / itemSize)
        throw lang::EOFError("Error #2030: End of file was encountered.", 2030);
}

void Amf3Reader::spendText(size_t bytes) {
    if (bytes > mTextBudget)
        corrupt("more text than the input allows (" + std::to_string(amf3::kTextAllowance >> 20) +
                " MB beyond 16 times its size)");
    mTextBudget -= bytes;
}

// The low bit tells an inline text from a reference: 0x07 is followed by 3 bytes of text, while
// 0x02 repeats table entry 1.
std::string Amf3Reader::readString() {
    uint32_t u = readU29();
    if (!(u & 1)) {
        uint32_t index = u >> 1;
        if (index >= mStrings.size())
            corrupt("string reference " + std::to_string(index) + " of " + std::to_string(mStrings.size()));
        // A repeat costs as much budget as the first reading, since it builds another copy.
        spendText(mStrings[index].size());
        return mStrings[index];
    }
    size_t length = u >> 1;
    const uint8_t* p = take(length);
    spendText(length);
    std::string s(reinterpret_cast<const char*>(p), length);
    // The format never numbers the empty string; storing it would shift every later reference.
    if (!s.empty()) mStrings.push_back(s);
    return s;
}

// Takes the whole U29, low bit clear: 4 means object 2.
Value Amf3Reader::reference(uint32_t u29) {
    uint32_t index = u29 >> 1;
    if (index >= mObjects.size())
        corrupt("object reference " + std::to_string(index) + " of " + std::to_string(mObjects.size()));
    if (mOpen[index])
        corrupt("object reference " + std::to_string(index) + " to an enclosing object (cyclic data)");
    return mObjects[index];
}

// Containers call this before reading their contents, so an outer object gets a lower number than
// those inside it. mOpen runs parallel to mObjects; the caller clears its flag once the value is
// complete.
size_t Amf3Reader::enter(Value value) {
    mObjects.push_back(std::move(value));
    mOpen.push_back(true);
    return mObjects.size() - 1;
}

// Resets nothing, so a further call goes on from the current position with the same tables and
// budgets.
Value Amf3Reader::read() {
    return readValue();
}

Value Amf3Reader::readValue() {
    if (mDepth >= amf3::kMaxDepth)
        corrupt("values nested deeper than " + std::to_string(amf3::kMaxDepth) + " levels");
    // A destructor lowers the depth again on each return and also when an exception passes
    // through.
    struct Depth {
        int& d;
        ~Depth() { --d; }
    } depth{++mDepth};

    uint8_t marker = readByte();
    switch (marker) {
    case amf3::Undefined:
        return Value();
    case amf3::Null:
        return Value::null();
    case amf3::False:
        return Value(false);
    case amf3::True:
        return Value(true);
    case amf3::Integer: {
        // 0x1FFFFFFF shifted left by 3 is 0xFFFFFFF8, which is -8 as a signed number and -1 after
        // the shift back.
        uint32_t u = readU29();
        // Sign-extend the 29-bit value.
        return Value(static_cast<int32_t>(u << 3) >> 3);
    }
    case amf3::Double:
        return Value(readDouble());
    case amf3::String:
        return Value(readString());
    case amf3::XmlDocument:
    case amf3::Xml:
    case amf3::ByteArray: {
        uint32_t u = readU29();
        if (!(u & 1)) return reference(u);
        size_t length = u >> 1;
        const uint8_t* p = take(length);
        Value value;
        if (marker == amf3::ByteArray)
            value = Value(std::make_shared<ByteArray>(std::vector<uint8_t>(p, p + length)));
        else
            value = Value(lang::XML::parse(std::string_view(reinterpret_cast<const char*>(p), length)));
        // The value holds no references to others, so it is closed as soon as it is entered.
        mOpen[enter(value)] = false;
        return value;
    }
    case amf3::Date: {
        uint32_t u = readU29();
        if (!(u & 1)) return reference(u);
        Value value(lang::Date::make(readDouble()));
        mOpen[enter(value)] = false;
        return value;
    }
    case amf3::Array:
        return readArray();
    case amf3::Object:
        return readObject();
    case amf3::VectorInt:
    case amf3::VectorUInt:
    case amf3::VectorDouble:
    case amf3::VectorObject:
        return readVector(marker);
    case amf3::Dictionary:
        corrupt("dictionaries are not supported");
    default: {
        // Steps back so that the message gives the position of the marker itself.
        --mPos;
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", marker);
        corrupt(std::string("unknown type marker ") + hex);
    }
    }
}

Value Amf3Reader::readArray() {
    uint32_t u = readU29();
    if (!(u & 1)) return reference(u);
    uint32_t dense = u >> 1;
    auto array = lang::Array::make();
    size_t index = enter(Value(array));

    // Named members precede the dense items in the stream but are held back, because placing an
    // index needs the dense length.
    std::vector<std::pair<std::string, Value>> named;
    for (std::string key = readString(); !key.empty(); key = readString())
        named.emplace_back(std::move(key), readValue());
    checkCount(dense, 1);
    for (uint32_t i = 0; i < dense; ++i)
        array->push(readValue());
    // Members named by an index past the dense part are the items after a hole.
    for (auto& [key, value] : named) {
        uint32_t i;
        if (lang::Array::parseIndex(key, i)) {
            // With 3 dense items, the key "5" needs 5 + 1 - 3 = 3 more places. These are paid from
            // mSparseBudget, or a few bytes naming a huge index could demand a huge array; a key
            // that cannot pay stays a named member.
            size_t growth = i < array->length() ? 0 : size_t(i) + 1 - array->length();
            if (growth <= mSparseBudget) {
                mSparseBudget -= growth;
                array->set(i, std::move(value));
                continue;
            }
        }
        array->named().set(key, std::move(value));
    }
    mOpen[index] = false;
    return Value(array);
}

// Expects the low bit of `u` to be set. Bit 1 marks inline traits, bit 2 an externalizable class,
// bit 3 dynamic members, and the rest counts sealed names: 0x1B is dynamic with one sealed name,
// while 0x05 refers to traits 1.
std::shared_ptr<const Amf3Reader::Traits> Amf3Reader::readTraits(uint32_t u) {
    if (!(u & 2)) {
        uint32_t index = u >> 2;
        if (index >= mTraits.size())
            corrupt("traits reference " + std::to_string(index) + " of " + std::to_string(mTraits.size()));
        return mTraits[index];
    }
    // Only the class itself knows the layout of such a body, so it could not even be skipped.
    if (u & 4) corrupt("externalizable class \"" + readString() + "\" is not supported");
    auto traits = std::make_shared<Traits>();
    traits->dynamic = (u & 8) != 0;
    uint32_t count = u >> 4;
    traits->className = readString();
    checkCount(count, 1);
    traits->sealed.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        traits->sealed.push_back(readString());
        traits->sealedText += traits->sealed.back().size();
    }
    mTraits.push_back(traits);
    return traits;
}

Value Amf3Reader::readObject() {
    uint32_t u = readU29();
    if (!(u & 1)) return reference(u);
    auto traits = readTraits(u);
    // Charged for each object, because many objects can share one set of traits by a short
    // reference and still carry all its names.
    spendText(traits->sealedText);

    Value target;
    if (!traits->className.empty()) {
        auto* info = lang::ClassRegistry::instance().findByAlias(traits->className);
        if (info && info->factory()) target = Value(info->factory()());
    }
    // Without a registered alias and factory the data goes into a plain Object that keeps the
    // class name.
    if (!target.isNative()) {
        auto object = lang::Object::make();
        object->setClassName(traits->className);
        target = Value(object);
    }
    size_t index = enter(target);
    // Sealed values carry no names; they follow in the order the traits list them.
    for (auto& name : traits->sealed)
        setMember(target, name, readValue());
    if (traits->dynamic) {
        for (std::string name = readString(); !name.empty(); name = readString())
            setMember(target, name, readValue());
    }
    mOpen[index] = false;
    return target;
}

Value Amf3Reader::readVector(uint8_t marker) {
    uint32_t u = readU29();
    if (!(u & 1)) return reference(u);
    uint32_t count = u >> 1;
    readByte();                                     // the fixed-length flag has no meaning for an Array
    // Must be read although it is dropped: it moves the position on and may add to the string
    // table that later references count on.
    if (marker == amf3::VectorObject) readString(); // the element type's name
    // A double takes 8 bytes and an integer 4, while a nested value needs at least its marker
    // byte.
    checkCount(count, marker == amf3::VectorDouble ? 8 : marker == amf3::VectorObject ? 1 : 4);
    auto array = lang::Array::make();
    size_t index = enter(Value(array));
    for (uint32_t i = 0; i < count; ++i) {
        if (marker == amf3::VectorDouble) {
            array->push(Value(readDouble()));
        } else if (marker == amf3::VectorObject) {
            array->push(readValue());
        } else {
            const uint8_t* p = take(4);
            // The casts come before the shifts so that a high first byte cannot run into an int's
            // sign bit. Four 0xFF bytes give -1 for VectorInt and 4294967295 for VectorUInt.
            uint32_t bits = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
            array->push(marker == amf3::VectorInt ? Value(static_cast<int32_t>(bits)) : Value(bits));
        }
    }
    mOpen[index] = false;
    return Value(array);
}

} // namespace platform::utils
