#include "platform/lang/Date.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Value.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using platform::lang::Date;

namespace {
// Runs the test in a fixed time zone and puts the process's zone back after it.
class DateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) mSaved = tz;
        setenv("TZ", "UTC-8", 1); // eight hours east of UTC
        tzset();
    }
    void TearDown() override {
        if (mSaved)
            setenv("TZ", mSaved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> mSaved;
};
} // namespace

TEST_F(DateTest, ReadsLocalFields) {
    // 2026-12-31 23:30:05.250 UTC is already 2027-01-01 07:30:05 eight hours east.
    auto d = Date::make(1798759805250.0);
    EXPECT_EQ(d->fullYear(), 2027);
    EXPECT_EQ(d->month(), 0);
    EXPECT_EQ(d->date(), 1);
    EXPECT_EQ(d->day(), 5); // a Friday
    EXPECT_EQ(d->hours(), 7);
    EXPECT_EQ(d->minutes(), 30);
    EXPECT_EQ(d->seconds(), 5);
    EXPECT_EQ(d->milliseconds(), 250);
    EXPECT_EQ(d->toString(), "Fri Jan 1 07:30:05 GMT+0800 2027");
    EXPECT_EQ(platform::lang::Value(d).get("fullYear").toNumber(), 2027);
    EXPECT_EQ(platform::lang::getQualifiedClassName(platform::lang::Value(d)), "Date");
}

TEST_F(DateTest, BeforeTheEpochAndInvalidTimes) {
    auto d = Date::make(-1.0); // one millisecond before 1970 UTC
    EXPECT_EQ(d->milliseconds(), 999);
    EXPECT_EQ(d->hours(), 7);
    EXPECT_EQ(d->seconds(), 59);
    for (double bad : {std::nan(""), 8.64e15 + 1, HUGE_VAL}) {
        auto x = Date::make(bad);
        EXPECT_FALSE(x->valid());
        EXPECT_TRUE(std::isnan(x->fullYear()));
        EXPECT_EQ(x->toString(), "Invalid Date");
    }
}
