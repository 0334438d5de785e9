// A solve's terminal look-ups, remembered only while a solve runs.
#include "circuit/TerminalCache.h"

#include <gtest/gtest.h>

#include <string>

using circuit::TerminalCache;

namespace {

// Each call of fakeLookup adds one here, so the difference between two readings tells a remembered
// answer from an asked one. Calls a test makes itself count too.
int gAsked = 0;
int gAnswerOffset = 0;

// Stand-ins: the cache never looks inside either pointer.
TerminalCache::Terminal* fakeLookup(const TerminalCache::Elem* elem, std::string_view poster) {
    ++gAsked;
    // The answer depends on the element, the name's length and its last character: elem(1) with
    // "bposter0" gives 4096 + 64 + 48 = 4208, and "bposter1" gives 4209. The name must not be
    // empty, because back() needs a character.
    const auto base = reinterpret_cast<uintptr_t>(elem) + poster.size() * 8 + poster.back() + gAnswerOffset;
    return reinterpret_cast<TerminalCache::Terminal*>(base);
}

const TerminalCache::Elem* elem(uintptr_t n) {
    return reinterpret_cast<const TerminalCache::Elem*>(n * 0x1000);
}

class TerminalCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gAsked = 0;
        gAnswerOffset = 0;
    }
};

} // namespace

TEST_F(TerminalCacheTest, OutsideASolveEveryLookUpIsAsked) {
    TerminalCache::get(elem(1), "bposter0", &fakeLookup);
    TerminalCache::get(elem(1), "bposter0", &fakeLookup);
    EXPECT_EQ(gAsked, 2);
}

TEST_F(TerminalCacheTest, ASolveAsksOncePerApparatusAndPosterByName) {
    const TerminalCache::Scope solve;
    auto* first = TerminalCache::get(elem(1), "bposter0", &fakeLookup);
    // The same name from another buffer is the same poster.
    const std::string again = std::string("bposter") + "0";
    EXPECT_EQ(TerminalCache::get(elem(1), again, &fakeLookup), first);
    EXPECT_EQ(gAsked, 1);
    // The expected side calls fakeLookup directly, so this line and the next add two each: 1 + 2 +
    // 2 = 5.
    EXPECT_EQ(TerminalCache::get(elem(1), "bposter1", &fakeLookup), fakeLookup(elem(1), "bposter1"));
    EXPECT_EQ(TerminalCache::get(elem(2), "bposter0", &fakeLookup), fakeLookup(elem(2), "bposter0"));
    EXPECT_EQ(gAsked, 5);
    // A name too long to keep is asked each time, and still answered right.
    const std::string longName(TerminalCache::NAME_LENGTH + 1, 'p');
    TerminalCache::get(elem(1), longName, &fakeLookup);
    TerminalCache::get(elem(1), longName, &fakeLookup);
    EXPECT_EQ(gAsked, 7);
}

TEST_F(TerminalCacheTest, TheNextSolveForgetsAndAnInnerSolveKeepsTheOuterOpen) {
    TerminalCache::Terminal* before = nullptr;
    {
        const TerminalCache::Scope solve;
        before = TerminalCache::get(elem(3), "h1_mc", &fakeLookup);
    }
    gAnswerOffset = 1; // the bench changed between solves
    const TerminalCache::Scope solve;
    // The offset moves the answer by one, so a pointer kept from the closed scope would equal
    // `before` and fail here.
    EXPECT_NE(TerminalCache::get(elem(3), "h1_mc", &fakeLookup), before);
    EXPECT_EQ(gAsked, 2);
    {
        const TerminalCache::Scope inner;
        TerminalCache::get(elem(4), "h2_mc", &fakeLookup);
    }
    // The count stays at 3, two for h1_mc and one for h2_mc, so what was learned in the inner
    // scope outlives it.
    TerminalCache::get(elem(4), "h2_mc", &fakeLookup);
    EXPECT_EQ(gAsked, 3);
}

TEST_F(TerminalCacheTest, AFullTableStillAnswersRight) {
    const TerminalCache::Scope solve;
    // Ten more elements than there are slots; the number of look-ups is left open, since just the
    // answers must hold.
    for (uintptr_t n = 1; n <= TerminalCache::SLOTS + 10; ++n)
        ASSERT_EQ(TerminalCache::get(elem(n), "lightPoster0", &fakeLookup),
                  fakeLookup(elem(n), "lightPoster0"));
}
