#pragma once
// What several controls' setters and handlers share: a style stored only when it
// changes (so an unchanged value invalidates nothing), the keys a pressed control
// answers, and the coercion error a wrongly typed value gets.
#include "platform/lang/Error.h"
#include "platform/lang/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ui::controls::setters {

constexpr uint32_t KEY_ESCAPE = 27;
constexpr uint32_t KEY_SPACE = 32;

// Numbers compare as the runtime compares them: NaN equals nothing, so storing
// NaN always counts as a change.
inline bool storeNumber(double& field, double value) {
    if (field == value) return false;
    field = value;
    return true;
}

inline bool storeText(std::string& field, std::string_view value) {
    if (field == value) return false;
    field.assign(value);
    return true;
}

inline platform::lang::TypeError coercionError(const platform::lang::Value& value, const char* type) {
    return platform::lang::TypeError(
        "Type Coercion failed: cannot convert " + value.toString() + " to " + type + ".", 1034);
}

} // namespace ui::controls::setters
