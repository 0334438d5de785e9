/*
 * Decodes AGAL byte code into a validated instruction list and answers queries about the registers
 * it uses. decode checks the 7-byte header, then walks the 24-byte instructions in order: opInfo
 * tells which operands an operation has, registerLimit bounds the register indices, and usage
 * masks and highest indices are collected on the way. The first problem ends decoding with an
 * Error, so a caller gets a complete program or none. The const queries then read what decode
 * stored.
 */
#include "platform/display3D/AgalProgram.h"

#include "platform/lang/Error.h"

#include <algorithm>
#include <cstdio>
#include <string>

using platform::lang::Error;

namespace platform::display3d {

namespace {

// What decode needs to know about one operation: its name for messages, which operand fields to
// parse, and in which program type and version it may appear.
struct OpInfo {
    const char* name;
    // False for operations without a result, such as "kil" and the conditionals; decode then
    // leaves the destination field unread.
    bool dest;
    // Counts ordinary register operands. The sampler of a texture instruction is not included, so
    // "tex" has 1 here.
    int sources;
    bool sampler;
    bool fragmentOnly;
    bool version2;
};

// Maps an operation code to its description, or to null for a code that has none. The codes have a
// gap from 0x22 to 0x25, hence two tables.
const OpInfo* opInfo(uint32_t code) {
    // The position in the table is the operation code, so the entries must keep the order of
    // AgalOp: 34 entries for 0x00 to 0x21.
    static const OpInfo table[] = {
        {"mov", true, 1, false, false, false}, {"add", true, 2, false, false, false},
        {"sub", true, 2, false, false, false}, {"mul", true, 2, false, false, false},
        {"div", true, 2, false, false, false}, {"rcp", true, 1, false, false, false},
        {"min", true, 2, false, false, false}, {"max", true, 2, false, false, false},
        {"frc", true, 1, false, false, false}, {"sqt", true, 1, false, false, false},
        {"rsq", true, 1, false, false, false}, {"pow", true, 2, false, false, false},
        {"log", true, 1, false, false, false}, {"exp", true, 1, false, false, false},
        {"nrm", true, 1, false, false, false}, {"sin", true, 1, false, false, false},
        {"cos", true, 1, false, false, false}, {"crs", true, 2, false, false, false},
        {"dp3", true, 2, false, false, false}, {"dp4", true, 2, false, false, false},
        {"abs", true, 1, false, false, false}, {"neg", true, 1, false, false, false},
        {"sat", true, 1, false, false, false}, {"m33", true, 2, false, false, false},
        {"m44", true, 2, false, false, false}, {"m34", true, 2, false, false, false},
        {"ddx", true, 1, false, true, true},   {"ddy", true, 1, false, true, true},
        {"ife", false, 2, false, false, true}, {"ine", false, 2, false, false, true},
        {"ifg", false, 2, false, false, true}, {"ifl", false, 2, false, false, true},
        {"els", false, 0, false, false, true}, {"eif", false, 0, false, false, true},
    };
    // Continues at code 0x26, again in AgalOp order. Code 0x28, for example, gives entry 2, "tex".
    static const OpInfo tail[] = {
        {"ted", true, 1, true, true, true},    {"kil", false, 1, false, true, false},
        {"tex", true, 1, true, true, false},   {"sge", true, 2, false, false, false},
        {"slt", true, 2, false, false, false}, {"sgn", true, 1, false, false, false},
        {"seq", true, 2, false, false, false}, {"sne", true, 2, false, false, false},
    };
    if (code <= 0x21) return &table[code];
    if (code >= 0x26 && code <= 0x2d) return &tail[code - 0x26];
    return nullptr;
}

// Gives the assembler's prefix for a register, for use in messages. Constants, temporaries and
// outputs are spelled differently in the two program types, so the type is needed too.
const char* registerName(AgalRegister r, AgalProgram::Type t) {
    const bool v = t == AgalProgram::Type::Vertex;
    switch (r) {
    case AgalRegister::Attribute:
        return "va";
    case AgalRegister::Constant:
        return v ? "vc" : "fc";
    case AgalRegister::Temporary:
        return v ? "vt" : "ft";
    case AgalRegister::Output:
        return v ? "op" : "oc";
    case AgalRegister::Varying:
        return "v";
    case AgalRegister::Sampler:
        return "fs";
    case AgalRegister::DepthOutput:
        return "od";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "?";
}

// How many registers of a type a program may name (0: none).
int registerLimit(AgalRegister r, AgalProgram::Type t, uint32_t version) {
    // Every version other than 1 gets the larger register sets.
    const bool v1 = version == 1;
    const bool vertex = t == AgalProgram::Type::Vertex;
    switch (r) {
    case AgalRegister::Attribute:
        return vertex ? 8 : 0;
    case AgalRegister::Constant:
        return vertex ? (v1 ? 128 : 251) : (v1 ? 28 : 64);
    case AgalRegister::Temporary:
        return v1 ? 8 : 28;
    // One colour output: several render targets at once are not offered.
    case AgalRegister::Output:
        return 1;
    case AgalRegister::Varying:
        return v1 ? 8 : 12;
    case AgalRegister::Sampler:
        return vertex ? 0 : 8;
    case AgalRegister::DepthOutput:
        // Depth output needs both a fragment program and a version other than 1; otherwise the
        // limit is 0 and checkIndex refuses the register.
        return vertex || v1 ? 0 : 1;
    }
    return 0;
}

// Reads byte by byte, so the result depends neither on the alignment of the data nor on the byte
// order of the machine.
uint16_t read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more shifted by
// 24 would not fit a signed int.
uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

const char* AgalProgram::opName(AgalOp op) {
    const OpInfo* info = opInfo(static_cast<uint32_t>(op));
    return info ? info->name : "?";
}

// Depends on the decoded type and version: 128 for a version 1 vertex program, 64 for a version 2
// fragment program.
uint32_t AgalProgram::constantLimit() const {
    return static_cast<uint32_t>(registerLimit(AgalRegister::Constant, mType, mVersion));
}

// Searches the instructions in program order. The pointer leads into mInstructions, so it lasts no
// longer than this program; null means that no instruction samples the index.
const AgalSampler* AgalProgram::samplerState(int index) const {
    for (const AgalInstruction& ins : mInstructions)
        if ((ins.op == AgalOp::Tex || ins.op == AgalOp::Ted) && ins.sampler.index == index)
            return &ins.sampler;
    return nullptr;
}

// Checks run from the outside in, header before instructions, so that the later reads can rely on
// the sizes already tested.
AgalProgram AgalProgram::decode(std::span<const uint8_t> bytes, Type expected) {
    const std::string what = std::string("AGAL ") + typeName(expected) + " program";
    if (bytes.empty()) throw Error(what + ": the byte code is empty (did its assembly fail?)");
    // The header is 0xa0, four bytes of version, 0xa1 and the program type. The size test comes
    // first because the bytes up to index 6 are read right after it.
    if (bytes.size() < 7 || bytes[0] != 0xa0 || bytes[5] != 0xa1)
        throw Error(what + ": the byte code does not start with an AGAL header");
    if (bytes[6] > 1)
        throw Error(what + ": unknown program type " + std::to_string(bytes[6]) + " in the header");
    const Type actual = bytes[6] == 1 ? Type::Fragment : Type::Vertex;
    if (actual != expected) throw Error(what + ": the byte code is a " + typeName(actual) + " program");
    // For example, 55 bytes leave 48 after the header, which is two instructions; 60 bytes leave
    // 53 and are refused.
    if ((bytes.size() - 7) % 24 != 0)
        throw Error(what + ": " + std::to_string(bytes.size() - 7) +
                    " bytes of instructions is not a whole number of 24-byte instructions");
    if (bytes.size() == 7) throw Error(what + ": the program has no instructions");

    AgalProgram p;
    p.mType = actual;
    p.mVersion = read32(&bytes[1]);
    const size_t count = (bytes.size() - 7) / 24;
    p.mInstructions.reserve(count);
    // Number of conditions open at the current instruction. It must be back at zero after the last
    // one.
    int nesting = 0;
    bool wroteOutput = false;

    for (size_t n = 0; n < count; ++n) {
        // Layout of the 24 bytes: operation code at 0, destination at 4, first source at 8, and
        // second source or sampler at 16.
        const uint8_t* at = &bytes[7 + n * 24];
        const uint32_t code = read32(at);
        const OpInfo* info = opInfo(code);
        // Throws in every case, so the code after a call to it may rely on the tested condition.
        // It copes with a null info, since an unknown code is reported through it as well.
        auto fail = [&](const std::string& problem) {
            throw Error(what + ", instruction " + std::to_string(n) + " (" + (info ? info->name : "?") +
                        "): " + problem);
        };
        // Must stay ahead of the other uses of info, which dereference it without a test.
        if (!info) fail("unknown operation code " + std::to_string(code));
        if (info->version2 && p.mVersion < 2) fail("needs AGAL version 2 or later");
        if (info->fragmentOnly && actual == Type::Vertex) fail("is only allowed in fragment programs");

        AgalInstruction ins;
        ins.op = static_cast<AgalOp>(code);
        // Checks one register index against the limit of its type and notes the highest index per
        // type. The caller must already have checked that the type code is at most 6, because it
        // also indexes mMaxIndex.
        auto checkIndex = [&](AgalRegister r, uint32_t index, const char* role) {
            const int limit = registerLimit(r, actual, p.mVersion);
            // A limit of 0 means that the register type does not exist in this kind of program,
            // which deserves a clearer message than a range error.
            if (limit == 0)
                fail(std::string(role) + " register " + registerName(r, actual) + " is not allowed in " +
                     typeName(actual) + " programs");
            // The limit is a count, so the last valid index is one less: with 8 temporaries vt7
            // passes and vt8 fails.
            if (static_cast<int>(index) >= limit)
                fail(std::string(role) + " register " + registerName(r, actual) + std::to_string(index) +
                     " is out of range (at most " + std::to_string(limit) + " in AGAL version " +
                     std::to_string(p.mVersion) + ")");
            int& maxIndex = p.mMaxIndex[static_cast<int>(r)];
            maxIndex = std::max(maxIndex, static_cast<int>(index));
        };

        if (info->dest) {
            ins.dest.index = read16(at + 4);
            ins.dest.mask = at[6];
            // Tested before the cast, because the value goes on to index the seven entries of
            // mMaxIndex.
            if (at[7] > 6) fail("unknown destination register type " + std::to_string(at[7]));
            ins.dest.type = static_cast<AgalRegister>(at[7]);
            const AgalRegister t = ins.dest.type;
            if (t == AgalRegister::Attribute || t == AgalRegister::Constant || t == AgalRegister::Sampler)
                fail(std::string("destination register ") + registerName(t, actual) + " is read-only");
            if (actual == Type::Fragment && t == AgalRegister::Varying)
                fail("a fragment program cannot write a varying register");
            // The mask has one bit per component. An empty mask would write nothing, and bits
            // above the fourth have no component.
            if (ins.dest.mask == 0 || ins.dest.mask > 0x0f)
                fail("bad write mask " + std::to_string(ins.dest.mask));
            checkIndex(t, ins.dest.index, "destination");
            // Any write to the output register counts, whatever its mask and even inside a
            // condition.
            if (t == AgalRegister::Output) wroteOutput = true;
            // Reached by vertex programs only, as the test above stops fragment programs. The
            // index is below 12 here, so the shift stays inside 32 bits.
            if (t == AgalRegister::Varying) p.mVaryingsWritten |= 1u << ins.dest.index;
        }
        for (int s = 0; s < info->sources; ++s) {
            // Source fields: index in bytes 0 and 1, offset in 2, swizzle in 3, register type in
            // 4, index register type in 5, and the selector in 6 and 7.
            const uint8_t* f = at + 8 + 8 * s;
            AgalSource& src = ins.source[s];
            if (f[4] > 6) fail("unknown source register type " + std::to_string(f[4]));
            src.type = static_cast<AgalRegister>(f[4]);
            src.index = read16(f);
            src.offset = f[2];
            src.swizzle = f[3];
            // Bit 15 of the selector turns relative addressing on; the low two bits choose the
            // component of the index register that holds the address.
            const uint16_t select = read16(f + 6);
            src.relative = (select & 0x8000) != 0;
            if (src.type == AgalRegister::Output || src.type == AgalRegister::DepthOutput)
                fail("source register " + std::string(registerName(src.type, actual)) + " is write-only");
            if (src.type == AgalRegister::Sampler)
                fail("a sampler can only be the third operand of a texture instruction");
            if (src.relative) {
                if (actual == Type::Fragment || src.type != AgalRegister::Constant)
                    fail("relative addressing is only allowed for vertex constants");
                if (f[5] > 2)
                    fail("bad index register type " + std::to_string(f[5]) + " for relative addressing");
                src.indexType = static_cast<AgalRegister>(f[5]);
                src.indexSelect = select & 3;
                // Checks the index register rather than the constant it leads to, since that
                // address is known only when the program runs. The highest constant index
                // therefore does not cover relative reads; usesRelativeAddressing tells a caller
                // about them.
                checkIndex(src.indexType, src.index, "index");
                p.mRelative = true;
            } else {
                checkIndex(src.type, src.index, "source");
            }
            // Matrix operations read three or four consecutive registers.
            int rows = 1;
            // The matrix is the second operand and starts at the named register. In a version 1
            // vertex program, m44 with vc124 reads vc124 to vc127 and passes, while vc125 would
            // need vc128 and fails.
            if (s == 1 && !src.relative &&
                (ins.op == AgalOp::M33 || ins.op == AgalOp::M34 || ins.op == AgalOp::M44)) {
                rows = ins.op == AgalOp::M44 ? 4 : 3;
                checkIndex(src.type, src.index + rows - 1, "matrix");
            }
            // With relative addressing, the register named by the instruction is the index
            // register, so that is the one to mark as used.
            const AgalRegister readType = src.relative ? src.indexType : src.type;
            // Marks each row of a matrix, so m33 with va2 sets bits 2, 3 and 4.
            for (int r = 0; r < rows; ++r) {
                if (readType == AgalRegister::Attribute) p.mAttributes |= 1u << (src.index + r);
                if (readType == AgalRegister::Varying && actual == Type::Fragment)
                    p.mVaryingsRead |= 1u << (src.index + r);
            }
        }
        // The sampler takes the place of the second source. Operations with a sampler list one
        // source, so the loop above has not read these bytes.
        if (info->sampler) {
            const uint8_t* f = at + 16;
            ins.sampler.index = read16(f);
            ins.sampler.lodBias = static_cast<int8_t>(f[2]);
            ins.sampler.word = read32(f + 4);
            const AgalSampler& sm = ins.sampler;
            // The low four bits of the word repeat the register type, which must be the sampler
            // code, 5.
            if ((sm.word & 0xf) != static_cast<uint32_t>(AgalRegister::Sampler))
                fail("the third operand is not a sampler");
            checkIndex(AgalRegister::Sampler, sm.index, "sampler");
            if (sm.format() > 2)
                fail("texture format " + std::to_string(sm.format()) + " of sampler fs" +
                     std::to_string(sm.index) + " is not supported");
            // Only two-dimensional textures are offered: there is no cube or volume texture to bind.
            if (sm.dimension() != 0)
                fail(std::string(sm.dimension() == 1   ? "cube"
                                 : sm.dimension() == 2 ? "3d"
                                                       : "unknown") +
                     " textures are not offered (sampler fs" + std::to_string(sm.index) + ")");
            // Filter and wrap are single choices stored in four bits each. Values above 1 are
            // refused here because repeat() and linear() would treat them like 1.
            if (sm.mipmap() > 2 || ((sm.word >> 28) & 0xf) > 1 || ((sm.word >> 20) & 0xf) > 1)
                fail("bad filter, mip or wrap value in sampler word 0x" + [&] {
                    char buf[16];
                    std::snprintf(buf, sizeof buf, "%08x", sm.word);
                    return std::string(buf);
                }());
            p.mSamplers |= 1u << sm.index;
        }
        if (ins.op == AgalOp::Ife || ins.op == AgalOp::Ine || ins.op == AgalOp::Ifg || ins.op == AgalOp::Ifl)
            ++nesting;
        if (ins.op == AgalOp::Els && nesting == 0) fail("\"els\" without an open condition");
        // Compares before it decrements, and decrements only for "eif". At zero it fails;
        // otherwise it closes the innermost open condition.
        if (ins.op == AgalOp::Eif && nesting-- == 0) fail("\"eif\" without an open condition");
        p.mInstructions.push_back(ins);
    }
    if (nesting != 0)
        throw Error(what + ": " + std::to_string(nesting) + " condition(s) not closed with \"eif\"");
    if (!wroteOutput)
        throw Error(what + (actual == Type::Vertex ? ": never writes the output position (op)"
                                                   : ": never writes the output colour (oc)"));
    return p;
}

} // namespace platform::display3d
