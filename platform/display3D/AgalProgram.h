#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::display3d {

// Register type codes of AGAL byte code.
enum class AgalRegister : uint8_t {
    Attribute = 0,
    Constant = 1,
    Temporary = 2,
    Output = 3,
    Varying = 4,
    Sampler = 5,
    DepthOutput = 6,
};

struct AgalDestination {
    AgalRegister type = AgalRegister::Temporary;
    uint16_t index = 0;
    uint8_t mask = 0x0f; // bit 0 x .. bit 3 w
};

struct AgalSource {
    AgalRegister type = AgalRegister::Temporary;
    uint16_t index = 0;
    uint8_t swizzle = 0xe4; // two bits per result component
    bool relative = false;
    // Relative addressing: constant[indexRegister.select + offset]; `index` then
    // names the index register.
    AgalRegister indexType = AgalRegister::Attribute;
    uint8_t indexSelect = 0;
    uint8_t offset = 0;

    uint8_t component(int k) const { return (swizzle >> (2 * k)) & 3; }
};

// The sampler field of a texture instruction: the 4-bit fields of the sampler word.
struct AgalSampler {
    uint16_t index = 0;
    int8_t lodBias = 0; // eighths
    uint32_t word = 5;

    uint32_t format() const { return (word >> 8) & 0xf; }     // 0 rgba, 1 dxt1, 2 dxt5, 3 video
    uint32_t dimension() const { return (word >> 12) & 0xf; } // 0 2d, 1 cube, 2 3d
    uint32_t special() const { return (word >> 16) & 0xf; }
    bool repeat() const { return ((word >> 20) & 0xf) != 0; }
    uint32_t mipmap() const { return (word >> 24) & 0xf; } // 0 none, 1 nearest, 2 linear
    bool linear() const { return ((word >> 28) & 0xf) != 0; }
};

enum class AgalOp : uint32_t {
    Mov = 0x00,
    Add,
    Sub,
    Mul,
    Div,
    Rcp,
    Min,
    Max,
    Frc,
    Sqt,
    Rsq,
    Pow,
    Log,
    Exp,
    Nrm,
    Sin,
    Cos,
    Crs,
    Dp3,
    Dp4,
    Abs,
    Neg,
    Sat,
    M33,
    M44,
    M34,
    Ddx,
    Ddy,
    Ife,
    Ine,
    Ifg,
    Ifl,
    Els,
    Eif,
    Ted = 0x26,
    Kil,
    Tex,
    Sge,
    Slt,
    Sgn,
    Seq,
    Sne,
};

struct AgalInstruction {
    AgalOp op = AgalOp::Mov;
    AgalDestination dest;
    AgalSource source[2];
    AgalSampler sampler;
};

// One decoded and validated AGAL program. Decoding refuses anything a GPU could
// not run exactly: a bad header, an empty program, unknown codes, registers out
// of range or in the wrong program type, writes to read-only registers, unbalanced
// conditionals, sampler words with unknown values, and a program that never
// writes its output. Every refusal is an Error with a message that says what and
// where, never a crash or a silent draw of nothing.
class AgalProgram {
  public:
    enum class Type { Vertex, Fragment };

    static AgalProgram decode(std::span<const uint8_t> bytes, Type expected);

    Type type() const { return mType; }
    uint32_t version() const { return mVersion; }
    const std::vector<AgalInstruction>& instructions() const { return mInstructions; }

    // Highest register index used, per register type (-1: none).
    int maxIndex(AgalRegister type) const { return mMaxIndex[static_cast<int>(type)]; }
    bool usesRelativeAddressing() const { return mRelative; }
    // The constant registers a program of this version may use.
    uint32_t constantLimit() const;
    // Bit i set: va<i>, v<i> or fs<i> used.
    uint32_t attributesUsed() const { return mAttributes; }
    uint32_t varyingsRead() const { return mVaryingsRead; }
    uint32_t varyingsWritten() const { return mVaryingsWritten; }
    uint32_t samplersUsed() const { return mSamplers; }
    // The sampler field of the first instruction that samples `index`.
    const AgalSampler* samplerState(int index) const;

    static const char* opName(AgalOp op);
    static const char* typeName(Type t) { return t == Type::Vertex ? "vertex" : "fragment"; }

  private:
    Type mType = Type::Vertex;
    uint32_t mVersion = 1;
    std::vector<AgalInstruction> mInstructions;
    int mMaxIndex[7] = {-1, -1, -1, -1, -1, -1, -1};
    bool mRelative = false;
    uint32_t mAttributes = 0;
    uint32_t mVaryingsRead = 0;
    uint32_t mVaryingsWritten = 0;
    uint32_t mSamplers = 0;
};

} // namespace platform::display3d
