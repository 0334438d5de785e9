/*
 * Formats a register table row as one line of text, its code, range and flags in decimal.
 */
#include "scene/agal/Register.h"

namespace scene::agal {

std::string Register::toString() const {
    return "[Register name=\"" + mName + "\", longName=\"" + mLongName +
           "\", emitCode=" + std::to_string(mEmitCode) + ", range=" + std::to_string(mRange) +
           ", flags=" + std::to_string(mFlags) + "]";
}

} // namespace scene::agal
