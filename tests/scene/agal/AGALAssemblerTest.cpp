/*
 * Checks the AGAL assembler by comparing its bytecode, error text and trace lines with exact
 * expected text. Fixture tests pass source to an assembler object, turn the resulting bytes into
 * hex and read the error from the same object afterwards. The trace sink and the opcode, register
 * and sampler tables are static and shared by all assembler objects. The register ranges follow
 * the version and flags of the latest assemble call, so a check on them has to come after a call
 * with the settings it means.
 */
#include "scene/agal/AGALAssembler.h"

#include "platform/utils/ByteArray.h"

#include <gtest/gtest.h>

using scene::agal::AGALAssembler;

namespace {

// Writes the high half of each byte first, so version 1, stored low byte first, reads 01000000. An
// empty array gives an empty string, which marks a refused program in the tests below.
std::string hex(const platform::utils::ByteArray& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes.data()) {
        out += digits[b >> 4];
        out += digits[b & 0xf];
    }
    return out;
}

// Captures the trace output for one test and restores standard error afterwards.
class AGALAssemblerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink is static and the lambda holds this fixture, so it also catches other
        // assemblers' output and must be taken out before the fixture dies.
        AGALAssembler::setTraceOutput([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override { AGALAssembler::setTraceOutput(nullptr); }

    std::string code(const char* mode, const std::string& source, uint32_t version = 1) {
        return hex(*assembler.assemble(mode, source, version));
    }

    AGALAssembler assembler;
    std::vector<std::string> traces;
};

// A header is 7 bytes: a0, the version in four bytes with the low one first, a1, and 00 for vertex
// or 01 for fragment. An empty program is nothing else.
const std::string V1_VERTEX = "a001000000a100";
const std::string V1_FRAGMENT = "a001000000a101";
const std::string ZERO8 = "0000000000000000";

} // namespace

TEST_F(AGALAssemblerTest, WorkedEncodings) {
    EXPECT_EQ(code("vertex", ""), V1_VERTEX);
    EXPECT_EQ(assembler.error(), "");
    // Each instruction takes 24 bytes: 4 for the opcode, 4 for the destination and 8 for each of
    // two sources. In the destination 00000f03, 0000 is the register number, 0f the full write
    // mask and 03 the register type.
    EXPECT_EQ(code("vertex", "m44 op, va0, vc0"),
              V1_VERTEX + "18000000" + "00000f03" + "000000e400000000" + "000000e401000000");
    EXPECT_EQ(code("fragment", "tex ft1, v1, fs0 <2d, linear, mipnone>"),
              V1_FRAGMENT + "28000000" + "01000f02" + "010000e404000000" + "0000000005000010");
    EXPECT_EQ(code("vertex", "mov vt0, vc[va0.x+5]"),
              V1_VERTEX + "00000000" + "00000f02" + "000005e401000080" + ZERO8);
    EXPECT_EQ(code("fragment", "kil ft0.x"),
              V1_FRAGMENT + "27000000" + "00000000" + "0000000002000000" + ZERO8);
    // Opcodes without operands still fill a whole 24-byte slot: 4 bytes of opcode, then 20 zero
    // bytes, which are 40 hex digits.
    EXPECT_EQ(code("fragment", "els\neif", 2), "a002000000a101"
                                               "20000000" +
                                                   std::string(40, '0') + "21000000" + std::string(40, '0'));
    EXPECT_EQ(code("fragment", "mov od, ft0", 2), V1_FRAGMENT.substr(0, 2) + "02000000a101" + "00000000" +
                                                      "00000f06" + "000000e402000000" + ZERO8);
}

// A write mask has one bit per component, so .xz is 1 + 4 = 5. A swizzle has two bits per
// component, the first one lowest: .xy is read as x, y, y, y, or 0 + 4 + 16 + 64 = 0x54.
TEST_F(AGALAssemblerTest, MasksSwizzlesAndLayout) {
    // .xz as a write mask; .xy, .w and .zx as swizzles (the last letter repeats).
    EXPECT_EQ(code("vertex", "add vt0.xz, va0.xy, vc1.w"),
              V1_VERTEX + "01000000" + "00000502" + "0000005400000000" + "010000ff01000000");
    EXPECT_EQ(code("vertex", "mov vt0, va0.zx"),
              V1_VERTEX + "00000000" + "00000f02" + "0000000200000000" + ZERO8);
    // Upper-case components are part of the operand but not recognised.
    EXPECT_EQ(code("vertex", "mov vt0.XYZ, va0.XY"),
              V1_VERTEX + "00000000" + "00000f02" + "000000e400000000" + ZERO8);
    // No comma between operands is fine; a comment and blanks are ignored.
    EXPECT_EQ(code("fragment", "mov ft0 v0"), code("fragment", "  mov ft0, v0   // copy"));
}

TEST_F(AGALAssemblerTest, SamplerOptions) {
    auto samplerField = [&](const std::string& options, const char* reg = "fs0") {
        const std::string bytes = code("fragment", std::string("tex ft0, v0, ") + reg + " <" + options + ">");
        EXPECT_EQ(assembler.error(), "");
        return bytes.substr(bytes.size() - 16);
    };
    // A bare number is the level-of-detail bias, kept as a signed count of eighths in the third
    // byte: -1 is -8, or f8, and 0.5 further down is 4, or 04.
    EXPECT_EQ(samplerField("2d, -1"), "0000f80005000000");
    EXPECT_EQ(samplerField("2d, bogus"), "0000000005000000");
    // These two options each set a bit of their own, giving 03, whereas linear and nearest below
    // exclude each other and the later one wins.
    EXPECT_EQ(samplerField("centroid, single"), "0000000005000300");
    EXPECT_EQ(samplerField("linear, nearest"), "0000000005000000");
    EXPECT_EQ(samplerField("2d,repeat,dxt5,linear,miplinear"), "0000000005021012");
    EXPECT_EQ(samplerField("cube, clamp, nomip, 0.5"), "0000040005100000");
    // The third operand is a sampler field whatever register it names.
    EXPECT_EQ(samplerField("2d", "fc3"), "0300000005000000");
    // A sampling line without brackets reuses the options of the last line that had them.
    const std::string twoLines = code("fragment", "tex ft0, v0, fs0 <repeat>\ntex ft1, v0, fs1");
    EXPECT_EQ(twoLines.substr(twoLines.size() - 8), "05001000");
}

TEST_F(AGALAssemblerTest, ErrorsCarryTheLineSuffix) {
    // The limit in an index error is the first refused index, one above the register's range:
    // version 1 allows vt0 to vt7, so vt8 is told of a limit of 8. A range of -1 gives a limit of
    // 0, which refuses even index 0.
    struct Case {
        const char* mode;
        const char* source;
        uint32_t version;
        const char* error;
    } cases[] = {
        {"pixel", "mov ft0, v0", 1,
         "ERROR: mode needs to be \"fragment\" or \"vertex\" but is \"pixel\".\n  at line 0 mov ft0, v0"},
        {"fragment", "ddx ft0, v0", 1, "error: opcode requires version 2.\n  at line 0 ddx ft0, v0"},
        {"fragment", "ife ft0.x, fc0.x", 1,
         "error: opcode requires version 2.\n  at line 0 ife ft0.x, fc0.x"},
        {"vertex", "ted vt0, va0, fs0 <2d>", 2,
         "error: opcode is only allowed in fragment programs.\n  at line 0 ted vt0, va0, fs0 <2d>"},
        {"vertex", "tex vt0, va0, fs0 <2d>", 1,
         "error: opcode is only allowed in fragment programs.\n  at line 0 tex vt0, va0, fs0 <2d>"},
        {"fragment", "mov ft0, v0, v1", 1,
         "error: wrong number of operands. found 3 but expected 2.\n  at line 0 mov ft0, v0, v1"},
        {"vertex", "mov vt0, va0\nmov vt8, va0", 1,
         "error: register operand 0 (8) index exceeds limit of 8.\n  at line 1 mov vt8, va0"},
        {"fragment", "mov od, ft0", 1,
         "error: register operand 0 (d) index exceeds limit of 0.\n  at line 0 mov od, ft0"},
        {"fragment", "mov ft0, vc[va0.x]", 1,
         "error: register operand 1 (vc0) only allowed in vertex programs.\n  at line 0 mov ft0, vc[va0.x]"},
        {"vertex", "mov vt0, fc0", 1,
         "error: register operand 1 (fc0) only allowed in fragment programs.\n  at line 0 mov vt0, fc0"},
        {"vertex", "mov vc[va0.x], vt0", 1,
         "error: relative can not be destination\n  at line 0 mov vc[va0.x], vt0"},
        {"vertex", "mov vt0, vc[va0]", 1, "error: bad index register select\n  at line 0 mov vt0, vc[va0]"},
        {"vertex", "mov vt0, vc[va0.x+256]", 1,
         "error: index offset 256 out of bounds. [0..255]\n  at line 0 mov vt0, vc[va0.x+256]"},
        {"vertex", "mov VT0, va0", 1,
         "error: could not find register name for operand 0 (VT0).\n  at line 0 mov VT0, va0"},
        {"vertex", "mov vt0, oc", 1,
         "error: register operand 1 (oc) only allowed in fragment programs.\n  at line 0 mov vt0, oc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const auto bytes = assembler.assemble(c.mode, c.source, c.version);
        EXPECT_EQ(assembler.error(), c.error);
        EXPECT_EQ(bytes->length(), 0u);
        // A failed call still returns an array, emptied, and it is the very object that agalcode()
        // returns.
        EXPECT_EQ(bytes, assembler.agalcode());
        // Calling back() on an empty vector is undefined, so the test stops here if nothing was
        // traced. Lines of earlier cases stay in the vector.
        ASSERT_FALSE(traces.empty());
        EXPECT_EQ(traces.back(), c.error);
    }
    // The same lines assemble where the version allows them.
    EXPECT_NE(code("vertex", "mov vt8, va0", 2), "");
    EXPECT_NE(code("vertex", "mov vt0, vc250", 2), "");
    // Only the lengths are compared, because a header carries the version number and would differ
    // between the two.
    EXPECT_EQ(code("vertex", "mov vt0, vc250", 3).size(), code("vertex", "mov vt0, vc250", 0).size());
    EXPECT_EQ(code("vertex", "mov vt0, vc128"), "");
}

TEST_F(AGALAssemblerTest, IgnoredLimitsAllow1024) {
    // With the fourth argument set the ranges become 1024, so 1024 is the last index accepted and
    // the message for 1025 gives a limit of 1024 + 1.
    EXPECT_NE(hex(*assembler.assemble("vertex", "mov vo1024, vc1024", 1, true)), "");
    EXPECT_EQ(assembler.error(), "");
    assembler.assemble("vertex", "mov vo1025, vc0", 1, true);
    EXPECT_EQ(assembler.error(),
              "error: register operand 0 (1025) index exceeds limit of 1025.\n  at line 0 mov vo1025, vc0");
}

TEST_F(AGALAssemblerTest, BadLinesAreSkippedWithAWarning) {
    const std::string good = code("fragment", "mov ft0, v0");
    // Only the upper-case line earns a warning. The two-letter line and the one holding just a
    // comment are dropped without a trace.
    EXPECT_EQ(code("fragment", "MOV ft0, v0\nab\n// only a comment\nmov ft0, v0"), good);
    EXPECT_EQ(assembler.error(), "");
    EXPECT_EQ(traces, std::vector<std::string>{"warning: bad line 0: MOV ft0, v0"});
    // Lengths count characters, not bytes: two euro signs make a short line.
    traces.clear();
    // Two euro signs are 6 bytes in UTF-8 but 2 characters, so that line is dropped as silently as
    // ab above; three are enough to be reported.
    code("fragment", "\u20ac\u20ac\n\u20ac\u20ac\u20ac");
    EXPECT_EQ(traces, std::vector<std::string>{"warning: bad line 1: \u20ac\u20ac\u20ac"});

    // Empty lines do not count; a line of blanks does.
    code("vertex", "mov vt0, va0\n\n\nmov vt9, va0");
    EXPECT_EQ(assembler.error(),
              "error: register operand 0 (9) index exceeds limit of 8.\n  at line 1 mov vt9, va0");
    code("vertex", "mov vt0, va0\n  \nmov vt9, va0");
    EXPECT_EQ(assembler.error(),
              "error: register operand 0 (9) index exceeds limit of 8.\n  at line 2 mov vt9, va0");
}

TEST_F(AGALAssemblerTest, AtMost2048Instructions) {
    std::string source;
    for (int i = 0; i < 2048; ++i)
        source += "mov vt0, va0\n";
    EXPECT_EQ(assembler.assemble("vertex", source)->length(), 7u + 2048u * 24u);
    assembler.assemble("vertex", source + "mov vt0, va0");
    EXPECT_EQ(assembler.error(), "error: too many opcodes. maximum is 2048.\n  at line 2048 mov vt0, va0");
}

TEST_F(AGALAssemblerTest, DebuggingTracesRecordsAndDump) {
    AGALAssembler debugging(true);
    debugging.assemble("fragment", "ife ft0.x, fc0.x", 2);
    ASSERT_GE(traces.size(), 4u);
    EXPECT_EQ(traces[0], "[OpCode name=\"ife\", numRegister=2, emitCode=28, flags=897]");
    EXPECT_EQ(traces[1],
              "[Register name=\"ft\", longName=\"fragment temporary\", emitCode=2, range=27, flags=35]");
    EXPECT_EQ(traces.back().substr(0, 29), "generated bytecode:\n a0020000");
}

using scene::agal::OpCode;

TEST(AGALTables, RecordsAndRanges) {
    AGALAssembler first;
    const OpCode* mov = AGALAssembler::OPMAP.at("mov").get();
    AGALAssembler second;
    EXPECT_EQ(AGALAssembler::OPMAP.at("mov").get(), mov) << "a second instance must not rebuild the tables";
    EXPECT_EQ(AGALAssembler::OPMAP.size(), 42u);
    EXPECT_EQ(AGALAssembler::SAMPLEMAP.at("2d")->toString(), "[Sampler name=\"2d\", flag=\"12\", mask=0]");
    EXPECT_EQ(AGALAssembler::SAMPLEMAP.at("nomip")->mask(), AGALAssembler::SAMPLEMAP.at("mipnone")->mask());
    EXPECT_EQ(AGALAssembler::SAMPLEMAP.at("wrap")->mask(), 1u);

    // Even an empty program reloads the register ranges for its version, so these calls prepare
    // the checks after them: vc goes from 127 in version 1 to 250 in version 2.
    first.assemble("vertex", "", 1);
    EXPECT_EQ(AGALAssembler::REGMAP.at("vc")->range(), 127);
    EXPECT_EQ(AGALAssembler::REGMAP.at("fd")->range(), -1);
    for (const char* alias : {"v", "i", "fi"}) {
        EXPECT_EQ(AGALAssembler::REGMAP.at(alias), AGALAssembler::REGMAP.at("vi"));
        EXPECT_EQ(AGALAssembler::REGMAP.at(alias)->emitCode(), 4u);
    }
    first.assemble("vertex", "", 2);
    EXPECT_EQ(AGALAssembler::REGMAP.at("vc")->range(), 250);
    EXPECT_EQ(AGALAssembler::REGMAP.at("fd")->range(), 0);
    EXPECT_EQ(AGALAssembler::REGMAP.at("op")->name(), "vo");
    first.assemble("vertex", "", 0, true);
    EXPECT_EQ(AGALAssembler::REGMAP.at("fd")->range(), 1024);
    EXPECT_EQ(AGALAssembler::REGMAP.at("va")->toString(),
              "[Register name=\"va\", longName=\"vertex attribute\", emitCode=0, range=1024, flags=66]");
}
