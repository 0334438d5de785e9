/*
 * Checks that VERIFY runs its condition once and ends the program with a message when it is false.
 */
#include "platform/lang/Verify.h"

#include <gtest/gtest.h>

TEST(Verify, EvaluatesItsConditionOnceAndGoesOnWhenItHolds) {
    int evaluated = 0;
    VERIFY(++evaluated == 1);
    EXPECT_EQ(evaluated, 1);
}

TEST(VerifyDeathTest, StopsTheProgramNamingTheConditionAndThePlace) {
    // The pattern is a regular expression, hence the escaped parentheses and plus.
    EXPECT_DEATH(VERIFY(1 + 1 == 3), "VERIFY\\(1 \\+ 1 == 3\\) failed at .*VerifyTest\\.cpp:[0-9]+");
}
