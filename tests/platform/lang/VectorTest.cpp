/*
 * Checks how an int vector treats indices at and beyond its bounds, and the class text reported
 * for values. Reading, writing and removing outside the bounds throw, while insertion moves the
 * index into range, as splice does.
 */
#include "platform/lang/Vector.h"

#include "platform/lang/ClassText.h"
#include "platform/lang/Error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::lang::RangeError;
using platform::lang::Value;
using platform::lang::VectorInt;
using testing::ElementsAre;

TEST(Vector, IndicesOutsideTheBoundsAreRangeErrors) {
    auto v = VectorInt::make({1, 2});
    EXPECT_THROW(v->at(2), RangeError);
    EXPECT_THROW(v->at(-1), RangeError);
    try {
        // With two items, index 2 would append; 3 would leave a gap, and a vector has no holes to
        // fill it.
        v->set(3, 9);
        FAIL();
    } catch (const RangeError& e) {
        EXPECT_EQ(e.errorID(), 1125);
        EXPECT_STREQ(e.what(), "Error #1125: The index 3 is out of range 2.");
    }
    v->set(2, 3); // exactly at the end appends
    EXPECT_THAT(v->items(), ElementsAre(1, 2, 3));
    EXPECT_THROW(VectorInt::make()->removeAt(0), RangeError);
}

TEST(Vector, InsertionAndRemovalFollowSplice) {
    auto v = VectorInt::make({1, 2, 3});
    // 10 is cut to the length, so 4 is appended.
    v->insertAt(10, 4);
    // -1 counts back from the length: 4 - 1 = 3, so 9 lands before the last item.
    v->insertAt(-1, 9);
    EXPECT_THAT(v->items(), ElementsAre(1, 2, 3, 9, 4));
    // Here -2 means 5 - 2 = 3, the index of the 9.
    EXPECT_EQ(v->removeAt(-2), 9);
    EXPECT_EQ(v->indexOf(4), 3);
    EXPECT_EQ(v->indexOf(7), -1);
}

TEST(ClassText, NamesTheClassAsTheRuntimePrintsIt) {
    EXPECT_EQ(platform::lang::classTextOf(Value("text")), "[class String]");
    EXPECT_EQ(platform::lang::classTextOf(Value(VectorInt::make())), "[class Vector.<int>]");
    EXPECT_EQ(platform::lang::classTextOf(Value(platform::lang::VectorAny::make())), "[class Vector.<*>]");
    EXPECT_EQ(platform::lang::classTextOf(Value::null()), "[class Object]");
}

} // namespace
