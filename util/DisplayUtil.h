#pragma once

#include "platform/lang/Value.h"

namespace util {

// Helpers over the classic display list and plain objects. (Another package
// has an unrelated DisplayUtil; this one is always named util::DisplayUtil.)
class DisplayUtil {
public:
    DisplayUtil() = delete;

    // Luminance weights of the grey-out filter.
    static constexpr double rLum = 0.2225;
    static constexpr double gLum = 0.7169;
    static constexpr double bLum = 0.0606;

    // A deep copy of `source` (see DeepCopy). It registers no class alias:
    // copying never changes how other objects are serialised.
    static platform::lang::Value cloneObject(const platform::lang::Value& source);
};

} // namespace util
