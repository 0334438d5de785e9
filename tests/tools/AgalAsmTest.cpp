/*
 * Runs the agal-asm tool on small vertex programs in a scratch folder and checks its exit code and
 * what it prints.
 */
#include "ToolRunning.h"

#include "tools/support/FileBytes.h"

#include <gtest/gtest.h>

using tools::support::FileBytes;

TEST(AgalAsm, ExitCodesTellAssembledSkippedAndUnreadable) {
    tooltest::ScratchFolder dir;
    ASSERT_TRUE(FileBytes::writeText(dir / "good.agal", "m44 op, va0, vc0\n"));
    // The second line's opcode is misspelt, so one good line comes before a bad one.
    ASSERT_TRUE(FileBytes::writeText(dir / "typo.agal", "m44 op, va0, vc0\nmvo v0, va1\n"));

    const auto good = tooltest::runToolCapturing("agal-asm", {"vertex", dir / "good.agal"});
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_FALSE(good.output.empty());
    // A line the assembler skipped would leave the program without it.
    const auto typo = tooltest::runToolCapturing("agal-asm", {"vertex", dir / "typo.agal"});
    EXPECT_EQ(typo.exitCode, 1);
    EXPECT_TRUE(typo.output.empty());
    // The folder itself is passed as the source: it exists, yet cannot be read as a file.
    EXPECT_EQ(tooltest::runTool("agal-asm", {"vertex", dir.path().string()}), 2);
    EXPECT_EQ(tooltest::runTool("agal-asm", {"vertex", dir / "missing.agal"}), 2);
}
