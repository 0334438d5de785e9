#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace util::serialization::json {

// Writes a dynamic value as compact JSON. Plain objects give their members in
// insertion order (functions left out); instances of registered classes give the
// readable, non-transient properties of their class table, base class first.
// Non-finite numbers, null and undefined are written as null.
class JSONEncoder {
  public:
    // Throws ArgumentError when the value contains itself.
    explicit JSONEncoder(const platform::lang::Value& value);

    const std::string& getString() const { return jsonString; }

  private:
    // Each appends its text to jsonString, so deep values are not copied per level.
    void convertToString(const platform::lang::Value& value);
    void escapeString(std::string_view text);
    void arrayToString(const platform::lang::Array& array);
    void objectToString(const platform::lang::Value& object);
    void member(bool& first, std::string_view name, const platform::lang::Value& value);

    std::string jsonString;
    // The containers being written, outermost first: meeting one again is a cycle.
    std::vector<const void*> open;
};

} // namespace util::serialization::json
