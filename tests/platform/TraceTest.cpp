/*
 * Checks when a traced line reaches standard output and when it reaches an output set by a test.
 * The enabled flag and the output are shared by the whole process, so each test saves what it
 * found and puts it back.
 */
#include "platform/Trace.h"

#include "support/TraceOn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

TEST(Trace, WritesOneLineToStandardOutputOnlyWhenAsked) {
    const bool was = platform::traceEnabled();
    platform::setTraceEnabled(false);
    testing::internal::CaptureStdout();
    platform::trace("quiet");
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    {
        test::TraceOn on;
        testing::internal::CaptureStdout();
        platform::trace("电路 ok");
        platform::trace("");
        std::fflush(stdout);
        // An empty line is still a line: it adds the second newline.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "电路 ok\n\n");
    }
    EXPECT_FALSE(platform::traceEnabled());
    platform::setTraceEnabled(was);
}

TEST(Trace, AnOutputSetByATestHearsEveryLineEnabledOrNot) {
    const bool was = platform::traceEnabled();
    platform::setTraceEnabled(false);
    std::vector<std::string> heard;
    auto previous = platform::setTraceOutput([&](std::string_view line) { heard.emplace_back(line); });
    platform::trace("one");
    // The lambda refers to the local `heard`, so it must be taken out before this function
    // returns.
    platform::setTraceOutput(previous);
    platform::setTraceEnabled(was);
    EXPECT_EQ(heard, std::vector<std::string>{"one"});
}
