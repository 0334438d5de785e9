/*
 * Stores a value under 4294967295, which must become a named member and leave the length at 1.
 */
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

#include <gtest/gtest.h>

using platform::lang::Array;

TEST(Array, TheLargestUnsignedIsANameNotAnIndex) {
    auto a = Array::make({1});
    a->set(UINT32_MAX, platform::lang::Value("far"));
    EXPECT_EQ(a->length(), 1u);
    EXPECT_EQ(a->named().get("4294967295").toString(), "far");
}
