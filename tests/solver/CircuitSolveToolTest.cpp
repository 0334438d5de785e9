/*
 * Runs the circuit-solve program as a separate process and checks its exit code and what it
 * prints. Tests pass JSON text to runTool, which feeds it in through a temporary file and a shell
 * command and hands back a ToolRun. Exit code 0 also covers a network that has no solution, which
 * is told in the "error" field of the JSON; refused input gives 2. One test solves the same rows
 * here with ElecCore as well, to compare the numbers.
 */
#include "solver/ElecCore.h"
#include "support/solver/Networks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    // Stays -1 if the shell did not exit normally, so that such a run matches none of the expected
    // codes.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built tool (next to the test program's build folder) on input, with
// these options.
ToolRun runTool(const std::string& input, const std::vector<std::string>& options = {}) {
    // Going up two levels from the resolved program path makes this independent of the working
    // directory: /b/tests/t leads to /b/tools/circuit-solve.
    fs::path tool = fs::canonical("/proc/self/exe").parent_path().parent_path() / "tools" / "circuit-solve";
    char dir[] = "/tmp/circuit-solve-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so dir must be a writable array; a directory
    // per run keeps parallel tests apart.
    EXPECT_NE(mkdtemp(dir), nullptr);
    fs::path in = fs::path(dir) / "in.json";
    fs::path err = fs::path(dir) / "err.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell opens it.
    std::ofstream(in) << input;
    // Single quotes keep spaces in paths and options intact; an option must not contain a single
    // quote itself.
    std::string command = "'" + tool.string() + "'";
    for (const std::string& option : options)
        command += " '" + option + "'";
    // popen in "r" mode hands back standard output alone, so the error text takes the way through
    // a file.
    command += " < '" + in.string() + "' 2> '" + err.string() + "'";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char buf[4096];
    size_t n;
    // Read to the end before pclose: closing the pipe early could stop the tool in the middle of
    // its output.
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        run.out.append(buf, n);
    // pclose waits for the command to end, so the error file is complete when it is read below.
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream errText;
    // An empty error file sets the fail bit on errText, but str() still gives the empty string
    // wanted here.
    errText << std::ifstream(err).rdbuf();
    run.err = errText.str();
    fs::remove_all(dir);
    return run;
}

} // namespace

TEST(CircuitSolveTool, SolvesASourceWithItsLoad) {
    ToolRun run = runTool(R"({"rows": [[0, 0, 1, 1, 3, 0], [1, 0, 1, 2, 0, 0]]})");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Node 1 is the reference at 0, so node 0 obeys (1/1 + 1/2) * U = 3, giving 2. The text is
    // compared whole, including key order, spacing and the final newline.
    EXPECT_EQ(run.out,
              "{\"allNotes\": [0, 1], \"Un\": [2, 0], \"Ub\": [2, 2], \"Ib\": [-1, 1], \"error\": null}\n");
}

// A bridge of five resistors fed through a wire; the printed numbers must read
// back as exactly the doubles the solver produced in this process.
TEST(CircuitSolveTool, PrintedNumbersReadBackExactly) {
    for (const testsupport::Network& net : {testsupport::Network{"bridge",
                                                                 5,
                                                                 {{0, 0, 4, 0.25, 10, 0},
                                                                  {1, 0, 1, 1e-6, 0, 0},
                                                                  {2, 1, 2, 100, 0, 0},
                                                                  {3, 1, 3, 220, 0, 0},
                                                                  {4, 2, 3, 330, 0, 0},
                                                                  {5, 2, 4, 470, 0, 0},
                                                                  {6, 3, 4, 680, 0, 0.001}}},
                                            testsupport::Networks::randomMesh(25, 4)}) {
        nlohmann::json rows = nlohmann::json::array();
        solver::ElecCore core;
        core.clear();
        // The announced count must equal the number of rows appended below, or calcCircuit reports
        // an error instead of solving.
        core.setHead(static_cast<int32_t>(net.rows.size()));
        for (const auto& r : net.rows) {
            rows.push_back(r);
            core.appendRow(r[0], r[1], r[2], r[3], r[4], r[5]);
        }
        const solver::ElecSolution* want = core.calcCircuit();

        ToolRun run = runTool(nlohmann::json{{"rows", rows}}.dump(-1, ' ', false));
        // Stop here on failure, since parsing an empty output would throw.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        nlohmann::json got = nlohmann::json::parse(run.out);
        EXPECT_TRUE(got["error"].is_null()) << net.name;
        EXPECT_EQ(got["allNotes"].get<std::vector<int>>(),
                  std::vector<int>(core.allNotes().begin(), core.allNotes().end()));
        EXPECT_EQ(got["Un"].get<std::vector<double>>(), want->Un) << net.name;
        EXPECT_EQ(got["Ub"].get<std::vector<double>>(), want->Ub) << net.name;
        EXPECT_EQ(got["Ib"].get<std::vector<double>>(), want->Ib) << net.name;
    }
}

TEST(CircuitSolveTool, ReportsAGroupItCannotSolve) {
    // Nodes 0 and 1 have no path to node 3, the reference, so their potentials are undetermined.
    // The tool still exits with 0 and prints empty arrays.
    ToolRun run = runTool(R"({"rows": [[0, 0, 1, 1, 1, 0], [1, 2, 3, 1, 0, 0]]})");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "{\"allNotes\": [0, 1, 2, 3], \"Un\": [], \"Ub\": [], \"Ib\": [], \"error\": \"This "
                       "system of equations "
                       "doesn't have any solution\"}\n");
}

TEST(CircuitSolveTool, RejectsMalformedInput) {
    const char* inputs[] = {
        R"({"rows": [[0, 0, 1)",
        R"([1, 2])",
        R"({"rows": [[0, 0, 1, 1, 3]]})",
        R"({"rows": [[0, 0, 1, 1, 3, "x"]]})",
        R"({"rows": [[[[[[[[[[[[]]]]]]]]]]]]})",
    };
    for (const char* input : inputs) {
        ToolRun run = runTool(input);
        EXPECT_EQ(run.exitCode, 2) << input;
        // Nothing may reach standard output on refusal, so a caller never takes a partial result
        // for an answer.
        EXPECT_TRUE(run.out.empty()) << input;
        EXPECT_NE(run.err.find("circuit-solve: "), std::string::npos) << input;
    }
}

TEST(CircuitSolveTool, HelpDescribesTheInput) {
    ToolRun help = runTool("", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("\"rows\": [[branch, start, end, R, Us, Is]"), std::string::npos);
}

TEST(CircuitSolveTool, SolvesAValidGroup) {
    // A 10 V source across 5 ohms, closed by a wire of 5 ohms.
    ToolRun run = runTool(R"({"rows": [[1, 1, 2, 5, 10, 0], [2, 2, 1, 5, 0, 0]]})");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto out = nlohmann::json::parse(run.out);
    EXPECT_EQ(out["error"], nullptr);
    EXPECT_EQ(out["allNotes"], nlohmann::json::parse("[1, 2]"));
}

TEST(CircuitSolveTool, RefusesNodesThatAreNotWhole32BitIntegersAndOversizedNetworks) {
    std::string tooMany = R"({"rows": [)";
    // Each row is acceptable alone, so only the number of rows, 1001, can cause the refusal.
    for (int i = 0; i < 1001; ++i)
        tooMany += (i ? "," : "") + std::string("[1, 1, 2, 5, 0, 0]");
    tooMany += "]}";
    const std::string cases[] = {
        R"({"rows": [[1, 1e300, 0, 1, 1, 0]]})",      // would wrap to node 0 and short the branch
        R"({"rows": [[1, 1, 2.5, 1, 1, 0]]})",        // not whole
        R"({"rows": [[1, 1, 2147483648, 1, 1, 0]]})", // one past the largest
        tooMany,
    };
    for (const std::string& input : cases)
        EXPECT_EQ(runTool(input).exitCode, 2) << input.substr(0, 60);
    // Both ends of the 32-bit range are still valid node numbers.
    EXPECT_EQ(runTool(R"({"rows": [[1, -2147483648, 2147483647, 1, 1, 0]]})").exitCode, 0);
}
