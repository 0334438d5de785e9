#pragma once

#include <cstdint>
#include <string>

namespace scene::agal {

// One row of the register table. `range` is the highest valid index for the
// assembly in progress; -1 means the register has no valid index at all.
class Register {
  public:
    Register(std::string name, std::string longName, uint32_t emitCode, int32_t range, uint32_t flags)
        : mEmitCode(emitCode), mName(std::move(name)), mLongName(std::move(longName)), mFlags(flags),
          mRange(range) {}

    uint32_t emitCode() const { return mEmitCode; }
    const std::string& longName() const { return mLongName; }
    const std::string& name() const { return mName; }
    uint32_t flags() const { return mFlags; }
    int32_t range() const { return mRange; }
    std::string toString() const;

  private:
    uint32_t mEmitCode;
    std::string mName;
    std::string mLongName;
    uint32_t mFlags;
    int32_t mRange;
};

} // namespace scene::agal
