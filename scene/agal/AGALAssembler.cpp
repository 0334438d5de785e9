/*
 * Translates shader assembly text line by line into little-endian byte code, stopping at the first
 * error. assemble writes a seven-byte header, then splits each line into options, a mnemonic
 * looked up in OPMAP and operand texts, which emitOperand encodes with the help of REGMAP and
 * SAMPLEMAP. Each instruction takes 24 bytes: four for the opcode and 20 for the operands, padded
 * with zeros. The two methods share mError, mOptions and mAgalcode; a non-empty mError ends the
 * loop and empties the output. assemble2 runs both programs through assemble and uploads the
 * results.
 */
#include "scene/agal/AGALAssembler.h"

#include "platform/Trace.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/Program3D.h"
#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/NumberFormat.h"
#include "platform/lang/RegExp.h"
#include "platform/lang/StringRegex.h"
#include "platform/lang/Utf16.h"
#include "platform/lang/Value.h"
#include "platform/utils/ByteArray.h"

#include <chrono>
#include <cmath>

using platform::lang::NumberFormat;
using platform::lang::RegExp;
using platform::lang::Value;
using platform::utils::ByteArray;

namespace scene::agal {

namespace {

// Holds the one output shared by all instances; as a function-local static it is built on first
// use, before setTraceOutput can assign to it.
AGALAssembler::TraceOutput& traceOutput() {
    static AGALAssembler::TraceOutput output = [](const std::string& text) { platform::trace(text); };
    return output;
}

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isComponent(char c) {
    return c == 'x' || c == 'y' || c == 'z' || c == 'w';
}

// Line breaks: every run of form feed, line feed, carriage return and vertical
// tab counts as one, so empty lines do not count while a line of blanks does.
std::vector<std::string> splitLines(std::string_view source) {
    // The list starts with one line, so an empty source gives one empty line, and "a\r\n\nb" gives
    // two. Line numbers in messages count these pieces from zero.
    std::vector<std::string> lines(1);
    bool inBreak = false;
    for (char c : source) {
        if (c == '\f' || c == '\n' || c == '\r' || c == '\v') {
            if (!inBreak) lines.emplace_back();
            inBreak = true;
        } else {
            lines.back() += c;
            inBreak = false;
        }
    }
    return lines;
}

// The first match of "(\.[xyzw]{1,maxLen})" (case-sensitive), without the dot.
std::string findComponents(const std::string& text, size_t maxLen) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '.') continue;
        size_t n = 0;
        // A dot with no component letter after it is passed over and the search goes on; letters
        // beyond maxLen are left out, so ".xyzwx" with 4 gives "xyzw".
        while (n < maxLen && i + 1 + n < text.size() && isComponent(text[i + 1 + n]))
            ++n;
        if (n > 0) return text.substr(i + 1, n);
    }
    return {};
}

// A component letter's value: its code minus that of "x" as an unsigned number,
// and every value above 2 becomes 3 (so "w" gives 3).
uint32_t componentValue(char c) {
    // The code of "w" is one below that of "x", so the subtraction wraps to 0xffffffff and the
    // next line turns it into 3.
    const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(c)) - static_cast<uint32_t>('x');
    return v > 2 ? 3 : v;
}

// An option word that is not in the sampler table sets the level-of-detail bias
// when it reads as a plain decimal number.
double parseBias(const std::string& word) {
    // NOTE: an expression keeps its last match, so each thread gets its own.
    static thread_local RegExp decimal(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)");
    // NaN marks a word that is neither a table option nor a number.
    if (!decimal.test(word)) return std::nan("");
    return NumberFormat::parseFloat(word);
}

} // namespace

// The first instance fills the opcode and sampler tables for all later ones. The register table
// has to wait for assemble, because its limits depend on the version.
AGALAssembler::AGALAssembler(bool debugging) : mDebugEnabled(debugging) {
    if (!initialized) init();
}

void AGALAssembler::setTraceOutput(TraceOutput output) {
    traceOutput() = std::move(output);
}

void AGALAssembler::trace(const std::string& text) {
    // An empty function set through setTraceOutput silences the diagnostics.
    if (traceOutput()) traceOutput()(text);
}

AGALAssembler::ByteArrayPtr AGALAssembler::assemble(std::string_view mode, std::string_view source,
                                                    uint32_t version, bool ignorelimits) {
    const auto start = std::chrono::steady_clock::now();
    // A new array per call leaves earlier results untouched; assemble2 needs this to keep the
    // vertex code while the fragment code is built.
    mAgalcode = ByteArray::make();
    mError.clear();
    mOptions.clear();

    const bool isFrag = mode == FRAGMENT;
    // A bad mode does not return at once: the loop condition sees the message and runs no line,
    // and the error path at the end removes the header.
    if (!isFrag && mode != VERTEX)
        mError = "ERROR: mode needs to be \"" + std::string(FRAGMENT) + "\" or \"" + VERTEX + "\" but is \"" +
                 std::string(mode) + "\".";

    ByteArray& out = *mAgalcode;
    // The byte order must be set before the version is written. A vertex program of version 1 then
    // starts a0 01 00 00 00 a1 00.
    out.setEndian(platform::utils::Endian::LITTLE);
    out.writeByte(0xa0);
    out.writeUnsignedInt(version);
    out.writeByte(0xa1);
    out.writeByte(isFrag ? 1 : 0);

    initregmap(version, ignorelimits);

    // The bracketed form comes first, so that "vc[va0.x+4].xy" is found as one operand and not as
    // separate registers.
    static thread_local RegExp operandPattern(
        R"(vc\[([vof][acostdip]?)(\d*)?(\.[xyzw](\+\d{1,3})?)?\](\.[xyzw]{1,4})?|([vof][acostdip]?)(\d*)?(\.[xyzw]{1,4})?)",
        "gi");

    const std::vector<std::string> lines = splitLines(source);
    size_t i = 0;
    int32_t nops = 0;
    for (; i < lines.size() && mError.empty(); ++i) {
        std::string line(NumberFormat::trim(lines[i]));
        // The comment goes before options are looked for, so angle brackets inside a comment have
        // no effect.
        if (const size_t comment = line.find("//"); comment != std::string::npos) line.erase(comment);

        // Options: from the first "<" that has a ">" anywhere after it to the end of
        // the line, text after the ">" included.
        if (const size_t open = line.find('<');
            open != std::string::npos && line.find('>', open + 1) != std::string::npos) {
            // Cleared only when the line has its own options; a line without brackets keeps those
            // of an earlier line.
            mOptions.clear();
            std::string word;
            // Runs one step past the end so that a word reaching the end of the line is stored
            // too. "<2d,linear,-1.5>" gives "2d", "linear" and "-1.5".
            for (size_t k = open; k <= line.size(); ++k) {
                const char c = k < line.size() ? line[k] : '\0';
                if (k < line.size() && (isWordChar(c) || c == '.' || c == '-' || c == '+')) {
                    word += c;
                } else if (!word.empty()) {
                    mOptions.push_back(std::move(word));
                    word.clear();
                }
            }
            // Option words must not reach the operand search: "video" alone would match as "vi"
            // and "o".
            line.erase(open);
        }

        std::shared_ptr<OpCode> opFound;
        const bool hasMnemonic =
            line.size() >= 3 && isWordChar(line[0]) && isWordChar(line[1]) && isWordChar(line[2]);
        if (hasMnemonic)
            if (auto it = OPMAP.find(line.substr(0, 3)); it != OPMAP.end()) opFound = it->second;
        if (mDebugEnabled) trace(opFound ? opFound->toString() : "null");
        if (!opFound) {
            // An unknown mnemonic is only a warning and the line is skipped; what remains of blank
            // or comment-only lines is too short to be reported.
            if (platform::lang::Utf16::length(line) >= 3)
                trace("warning: bad line " + std::to_string(i) + ": " + lines[i]);
            continue;
        }
        const OpCode& op = *opFound;
        const std::string rest = line.substr(3);

        if ((op.flags() & OP_VERSION2) && version < 2) {
            mError = "error: opcode requires version 2.";
            break;
        }
        if ((op.flags() & OP_VERT_ONLY) && isFrag) {
            mError = "error: opcode is only allowed in vertex programs.";
            break;
        }
        if ((op.flags() & OP_FRAG_ONLY) && !isFrag) {
            mError = "error: opcode is only allowed in fragment programs.";
            break;
        }
        if (verbose) trace("emit opcode=" + op.toString());
        out.writeUnsignedInt(op.emitCode());
        // The opcode is already written here, which does no harm because any error empties the
        // array. Number 2048 passes, number 2049 fails.
        if (++nops > MAX_OPCODES) {
            mError = "error: too many opcodes. maximum is " + std::to_string(MAX_OPCODES) + ".";
            break;
        }

        std::vector<std::string> operands;
        // Without a match the result is no array and the list stays empty, which is right for
        // "els" and "eif" with their zero operands.
        if (const Value found = platform::lang::match(rest, operandPattern); found.isArray())
            for (const Value& operand : found.asArray()->items())
                operands.push_back(operand.asString());
        if (operands.size() != op.numRegister()) {
            mError = "error: wrong number of operands. found " + std::to_string(operands.size()) +
                     " but expected " + std::to_string(op.numRegister()) + ".";
            break;
        }

        // Counts the bits left for operands: 32 for the destination and 64 for each of two
        // sources. "mov" uses 32 + 64 = 96, so the loop below adds 8 zero bytes; "eif" gets all
        // 20.
        int budget = 160;
        for (size_t j = 0; j < operands.size(); ++j) {
            if (!emitOperand(op, static_cast<int>(j), operands[j], isFrag, budget)) break;
        }
        for (; budget > 0; budget -= 8)
            out.writeByte(0);
        // Leaving here, before the loop's increment, keeps i on the failing line for the message
        // below.
        if (!mError.empty()) break;
    }

    if (!mError.empty()) {
        mError += "\n  at line " + std::to_string(i) + " " + (i < lines.size() ? lines[i] : std::string());
        out.setLength(0);
        trace(mError);
    }

    if (mDebugEnabled) {
        static const char* hex = "0123456789abcdef";
        std::string dump = "generated bytecode:";
        for (uint32_t n = 0; n < out.length(); ++n) {
            if (n % 16 == 0) dump += '\n';
            if (n % 4 == 0) dump += ' ';
            dump += hex[out[n] >> 4];
            dump += hex[out[n] & 0xf];
        }
        trace(dump);
    }
    if (verbose) {
        // Whole milliseconds shown as seconds: 12.7 ms prints as 0.012s.
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        trace("AGALAssembler.assemble time: " + NumberFormat::toString(std::floor(ms) / 1000) + "s");
    }
    return mAgalcode;
}

std::shared_ptr<platform::display3d::Program3D>
AGALAssembler::assemble2(platform::display3d::Context3D* ctx3d, uint32_t version, std::string_view vertexsrc,
                         std::string_view fragmentsrc) {
    // Each call to assemble resets mError, so afterwards error() speaks only of the fragment
    // program; a vertex error is seen in the trace output.
    const ByteArrayPtr vertex = assemble(VERTEX, vertexsrc, version);
    const ByteArrayPtr fragment = assemble(FRAGMENT, fragmentsrc, version);
    if (!ctx3d) throw platform::lang::nullObjectError();
    auto program = ctx3d->createProgram();
    program->upload(*vertex, *fragment);
    return program;
}

// Takes the operand by value because it is cut down in steps. "vc[va1.x+4].xy" becomes relText
// "[va1.x+4]" and operand "vc0.xy", then "0.xy" once the name is removed. All checks come before
// the first write, so a failing operand adds no bytes of its own.
bool AGALAssembler::emitOperand(const OpCode& op, int j, std::string operand, bool isFrag, int& budget) {
    const std::string js = std::to_string(j);
    auto fail = [&](std::string message) {
        mError = std::move(message);
        return false;
    };

    // Relative addressing: the text from the first "[" to the last "]".
    std::string relText;
    bool isRelative = false;
    if (const size_t open = operand.find('['); open != std::string::npos) {
        if (const size_t close = operand.rfind(']'); close != std::string::npos && close > open) {
            relText = operand.substr(open, close - open + 1);
            operand.replace(open, relText.size(), "0");
            isRelative = true;
            if (verbose) trace("IS REL");
        }
    }

    size_t nameLen = 0;
    while (nameLen < 2 && nameLen < operand.size() && isLetter(operand[nameLen]))
        ++nameLen;
    if (nameLen == 0) return fail("error: could not parse operand " + js + " (" + operand + ").");

    std::shared_ptr<Register> regFound;
    if (auto it = REGMAP.find(operand.substr(0, nameLen)); it != REGMAP.end()) regFound = it->second;
    if (mDebugEnabled) trace(regFound ? regFound->toString() : "null");
    if (!regFound)
        return fail("error: could not find register name for operand " + js + " (" + operand + ").");
    const Register& reg = *regFound;

    if (isFrag) {
        if (!(reg.flags() & REG_FRAG))
            return fail("error: register operand " + js + " (" + operand +
                        ") only allowed in vertex programs.");
        if (isRelative)
            return fail("error: register operand " + js + " (" + operand +
                        ") relative adressing not allowed in fragment programs.");
    } else if (!(reg.flags() & REG_VERT)) {
        return fail("error: register operand " + js + " (" + operand +
                    ") only allowed in fragment programs.");
    }

    // Under an alias the record's name does not occur in the text; the cut then
    // falls after the first character (position -1 plus the name's length).
    const size_t found = operand.find(reg.name());
    // For "v3.x" the record's name is "vi", so the cut is at -1 + 2 = 1 and leaves "3.x".
    const long cutAt =
        (found == std::string::npos ? -1L : static_cast<long>(found)) + static_cast<long>(reg.name().size());
    operand = operand.substr(std::min(static_cast<size_t>(std::max(cutAt, 0L)), operand.size()));

    // With relative addressing the index is that of the register inside the brackets, so
    // "vc[va1.x+4]" gives 1. An operand without digits, such as "op", has index 0.
    const std::string& indexText = isRelative ? relText : operand;
    uint32_t regIdx = 0;
    for (size_t k = 0; k < indexText.size(); ++k) {
        if (!isDigit(indexText[k])) continue;
        size_t end = k;
        while (end < indexText.size() && isDigit(indexText[end]))
            ++end;
        regIdx = Value(NumberFormat::parseInt(indexText.substr(k, end - k), 10)).toUint32();
        break;
    }
    // range() is the highest index allowed, not a count, hence the + 1 in the message: with a
    // range of 127, index 127 passes and 128 fails.
    if (static_cast<int64_t>(regIdx) > static_cast<int64_t>(reg.range()))
        return fail("error: register operand " + js + " (" + operand + ") index exceeds limit of " +
                    std::to_string(static_cast<int64_t>(reg.range()) + 1) + ".");

    // Read from the operand after its brackets were replaced, so the ".x" in "vc[va1.x+4].xy" is
    // not mistaken for the operand's own components.
    const std::string components = findComponents(operand, 4);
    const bool isDest = j == 0 && !(op.flags() & OP_NO_DEST);
    const bool isSampler = j == 2 && (op.flags() & OP_SPECIAL_TEX);

    // The destination form written below has no room for an offset or an index register.
    if (isRelative && isDest) return fail("error: relative can not be destination");

    uint32_t regMask = 0;
    if (!components.empty()) {
        uint32_t last = 0;
        for (size_t k = 0; k < components.size(); ++k) {
            last = componentValue(components[k]);
            // A destination has one bit per component, in any order: "xz" gives 1 | 4 = 5. A
            // source has two bits per position, so order counts.
            regMask |= isDest ? (1u << last) : (last << (k * 2));
        }
        if (!isDest)
            for (size_t k = components.size(); k <= 3; ++k)
                regMask |= last << (k * 2);
    } else {
        // Without components a destination writes all four, and a source reads x, y, z, w in
        // order: 0 | 1 << 2 | 2 << 4 | 3 << 6 = 0xe4.
        regMask = isDest ? 0x0f : 0xe4;
    }

    uint32_t relType = 0, relSel = 0, relOffset = 0;
    if (isRelative) {
        size_t p = 0;
        while (p < relText.size() && !isLetter(relText[p]))
            ++p;
        size_t len = 0;
        while (len < 2 && p + len < relText.size() && isLetter(relText[p + len]))
            ++len;
        std::shared_ptr<Register> relReg;
        if (len > 0)
            if (auto it = REGMAP.find(relText.substr(p, len)); it != REGMAP.end()) relReg = it->second;
        if (!relReg) return fail("error: bad index register");
        relType = relReg->emitCode();

        const std::string select = findComponents(relText, 1);
        if (select.empty()) return fail("error: bad index register select");
        relSel = componentValue(select[0]);

        for (size_t k = 0; k + 1 < relText.size(); ++k) {
            if (relText[k] != '+' || !isDigit(relText[k + 1])) continue;
            size_t end = k + 1;
            // At most three digits are taken and the first is known to be one, so stoul can
            // neither fail nor overflow.
            while (end < relText.size() && end < k + 4 && isDigit(relText[end]))
                ++end;
            relOffset = static_cast<uint32_t>(std::stoul(relText.substr(k + 1, end - k - 1)));
            break;
        }
        if (relOffset > 255)
            return fail("error: index offset " + std::to_string(relOffset) + " out of bounds. [0..255]");
        if (verbose)
            trace("RELATIVE: type=" + std::to_string(relType) + "==" + relText.substr(p, len) +
                  " sel=" + std::to_string(relSel) + "==" + select + " idx=" + std::to_string(regIdx) +
                  " offset=" + std::to_string(relOffset));
    }

    if (verbose)
        trace("  emit argcode=" + reg.toString() + "[" + std::to_string(regIdx) + "][" +
              std::to_string(regMask) + "]");

    ByteArray& out = *mAgalcode;
    if (isDest) {
        out.writeShort(static_cast<int32_t>(regIdx));
        out.writeByte(static_cast<int32_t>(regMask));
        out.writeByte(static_cast<int32_t>(reg.emitCode()));
        budget -= 32;
    } else if (isSampler) {
        if (verbose) trace("  emit sampler");
        // The option fields start at bit 8, so the low byte stays 5, the emit code of "fs". With
        // "cube" and "linear" the result is 5 | 1 << 12 | 1 << 28 = 0x10001005.
        uint32_t samplerBits = 5;
        double bias = 0;
        for (const std::string& word : mOptions) {
            if (verbose) trace("    opt: " + word);
            if (auto it = SAMPLEMAP.find(word); it != SAMPLEMAP.end()) {
                const Sampler& s = *it->second;
                // Special flags accumulate; every other field takes the last option.
                if (s.flag() != SAMPLER_SPECIAL_SHIFT) samplerBits &= ~(0xfu << s.flag());
                samplerBits |= s.mask() << s.flag();
            } else {
                // Each word outside the table replaces the bias, so the last one counts.
                bias = parseBias(word);
                if (verbose) trace("    bias: " + NumberFormat::toString(bias));
            }
        }
        out.writeShort(static_cast<int32_t>(regIdx));
        // The bias is stored in eighths as a signed byte: -1.5 gives -12, written as 0xf4.
        out.writeByte(Value(bias * 8).toInt32() & 0xff);
        out.writeByte(0);
        out.writeUnsignedInt(samplerBits);
        if (verbose) trace("    bits: " + std::to_string(samplerBits - 5));
        budget -= 64;
    } else {
        // An opcode without a destination still needs its four bytes, so zeros go in before the
        // first source.
        if (j == 0) {
            out.writeUnsignedInt(0);
            budget -= 32;
        }
        out.writeShort(static_cast<int32_t>(regIdx));
        out.writeByte(static_cast<int32_t>(relOffset));
        out.writeByte(static_cast<int32_t>(regMask));
        out.writeByte(static_cast<int32_t>(reg.emitCode()));
        out.writeByte(static_cast<int32_t>(relType));
        // The top bit marks relative addressing and the low bits choose the component: "vc[va0.y]"
        // gives 0x8001.
        out.writeShort(isRelative ? static_cast<int32_t>(relSel | 0x8000) : 0);
        budget -= 64;
    }
    return true;
}

} // namespace scene::agal
