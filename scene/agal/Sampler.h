#pragma once

#include <cstdint>
#include <string>

namespace scene::agal {

// One sampler option word: the shift of the 4-bit field of the sampler word it
// sets (`flag`) and the value it puts there (`mask`).
class Sampler {
  public:
    Sampler(std::string name, uint32_t flag, uint32_t mask)
        : mFlag(flag), mMask(mask), mName(std::move(name)) {}

    uint32_t flag() const { return mFlag; }
    uint32_t mask() const { return mMask; }
    const std::string& name() const { return mName; }
    std::string toString() const;

  private:
    uint32_t mFlag;
    uint32_t mMask;
    std::string mName;
};

} // namespace scene::agal
