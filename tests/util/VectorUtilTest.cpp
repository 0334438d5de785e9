/*
 * Runs the vector helpers on small literal vectors and checks both what they return and what they
 * leave in the caller's vector, since several of them edit in place. The Value cases set strict
 * matching against loose matching, and the index cases go past both ends. Later checks in a test
 * often build on the edits made by earlier ones, so the order of statements matters.
 */
#include "util/VectorUtil.h"

#include <gtest/gtest.h>

using platform::lang::Value;
using util::VectorUtil;

TEST(VectorUtil, ClearKeepsTheSameVector) {
    std::vector<double> v{1, 2, 3};
    const double* before = v.data();
    VectorUtil::clear(&v);
    EXPECT_TRUE(v.empty());
    v.push_back(4);
    EXPECT_EQ(v.data(), before); // capacity kept: no new buffer
    // A null pointer is accepted and ignored. The template argument is spelled out because nullptr
    // gives nothing to deduce it from.
    VectorUtil::clear<double>(nullptr);
}

TEST(VectorUtil, StrictAndLooseEquality) {
    std::vector<Value> v{1, 2, 1, 3};
    // Removal matches strictly, so the string "1" leaves the number 1 alone. The next removal
    // takes out both 1s, not just the first.
    VectorUtil::removeValueFromArray(v, Value("1"));
    EXPECT_EQ(v.size(), 4u);
    VectorUtil::removeValueFromArray(v, Value(1));
    EXPECT_EQ(v, (std::vector<Value>{2, 3}));

    std::vector<Value> w{1, 2, 3};
    // The index search is the loose one: "2" finds the number 2 at index 1, while
    // arrayContainsValue below rejects "3" although 3 is there.
    EXPECT_EQ(VectorUtil::getIndexFromValue(w, Value("2")), 1);
    EXPECT_EQ(VectorUtil::getIndexFromValue(w, Value(4)), -1);
    EXPECT_TRUE(VectorUtil::arrayContainsValue(w, Value(3.0)));
    EXPECT_FALSE(VectorUtil::arrayContainsValue(w, Value("3")));

    EXPECT_FALSE(VectorUtil::arraysAreEqual(std::vector<Value>{1, 2}, std::vector<Value>{1, 2, 3}));
    EXPECT_FALSE(VectorUtil::arraysAreEqual(std::vector<Value>{1, "2"}, std::vector<Value>{1, 2}));
    EXPECT_TRUE(VectorUtil::arraysAreEqual(std::vector<int>{1, 2}, std::vector<int>{1, 2}));
}

TEST(VectorUtil, RemoveAtIndex) {
    std::vector<int> v{5, 6, 7};
    EXPECT_FALSE(VectorUtil::removeValueFromIndex(v, -1).has_value());
    // Index 3 is one past the last of three elements.
    EXPECT_FALSE(VectorUtil::removeValueFromIndex(v, 3).has_value());
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(VectorUtil::removeValueFromIndex(v, 1), 6);
    EXPECT_EQ(v, (std::vector<int>{5, 7}));
}

TEST(VectorUtil, UniqueCopy) {
    // Undefined and null fold into a single entry, so six elements give four.
    std::vector<Value> v{"a", "b", "a", "c", Value(), Value::null()};
    EXPECT_EQ(VectorUtil::createUniqueCopy(v), (std::vector<Value>{"a", "b", "c", Value::null()}));
    EXPECT_EQ(v.size(), 6u);
}

TEST(VectorUtil, Swaps) {
    std::vector<std::string> v{"a", "b", "c"};
    // "z" is not in the vector, so nothing is swapped, not even half way.
    VectorUtil::swapArrObj(v, std::string("a"), std::string("z"));
    EXPECT_EQ(v, (std::vector<std::string>{"a", "b", "c"}));
    VectorUtil::swapArrObj(v, std::string("a"), std::string("c"));
    EXPECT_EQ(v, (std::vector<std::string>{"c", "b", "a"}));
    VectorUtil::swapArrInd(v, 0, 5);
    VectorUtil::swapArrInd(v, 0, 1);
    EXPECT_EQ(v, (std::vector<std::string>{"b", "c", "a"}));
    std::string x = "x", y = "y";
    VectorUtil::swapObj(x, y);
    EXPECT_EQ(x, "x");
}

TEST(VectorUtil, MoveBeforeAnotherElement) {
    using V = std::vector<std::string>;
    V arr{"a", "b", "c", "d"};
    // The target counts positions as they were before the move: "a" goes in front of "c", which
    // ends at index 2, so "a" lands at index 1.
    EXPECT_EQ(VectorUtil::swapChaArrInd(arr, 0, 2), (V{"b", "a", "c", "d"}));
    EXPECT_EQ(arr, (V{"b", "a", "c", "d"})); // the caller's vector keeps every element

    V backwards{"a", "b", "c", "d"};
    EXPECT_EQ(VectorUtil::swapChaArrInd(backwards, 2, 0), (V{"c", "a", "b", "d"}));
    EXPECT_EQ(backwards, (V{"c", "a", "b", "d"}));

    V toEnd{"a", "b", "c", "d"};
    // A target past the end appends; a negative one, below, puts the element first.
    EXPECT_EQ(VectorUtil::swapChaArrInd(toEnd, 0, 9), (V{"b", "c", "d", "a"}));
    EXPECT_EQ(toEnd, (V{"b", "c", "d", "a"}));

    V toFront{"a", "b", "c"};
    VectorUtil::swapChaArrInd(toFront, 2, -1);
    EXPECT_EQ(toFront, (V{"c", "a", "b"}));

    V same{"a", "b", "c"};
    // There is no element 5 to move, so the vector stays as it is.
    EXPECT_EQ(VectorUtil::swapChaArrInd(same, 5, 0), (V{"a", "b", "c"}));
    // Moved in front of itself: it stays where it was.
    EXPECT_EQ(VectorUtil::swapChaArrInd(same, 1, 1), (V{"a", "b", "c"}));
    EXPECT_EQ(same, (V{"a", "b", "c"}));
}
