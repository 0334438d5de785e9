// tools/agal-asm, run as a program.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Result {
    int status;
    std::string out, err;
};

// Resolves the path of the running test program and climbs from there, so the result does not
// depend on the working directory.
std::filesystem::path tool() {
    // The test programs live in build/tests, the tools in build/tools.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "tools" / "agal-asm";
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Feeds the input to the tool through files and the shell, which splits args into words. The
// process id in the folder name keeps test programs running at the same time apart.
Result run(const std::string& args, const std::string& input) {
    const auto dir = std::filesystem::temp_directory_path() / ("agal-asm-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream is closed at the end of this statement, so the input is complete before
    // the command reads it.
    std::ofstream(dir / "in.txt") << input;
    const std::string command = tool().string() + " " + args + " < " + (dir / "in.txt").string() + " > " +
                                (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    const int raw = std::system(command.c_str());
    // Both output files have to be read before the folder is removed. A command that did not end
    // by a normal exit gets the status -1.
    Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out.txt"), slurp(dir / "err.txt")};
    std::filesystem::remove_all(dir);
    return r;
}

} // namespace

TEST(AgalAsmTool, PrintsTheWorkedEncodings) {
    // Without the tool the shell would only leave an empty output, so the test stops here and
    // names the path it looked at.
    ASSERT_TRUE(std::filesystem::exists(tool())) << tool();
    EXPECT_EQ(run("vertex", "m44 op, va0, vc0\n").out, "a001000000a10018000000"
                                                       "00000f03"
                                                       "000000e400000000"
                                                       "000000e401000000\n");
    EXPECT_EQ(run("fragment", "tex ft1, v1, fs0 <2d, linear, mipnone>").out, "a001000000a10128000000"
                                                                             "01000f02"
                                                                             "010000e404000000"
                                                                             "0000000005000010\n");
    EXPECT_EQ(run("vertex", "mov vt0, vc[va0.x+5]").out, "a001000000a10000000000"
                                                         "00000f02"
                                                         "000005e401000080"
                                                         "0000000000000000\n");
    const Result v2 = run("fragment --version 2", "mov od, ft0");
    EXPECT_EQ(v2.status, 0);
    EXPECT_EQ(v2.out, "a002000000a10100000000"
                      "00000f06"
                      "000000e402000000"
                      "0000000000000000\n");
}

// Exit code 1 means the source did not assemble, and then standard output stays empty; 2 means the
// command line itself was wrong, as with an unknown mode or --version without its number.
TEST(AgalAsmTool, ErrorsGoToStandardErrorWithExitCode1) {
    const Result r = run("vertex", "mov vt0, va0\nmov vt8, va0\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "error: register operand 0 (8) index exceeds limit of 8.\n  at line 1 mov vt8, va0\n");
    EXPECT_EQ(run("fragment", "tex ft0, v0, fs0 <2d>").status, 0);
    EXPECT_EQ(run("vertex", "tex vt0, va0, fs0 <2d>").err,
              "error: opcode is only allowed in fragment programs.\n  at line 0 tex vt0, va0, fs0 <2d>\n");
    EXPECT_EQ(run("pixel", "").status, 2);
    EXPECT_EQ(run("vertex --version", "").status, 2);
}
