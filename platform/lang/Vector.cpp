/*
 * Builds and throws the vector index error outside the template, so Vector.h need not include
 * Error.h itself.
 */
#include "platform/lang/Vector.h"

#include "platform/lang/Error.h"

namespace platform::lang {

void throwVectorIndexError(int64_t index, uint32_t length) {
    throw RangeError("Error #1125: The index " + std::to_string(index) + " is out of range " +
                         std::to_string(length) + ".",
                     1125);
}

} // namespace platform::lang
