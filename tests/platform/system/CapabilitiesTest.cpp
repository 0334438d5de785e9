/*
 * Checks the system descriptions a Linux desktop build reports, the fallback for unusable screen
 * densities and the plausible size of the memory figure.
 */
#include "platform/system/Capabilities.h"
#include "platform/system/System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::system::Capabilities;

TEST(Capabilities, DescribeALinuxDesktopRuntime) {
    // rfind with position 0 can match at the start alone, so this is a prefix test; the size check
    // then demands text after the six characters of "Linux ".
    EXPECT_EQ(Capabilities::os().rfind("Linux ", 0), 0u);
    EXPECT_GT(Capabilities::os().size(), 6u);
    EXPECT_EQ(Capabilities::version().rfind("LNX ", 0), 0u);
    EXPECT_EQ(Capabilities::playerType(), "Desktop");
#ifdef LAB_DEBUG
    EXPECT_TRUE(Capabilities::isDebugger());
#else
    EXPECT_FALSE(Capabilities::isDebugger());
#endif
    EXPECT_GT(Capabilities::screenDPI(), 0);
    EXPECT_EQ(Capabilities::language(), "zh-CN");
}

TEST(Capabilities, ImplausibleDpiFallsBack) {
    EXPECT_EQ(Capabilities::plausibleDPI(true, 144), 144);
    // NaN makes both "too small" and "too large" comparisons false, so it needs its own row.
    for (double bad : {0.0, -1.0, 5.0, 100000.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(Capabilities::plausibleDPI(true, bad), Capabilities::kFallbackDPI) << bad;
    EXPECT_EQ(Capabilities::plausibleDPI(false, 144), Capabilities::kFallbackDPI);
}

TEST(System, TotalMemoryIsTheResidentSet) {
    double bytes = platform::system::System::totalMemoryNumber();
    EXPECT_GT(bytes, 1024.0 * 1024);
    EXPECT_LT(bytes, 64.0 * 1024 * 1024 * 1024);
    EXPECT_GT(platform::system::System::totalMemory(), 0u);
}
