/*
 * Formats a sampler option as text, its shift and value in decimal.
 */
#include "scene/agal/Sampler.h"

namespace scene::agal {

std::string Sampler::toString() const {
    return "[Sampler name=\"" + mName + "\", flag=\"" + std::to_string(mFlag) +
           "\", mask=" + std::to_string(mMask) + "]";
}

} // namespace scene::agal
