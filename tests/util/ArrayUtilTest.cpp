/*
 * Checks the array helpers, above all where they compare strictly and where loosely, and which of
 * them change the array they are given. Results are mostly compared as one string from items(),
 * with separate checks where a hole and a stored undefined must be told apart. The later tests
 * cover swapping, moving an element and null arrays.
 */
#include "util/ArrayUtil.h"

#include "support/util/TraceSpy.h"

#include "platform/lang/Array.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"

#include <gtest/gtest.h>

using platform::lang::Array;
using platform::lang::ArrayPtr;
using platform::lang::Object;
using platform::lang::Value;
using util::ArrayUtil;

namespace {
// The elements as text, holes and undefined as "-", so order and holes show in one string.
std::string items(const ArrayPtr& a) {
    std::string out;
    for (uint32_t i = 0; i < a->length(); ++i) {
        if (i) out += ',';
        out += a->hasIndex(i) && !a->get(i).isUndefined() ? a->get(i).toString() : "-";
    }
    return out;
}
ArrayPtr abcd() {
    return Array::make({"a", "b", "c", "d"});
}
} // namespace

TEST(ArrayUtil, ClearEmptiesTheSameArrayAndAcceptsNull) {
    ArrayUtil::clear(nullptr);
    auto a = Array::make({1, 2});
    ArrayUtil::clear(a);
    EXPECT_EQ(a->length(), 0u);
}

TEST(ArrayUtil, MembershipAndRemovalCompareStrictly) {
    auto a = Array::make({1, 2, 1, 3, 1});
    ArrayUtil::removeValueFromArray(a, "1");
    EXPECT_EQ(items(a), "1,2,1,3,1");
    // The string "1" matched nothing, but 1.0 is strictly equal to the integer 1, and all three
    // occurrences go, not just the first.
    ArrayUtil::removeValueFromArray(a, 1.0);
    EXPECT_EQ(items(a), "2,3");

    auto one = Array::make({1});
    EXPECT_FALSE(ArrayUtil::arrayContainsValue(one, "1"));
    EXPECT_TRUE(ArrayUtil::arrayContainsValue(one, 1.0));
    // The index search compares loosely, so "1" finds the number that arrayContainsValue has just
    // denied. No match gives -1.
    EXPECT_EQ(ArrayUtil::getIndexFromValue(one, "1"), 0);
    EXPECT_EQ(ArrayUtil::getIndexFromValue(one, "2"), -1);
}

TEST(ArrayUtil, RemoveValueFromIndexChecksTheRange) {
    auto a = Array::make({"x", "y"});
    // Index 2 equals the length and is already out of range. Both bad indexes give undefined and
    // remove nothing.
    EXPECT_TRUE(ArrayUtil::removeValueFromIndex(a, 2).isUndefined());
    EXPECT_TRUE(ArrayUtil::removeValueFromIndex(a, -1).isUndefined());
    EXPECT_EQ(items(a), "x,y");
    EXPECT_EQ(ArrayUtil::removeValueFromIndex(a, 1).asString(), "y");
    EXPECT_EQ(items(a), "x");
}

TEST(ArrayUtil, CopiesAndCompares) {
    auto a = Array::make({"a", "b", "a", "c"});
    EXPECT_EQ(items(ArrayUtil::createUniqueCopy(a)), "a,b,c");
    // Null and undefined count as duplicates of each other here, and the first one met, the null,
    // is kept.
    auto nulls = Array::make({nullptr, Value()});
    auto unique = ArrayUtil::createUniqueCopy(nulls);
    ASSERT_EQ(unique->length(), 1u);
    EXPECT_TRUE(unique->get(0).isNull());

    auto object = Value(Object::make());
    auto original = Array::make({1, object});
    // Writing index 3 of a two-element array leaves a hole at 2. The copy must keep that hole, and
    // it shares the object at index 1 instead of cloning it.
    original->set(3, 4);
    auto copy = ArrayUtil::copyArray(original);
    EXPECT_NE(copy, original);
    EXPECT_TRUE(copy->get(1).strictEquals(object));
    EXPECT_TRUE(copy->isHole(2));
    EXPECT_TRUE(ArrayUtil::arraysAreEqual(copy, original));

    EXPECT_TRUE(ArrayUtil::arraysAreEqual(Array::make(), Array::make()));
    EXPECT_FALSE(ArrayUtil::arraysAreEqual(Array::make({1}), Array::make({1, 2})));
    EXPECT_FALSE(ArrayUtil::arraysAreEqual(Array::make({1}), Array::make({"1"})));
}

TEST(ArrayUtil, PrintsOneTraceLinePerIndex) {
    testsupport::TraceSpy spy;
    ArrayUtil::print(Array::make({"x", "y"}));
    EXPECT_EQ(spy.lines(), (std::vector<std::string>{"0:x", "1:y"}));
}

TEST(ArrayUtil, SwapsByValueAndByIndex) {
    auto a = Array::make({1, 2, 3});
    // "1" matches the number at index 0 and "3" the one at index 2, so index 0 receives the string
    // "3" and index 2 the string "1".
    ArrayUtil::swapArrObj(a, "1", "3");
    // The arguments are stored, not the elements they matched loosely.
    EXPECT_TRUE(a->get(0).isString());
    EXPECT_EQ(items(a), "3,2,1");
    // Nothing equals 9, so the whole swap is dropped, although 1 would match.
    ArrayUtil::swapArrObj(a, 1, 9);
    EXPECT_EQ(items(a), "3,2,1");

    auto b = Array::make({"a", "b"});
    // Index 3 lies past the end, so the array grows to four: "a" moves to 3, index 0 receives the
    // undefined read from there, and index 2 stays a hole. Both print as "-", hence the two checks
    // below.
    ArrayUtil::swapArrInd(b, 0, 3);
    EXPECT_EQ(items(b), "-,b,-,a");
    EXPECT_TRUE(b->hasIndex(0));
    EXPECT_TRUE(b->isHole(2));
    ArrayUtil::swapArrInd(b, -1, 1);
    EXPECT_EQ(items(b), "-,b,-,a");
}

TEST(ArrayUtil, SwapChaArrIndMovesAnElementAndKeepsTheArrayWhole) {
    // The element at ind1 is taken out and put back before the one that stood at ind2. For 0 and
    // 2, "a" lands before "c", giving b,a,c,d. A target past the end means last place, and a
    // negative one means first.
    struct Case {
        int ind1, ind2;
        const char* result;
    } cases[] = {
        {0, 2, "b,a,c,d"}, {2, 0, "c,a,b,d"}, {1, 1, "a,b,c,d"}, {0, 9, "b,c,d,a"}, {3, -1, "d,a,b,c"},
    };
    for (const auto& c : cases) {
        auto arr = abcd();
        auto result = ArrayUtil::swapChaArrInd(arr, c.ind1, c.ind2);
        EXPECT_NE(result, arr);
        EXPECT_EQ(items(result), c.result) << c.ind1 << "," << c.ind2;
        // The caller's array holds the same order, with no element lost.
        EXPECT_EQ(items(arr), c.result) << c.ind1 << "," << c.ind2;
    }
    auto arr = abcd();
    // With no element at the source index the caller's own array comes back, not a copy as in the
    // cases above.
    EXPECT_EQ(ArrayUtil::swapChaArrInd(arr, 7, 0), arr);
    EXPECT_EQ(items(arr), "a,b,c,d");
}

TEST(ArrayUtil, NullArraysRaiseTheNullReferenceError) {
    // These helpers need a real array, whereas clear accepts null.
    EXPECT_THROW(ArrayUtil::arrayContainsValue(nullptr, 1), platform::lang::TypeError);
    EXPECT_THROW(ArrayUtil::copyArray(nullptr), platform::lang::TypeError);
    EXPECT_THROW(ArrayUtil::swapChaArrInd(nullptr, 0, 1), platform::lang::TypeError);
}
