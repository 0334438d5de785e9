#pragma once

#include <cstdint>
#include <string>

namespace scene::agal {

// One row of the instruction table: a mnemonic, its operand count (destination
// included), the code written into the byte code and its OP_ flag bits.
class OpCode {
  public:
    OpCode(std::string name, uint32_t numRegister, uint32_t emitCode, uint32_t flags)
        : mEmitCode(emitCode), mFlags(flags), mName(std::move(name)), mNumRegister(numRegister) {}

    uint32_t emitCode() const { return mEmitCode; }
    uint32_t flags() const { return mFlags; }
    const std::string& name() const { return mName; }
    uint32_t numRegister() const { return mNumRegister; }
    std::string toString() const;

  private:
    uint32_t mEmitCode;
    uint32_t mFlags;
    std::string mName;
    uint32_t mNumRegister;
};

} // namespace scene::agal
