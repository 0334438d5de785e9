#pragma once

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::utils {

// Encodes values as AMF 3. One writer is one reference scope: strings, objects
// and class traits written twice through the same writer are written once and
// referred to afterwards, so write one top-level value per writer.
//
// A native object whose class has an alias (registerClassAlias) goes out typed
// under that alias with its sealed members (the class table's properties that
// have a getter and a setter and are not transient, base class first), followed
// by its dynamic members when the class is dynamic. An unaliased native object
// goes out anonymous with the same members. Plain objects go out anonymous and
// dynamic, or under their className() when they were read from a class this
// program does not know. Functions go out as undefined, and object members that
// hold one are left out.
class Amf3Writer {
  public:
    // Throws ArgumentError for a cyclic graph (which reference-counted values
    // cannot hold without leaking) and RangeError for nesting deeper than
    // amf3::kMaxDepth or a text or byte array too long for the format.
    void write(const lang::Value& value);
    const std::vector<uint8_t>& bytes() const { return mOut; }

  private:
    struct NativeTraits {
        uint32_t index;
        bool dynamic;
        std::vector<const lang::ClassInfo::Property*> sealed;
    };

    void writeValue(const lang::Value& value);
    void writeByte(uint8_t b) { mOut.push_back(b); }
    void writeU29(uint32_t v);
    void writeInlineLength(size_t n);
    void writeDouble(double d);
    void writeInteger(int64_t i);
    // A text in string-table form (no marker), as values, names and keys are written.
    void writeString(std::string_view s);
    // Writes a reference and returns true when `value` was written before;
    // otherwise enters it in the object table.
    bool writeReference(const lang::Value& value);
    void writeMembers(const std::vector<std::pair<std::string, lang::Value>>& members);
    void writeArray(const lang::Array& array);
    void writeObject(const lang::Object& object);
    void writeNative(const lang::Value& value);
    void writeTyped(const lang::NativeObject& object);

    std::vector<uint8_t> mOut;
    std::unordered_map<std::string, uint32_t> mStrings;
    std::unordered_map<const void*, uint32_t> mObjects;
    // Keeps every object written alive until the writer is done, so that a
    // temporary made by a getter cannot free its address for another object and
    // be taken for it.
    std::vector<lang::Value> mWritten;
    std::unordered_set<const void*> mOpen;
    std::unordered_map<std::string, uint32_t> mObjectTraits;
    std::unordered_map<const lang::ClassInfo*, NativeTraits> mNativeTraits;
    uint32_t mTraitCount = 0;
    int mDepth = 0;
};

} // namespace platform::utils
