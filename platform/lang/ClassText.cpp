/*
 * Turns a value into its bracketed short class name for messages, using the registry's naming of
 * values.
 */
#include "platform/lang/ClassText.h"

#include "platform/lang/ClassRegistry.h"

namespace platform::lang {

std::string classTextOf(const Value& value) {
    // Handled first, as getQualifiedClassName() would answer "void" or "null".
    if (value.isNullish()) return "[class Object]";
    std::string name = getQualifiedClassName(value);
    const size_t colons = name.rfind("::");
    // "platform.utils::ByteArray" is cut to "ByteArray".
    if (colons != std::string::npos) name.erase(0, colons + 2);
    return "[class " + name + "]";
}

} // namespace platform::lang
