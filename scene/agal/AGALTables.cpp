// The vocabulary of the assembler: instruction, register and sampler option tables.
#include "scene/agal/AGALAssembler.h"

namespace scene::agal {

// Tested by the constructor and set by init, so the fixed tables are filled once per process.
bool AGALAssembler::initialized = false;
// No assembler may be constructed before these maps exist, so none from a static initialiser in
// another file.
std::unordered_map<std::string, std::shared_ptr<OpCode>> AGALAssembler::OPMAP;
// Stays empty until the first assemble, which calls initregmap.
std::unordered_map<std::string, std::shared_ptr<Register>> AGALAssembler::REGMAP;
std::unordered_map<std::string, std::shared_ptr<Sampler>> AGALAssembler::SAMPLEMAP;

// Fills the two tables that do not depend on the version. Registers are left to initregmap, whose
// limits change from one assembly to the next.
void AGALAssembler::init() {
    initialized = true;

    struct OpRow {
        const char* name;
        uint32_t numRegister;
        uint32_t emitCode;
        uint32_t flags;
    };
    // numRegister is the exact number of operands assemble demands, destination included: "mul"
    // has 3 for one destination and two sources, while "ife" has 2, both sources because of
    // OP_NO_DEST.
    const OpRow ops[] = {
        {MOV, 2, 0x00, 0},
        {ADD, 3, 0x01, 0},
        {SUB, 3, 0x02, 0},
        {MUL, 3, 0x03, 0},
        {DIV, 3, 0x04, 0},
        {RCP, 2, 0x05, 0},
        {MIN, 3, 0x06, 0},
        {MAX, 3, 0x07, 0},
        {FRC, 2, 0x08, 0},
        {SQT, 2, 0x09, 0},
        {RSQ, 2, 0x0a, 0},
        {POW, 3, 0x0b, 0},
        {LOG, 2, 0x0c, 0},
        {EXP, 2, 0x0d, 0},
        {NRM, 2, 0x0e, 0},
        {SIN, 2, 0x0f, 0},
        {COS, 2, 0x10, 0},
        {CRS, 3, 0x11, 0},
        {DP3, 3, 0x12, 0},
        {DP4, 3, 0x13, 0},
        {ABS, 2, 0x14, 0},
        {NEG, 2, 0x15, 0},
        {SAT, 2, 0x16, 0},
        {M33, 3, 0x17, OP_SPECIAL_MATRIX},
        {M44, 3, 0x18, OP_SPECIAL_MATRIX},
        {M34, 3, 0x19, OP_SPECIAL_MATRIX},
        {DDX, 2, 0x1a, OP_VERSION2 | OP_FRAG_ONLY},
        {DDY, 2, 0x1b, OP_VERSION2 | OP_FRAG_ONLY},
        {IFE, 2, 0x1c, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_SCALAR},
        {INE, 2, 0x1d, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_SCALAR},
        {IFG, 2, 0x1e, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_SCALAR},
        {IFL, 2, 0x1f, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_SCALAR},
        {ELS, 0, 0x20, OP_NO_DEST | OP_VERSION2 | OP_INCNEST | OP_DECNEST | OP_SCALAR},
        {EIF, 0, 0x21, OP_NO_DEST | OP_VERSION2 | OP_DECNEST | OP_SCALAR},
        {TED, 3, 0x26, OP_FRAG_ONLY | OP_SPECIAL_TEX | OP_VERSION2},
        {KIL, 1, 0x27, OP_NO_DEST | OP_FRAG_ONLY},
        {TEX, 3, 0x28, OP_FRAG_ONLY | OP_SPECIAL_TEX},
        {SGE, 3, 0x29, 0},
        {SLT, 3, 0x2a, 0},
        {SGN, 2, 0x2b, 0},
        {SEQ, 3, 0x2c, 0},
        {SNE, 3, 0x2d, 0},
    };
    for (const OpRow& r : ops)
        OPMAP[r.name] = std::make_shared<OpCode>(r.name, r.numRegister, r.emitCode, r.flags);

    // flag is the bit position of the option's field and mask the value placed there: "linear" is
    // 1 at bit 28, or 0x10000000.
    struct SamplerRow {
        const char* name;
        uint32_t flag;
        uint32_t mask;
    };
    // Rows with value 0 are not idle: emitOperand clears the field first, so "clamp" after
    // "repeat" takes the repeat bit away again.
    const SamplerRow samplers[] = {
        {RGBA, SAMPLER_TYPE_SHIFT, 0},        {DXT1, SAMPLER_TYPE_SHIFT, 1},
        {DXT5, SAMPLER_TYPE_SHIFT, 2},        {VIDEO, SAMPLER_TYPE_SHIFT, 3},
        {D2, SAMPLER_DIM_SHIFT, 0},           {D3, SAMPLER_DIM_SHIFT, 2},
        {CUBE, SAMPLER_DIM_SHIFT, 1},         {MIPNEAREST, SAMPLER_MIPMAP_SHIFT, 1},
        {MIPLINEAR, SAMPLER_MIPMAP_SHIFT, 2}, {MIPNONE, SAMPLER_MIPMAP_SHIFT, 0},
        {NOMIP, SAMPLER_MIPMAP_SHIFT, 0},     {NEAREST, SAMPLER_FILTER_SHIFT, 0},
        {LINEAR, SAMPLER_FILTER_SHIFT, 1},    {CENTROID, SAMPLER_SPECIAL_SHIFT, 1},
        {SINGLE, SAMPLER_SPECIAL_SHIFT, 2},   {IGNORESAMPLER, SAMPLER_SPECIAL_SHIFT, 4},
        {REPEAT, SAMPLER_REPEAT_SHIFT, 1},    {WRAP, SAMPLER_REPEAT_SHIFT, 1},
        {CLAMP, SAMPLER_REPEAT_SHIFT, 0},
    };
    for (const SamplerRow& r : samplers)
        SAMPLEMAP[r.name] = std::make_shared<Sampler>(r.name, r.flag, r.mask);
}

// Replaces the records for the given version. It must run before any operand is encoded, since
// emitOperand takes both names and limits from here.
void AGALAssembler::initregmap(uint32_t version, bool ignorelimits) {
    // The two ranges are highest indices, not counts: one for version 1, the other for every other
    // version number.
    struct RegRow {
        const char* name;
        const char* longName;
        uint32_t emitCode;
        int32_t rangeV1;
        int32_t rangeOther;
        uint32_t flags;
    };
    const RegRow regs[] = {
        {VA, "vertex attribute", 0, 7, 7, REG_VERT | REG_READ},
        {VC, "vertex constant", 1, 127, 250, REG_VERT | REG_READ},
        {VT, "vertex temporary", 2, 7, 27, REG_VERT | REG_WRITE | REG_READ},
        {VO, "vertex output", 3, 0, 0, REG_WRITE | REG_VERT},
        {VI, "varying", 4, 7, 11, REG_VERT | REG_FRAG | REG_READ | REG_WRITE},
        {FC, "fragment constant", 1, 27, 63, REG_FRAG | REG_READ},
        {FT, "fragment temporary", 2, 7, 27, REG_FRAG | REG_WRITE | REG_READ},
        {FS, "texture sampler", 5, 7, 7, REG_FRAG | REG_READ},
        {FO, "fragment output", 3, 0, 3, REG_FRAG | REG_WRITE},
        {FD, "fragment depth output", 6, -1, 0, REG_FRAG | REG_WRITE},
    };
    for (const RegRow& r : regs) {
        // For "vc" this gives 127 in version 1 and 250 in version 2; ignorelimits puts 1024 in
        // place of every range, whatever the version.
        const int32_t range = ignorelimits ? 1024 : (version == 1 ? r.rangeV1 : r.rangeOther);
        REGMAP[r.name] = std::make_shared<Register>(r.name, r.longName, r.emitCode, range, r.flags);
    }
    // An alias is the very record of its target, so it carries the target's name.
    const std::pair<const char*, const char*> aliases[] = {
        {"op", VO}, {"i", VI}, {"v", VI}, {"oc", FO}, {"od", FD}, {"fi", VI},
    };
    // Must follow the loop above. Run earlier, the aliases would keep the records of the previous
    // assembly, or null pointers on the first one, when the targets are not yet entered.
    for (const auto& [alias, target] : aliases)
        REGMAP[alias] = REGMAP[target];
}

} // namespace scene::agal
