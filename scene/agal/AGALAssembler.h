#pragma once

#include "scene/agal/OpCode.h"
#include "scene/agal/Register.h"
#include "scene/agal/Sampler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::utils {
class ByteArray;
}
namespace platform::display3d {
class Context3D;
class Program3D;
} // namespace platform::display3d

namespace scene::agal {

// Turns AGAL assembly text into AGAL byte code for a vertex or a fragment program.
// Faults in the text never throw: they leave a message in error(), go to the trace
// output and give an empty byte array. One instance is reused for many assemblies;
// the register table is shared by all instances and rebuilt by every assembly, so
// assemblies must not overlap (everything runs on the one loop thread).
class AGALAssembler {
  public:
    using ByteArrayPtr = std::shared_ptr<platform::utils::ByteArray>;
    using TraceOutput = std::function<void(const std::string&)>;

    static constexpr const char* REGEXP_OUTER_SPACES = "^\\s+|\\s+$";
    static constexpr int32_t MAX_OPCODES = 2048;
    static constexpr const char* FRAGMENT = "fragment";
    static constexpr const char* VERTEX = "vertex";

    // The tables (filled by init and initregmap; see AGALTables.cpp).
    static bool initialized;
    static std::unordered_map<std::string, std::shared_ptr<OpCode>> OPMAP;
    static std::unordered_map<std::string, std::shared_ptr<Register>> REGMAP;
    static std::unordered_map<std::string, std::shared_ptr<Sampler>> SAMPLEMAP;

    static constexpr uint32_t SAMPLER_TYPE_SHIFT = 8;
    static constexpr uint32_t SAMPLER_DIM_SHIFT = 12;
    static constexpr uint32_t SAMPLER_SPECIAL_SHIFT = 16;
    static constexpr uint32_t SAMPLER_REPEAT_SHIFT = 20;
    static constexpr uint32_t SAMPLER_MIPMAP_SHIFT = 24;
    static constexpr uint32_t SAMPLER_FILTER_SHIFT = 28;

    static constexpr uint32_t REG_WRITE = 1;
    static constexpr uint32_t REG_READ = 2;
    static constexpr uint32_t REG_FRAG = 32;
    static constexpr uint32_t REG_VERT = 64;

    static constexpr uint32_t OP_SCALAR = 1;
    static constexpr uint32_t OP_SPECIAL_TEX = 8;
    static constexpr uint32_t OP_SPECIAL_MATRIX = 16;
    static constexpr uint32_t OP_FRAG_ONLY = 32;
    static constexpr uint32_t OP_VERT_ONLY = 64;
    static constexpr uint32_t OP_NO_DEST = 128;
    static constexpr uint32_t OP_VERSION2 = 256;
    static constexpr uint32_t OP_INCNEST = 512;
    static constexpr uint32_t OP_DECNEST = 1024;

    static constexpr const char* MOV = "mov";
    static constexpr const char* ADD = "add";
    static constexpr const char* SUB = "sub";
    static constexpr const char* MUL = "mul";
    static constexpr const char* DIV = "div";
    static constexpr const char* RCP = "rcp";
    static constexpr const char* MIN = "min";
    static constexpr const char* MAX = "max";
    static constexpr const char* FRC = "frc";
    static constexpr const char* SQT = "sqt";
    static constexpr const char* RSQ = "rsq";
    static constexpr const char* POW = "pow";
    static constexpr const char* LOG = "log";
    static constexpr const char* EXP = "exp";
    static constexpr const char* NRM = "nrm";
    static constexpr const char* SIN = "sin";
    static constexpr const char* COS = "cos";
    static constexpr const char* CRS = "crs";
    static constexpr const char* DP3 = "dp3";
    static constexpr const char* DP4 = "dp4";
    static constexpr const char* ABS = "abs";
    static constexpr const char* NEG = "neg";
    static constexpr const char* SAT = "sat";
    static constexpr const char* M33 = "m33";
    static constexpr const char* M44 = "m44";
    static constexpr const char* M34 = "m34";
    static constexpr const char* DDX = "ddx";
    static constexpr const char* DDY = "ddy";
    static constexpr const char* IFE = "ife";
    static constexpr const char* INE = "ine";
    static constexpr const char* IFG = "ifg";
    static constexpr const char* IFL = "ifl";
    static constexpr const char* ELS = "els";
    static constexpr const char* EIF = "eif";
    static constexpr const char* TED = "ted";
    static constexpr const char* KIL = "kil";
    static constexpr const char* TEX = "tex";
    static constexpr const char* SGE = "sge";
    static constexpr const char* SLT = "slt";
    static constexpr const char* SGN = "sgn";
    static constexpr const char* SEQ = "seq";
    static constexpr const char* SNE = "sne";

    static constexpr const char* VA = "va";
    static constexpr const char* VC = "vc";
    static constexpr const char* VT = "vt";
    static constexpr const char* VO = "vo";
    static constexpr const char* VI = "vi";
    static constexpr const char* FC = "fc";
    static constexpr const char* FT = "ft";
    static constexpr const char* FS = "fs";
    static constexpr const char* FO = "fo";
    static constexpr const char* FD = "fd";

    static constexpr const char* D2 = "2d";
    static constexpr const char* D3 = "3d";
    static constexpr const char* CUBE = "cube";
    static constexpr const char* MIPNEAREST = "mipnearest";
    static constexpr const char* MIPLINEAR = "miplinear";
    static constexpr const char* MIPNONE = "mipnone";
    static constexpr const char* NOMIP = "nomip";
    static constexpr const char* NEAREST = "nearest";
    static constexpr const char* LINEAR = "linear";
    static constexpr const char* CENTROID = "centroid";
    static constexpr const char* SINGLE = "single";
    static constexpr const char* IGNORESAMPLER = "ignoresampler";
    static constexpr const char* REPEAT = "repeat";
    static constexpr const char* WRAP = "wrap";
    static constexpr const char* CLAMP = "clamp";
    static constexpr const char* RGBA = "rgba";
    static constexpr const char* DXT1 = "dxt1";
    static constexpr const char* DXT5 = "dxt5";
    static constexpr const char* VIDEO = "video";

    explicit AGALAssembler(bool debugging = false);

    const std::string& error() const { return mError; }
    const ByteArrayPtr& agalcode() const { return mAgalcode; }
    bool verbose = false;

    // Assembles `vertexsrc` and `fragmentsrc` with `version` and uploads both into a
    // new program of `ctx3d`. The error texts are not consulted: a failed assembly
    // hands its empty byte array to the upload, which rejects it.
    std::shared_ptr<platform::display3d::Program3D> assemble2(platform::display3d::Context3D* ctx3d,
                                                              uint32_t version, std::string_view vertexsrc,
                                                              std::string_view fragmentsrc);
    ByteArrayPtr assemble(std::string_view mode, std::string_view source, uint32_t version = 1,
                          bool ignorelimits = false);

    // Where the diagnostic lines go (the runtime's trace output by default).
    static void setTraceOutput(TraceOutput output);

  private:
    static void init();
    void initregmap(uint32_t version, bool ignorelimits);
    static void trace(const std::string& text);

    // Assembles one operand into the byte code; returns false after setting mError.
    bool emitOperand(const OpCode& op, int j, std::string operand, bool isFrag, int& budget);

    ByteArrayPtr mAgalcode;
    std::string mError;
    bool mDebugEnabled;
    // The options of the most recent line of this call that had angle brackets.
    std::vector<std::string> mOptions;
};

} // namespace scene::agal
