#include "platform/Trace.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(Trace, WritesOneLineToStandardOutput) {
    testing::internal::CaptureStdout();
    platform::trace("电路 ok");
    platform::trace("");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "电路 ok\n\n");
}
