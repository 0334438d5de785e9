/*
 * Renders an opcode record as one line of text, numbers in decimal, for tracing.
 */
#include "scene/agal/OpCode.h"

namespace scene::agal {

std::string OpCode::toString() const {
    return "[OpCode name=\"" + mName + "\", numRegister=" + std::to_string(mNumRegister) +
           ", emitCode=" + std::to_string(mEmitCode) + ", flags=" + std::to_string(mFlags) + "]";
}

} // namespace scene::agal
