/*
 * Runs the circuit-solve tool as a child process on small JSON networks and checks its exit code
 * and the JSON it prints. The tests that solve a network go through solve, which puts the text
 * into a scratch file for the tool to read.
 */
#include "ToolRunning.h"

#include "tools/support/FileBytes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using tools::support::FileBytes;

namespace {

// The scratch folder lives until the result has been built, so the input file still exists while
// the tool runs.
tools::support::ChildProcess::Result solve(const std::string& input) {
    tooltest::ScratchFolder dir;
    EXPECT_TRUE(FileBytes::writeText(dir / "group.json", input));
    return tooltest::runToolOn("circuit-solve", {}, dir / "group.json");
}

} // namespace

TEST(CircuitSolve, HelpDescribesTheInput) {
    const auto help = tooltest::runToolCapturing("circuit-solve", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(tooltest::text(help.output).find("\"rows\": [[branch, start, end, R, Us, Is]"),
              std::string::npos);
}

TEST(CircuitSolve, SolvesAValidGroup) {
    // A 10 V source across 5 ohms, closed by a wire of 5 ohms.
    const auto result = solve(R"({"rows": [[1, 1, 2, 5, 10, 0], [2, 2, 1, 5, 0, 0]]})");
    ASSERT_EQ(result.exitCode, 0);
    const auto out = nlohmann::json::parse(tooltest::text(result.output));
    EXPECT_EQ(out["error"], nullptr);
    EXPECT_EQ(out["allNotes"], nlohmann::json::parse("[1, 2]"));
}

TEST(CircuitSolve, RefusesNodesThatAreNotWhole32BitIntegersAndOversizedNetworks) {
    std::string tooMany = R"({"rows": [)";
    // The comma goes before each row but the first, which keeps the JSON valid, so only the number
    // of rows is at stake.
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
        EXPECT_EQ(solve(input).exitCode, 2) << input.substr(0, 60);
    // Both ends of the 32-bit range are valid nodes, so the limit refused above starts exactly one
    // past 2147483647.
    EXPECT_EQ(solve(R"({"rows": [[1, -2147483648, 2147483647, 1, 1, 0]]})").exitCode, 0);
}
