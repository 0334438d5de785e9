/*
 * Builds the "Name: message" text, where the virtual name() supplies the derived class's name, and
 * the ready-made null-reference error.
 */
#include "platform/lang/Error.h"

namespace platform::lang {

std::string Error::toString() const {
    std::string out = name();
    if (!mMessage.empty()) out += ": " + mMessage;
    return out;
}

TypeError nullObjectError() {
    return TypeError("Error #1009: Cannot access a property or method of a null object reference.", 1009);
}

} // namespace platform::lang
