#include "tween/FakeDisplay.h"
#include "tween/TweenFixture.h"

#include <cstdio>
#include <cstdlib>

namespace tween::test {
namespace {

class RegistryTest : public TweenFixture {};

TEST_F(RegistryTest, AutoOverwriteTakesOnlyTheSharedProperty) {
    auto o = obj({{"x", 0}, {"y", 0}});
    auto first = BasicTween::to(o, 2, obj({{"x", 100}, {"y", 100}}));
    frame(500);
    auto second = BasicTween::to(o, 1, obj({{"x", -100}}));
    frame(500);
    EXPECT_FALSE(first->_gc);
    EXPECT_EQ(first->_propLookup[0].find("x"), nullptr);
    EXPECT_NE(first->_propLookup[0].find("y"), nullptr);
    double y = num(o, "y");
    frame(100);
    EXPECT_GT(num(o, "y"), y);

    auto onlyX = BasicTween::to(o, 2, obj({{"y", 5}}));
    frame(16);
    EXPECT_TRUE(first->_gc); // left with nothing
}

// Created in one frame: the first is prepared first and leaves the unprepared
// second alone; the second then takes x from it. The later tween wins.
TEST_F(RegistryTest, AutoOverwriteBetweenTweensCreatedInOneFrame) {
    auto o = obj({{"x", 0}});
    auto first = BasicTween::to(o, 1, obj({{"x", 100}}));
    auto second = BasicTween::to(o, 1, obj({{"x", -100}}));
    frame(500);
    EXPECT_TRUE(first->_gc);
    EXPECT_FALSE(second->_gc);
    EXPECT_EQ(num(o, "x"), 75 + (-100 - 75) * 0.75); // from where the first one put it
    EXPECT_TRUE(first->_overwrittenProps.has_value());
}

TEST_F(RegistryTest, OverwriteModesAtConstructionAndPreparation) {
    struct Case {
        Value mode;
        bool firstDisabledAtOnce, firstDisabledAfterFrame, secondDisabledAfterFrame;
    } cases[] = {
        {Value("all"), true, true, false},           {Value(true), true, true, false},
        {Value("none"), false, false, false},        {Value(false), false, false, false},
        {Value("concurrent"), false, true, false},   {Value("allOnStart"), false, true, false},
        {Value(Value::null()), false, false, false},
    };
    for (auto& c : cases) {
        TweenEngine::reset();
        auto o = obj({{"x", 0}, {"y", 0}});
        auto first = BasicTween::to(o, 1, obj({{"y", 10}, {"overwrite", "none"}}));
        frame(100);
        auto second = BasicTween::to(o, 1, obj({{"x", 10}, {"overwrite", c.mode}}));
        EXPECT_EQ(first->_gc, c.firstDisabledAtOnce) << c.mode.toString();
        frame(100);
        EXPECT_EQ(first->_gc, c.firstDisabledAfterFrame) << c.mode.toString();
        EXPECT_EQ(second->_gc, c.secondDisabledAfterFrame) << c.mode.toString();
    }
}

TEST_F(RegistryTest, PreexistingDisablesOnlyEarlierTweens) {
    auto o = obj({{"x", 0}, {"y", 0}, {"z", 0}});
    auto earlier = BasicTween::to(o, 1, obj({{"x", 1}, {"overwrite", 0}}));
    auto mine = BasicTween::to(o, 1, obj({{"y", 1}, {"overwrite", "preexisting"}, {"delay", 0.001}}));
    auto later = BasicTween::to(o, 1, obj({{"z", 1}, {"overwrite", 0}}));
    frame(100);
    EXPECT_TRUE(earlier->_gc);
    EXPECT_FALSE(later->_gc);
    EXPECT_FALSE(mine->_gc);
}

TEST_F(RegistryTest, KillTweensOfWithAndWithoutProperties) {
    auto o = obj({{"x", 0}, {"y", 0}});
    auto a = BasicTween::to(o, 1, obj({{"x", 10}, {"y", 10}, {"overwrite", 0}}));
    auto b = BasicTween::to(o, 1, obj({{"x", 10}, {"overwrite", 0}}));
    frame(100);
    BasicTween::killTweensOf(Value(o), Value(obj({{"x", true}})));
    EXPECT_FALSE(a->_gc);
    EXPECT_FALSE(b->_gc); // left with nothing, but a kill does not disable
    EXPECT_EQ(b->_firstPT, nullptr);
    double x = num(o, "x");
    frame(100);
    EXPECT_EQ(num(o, "x"), x);
    EXPECT_GT(num(o, "y"), 0);
    BasicTween::killTweensOf(Value(o));
    EXPECT_TRUE(a->_gc);
    EXPECT_TRUE(BasicTween::getTweensOf(Value(o)).empty());

    auto nobody = obj({});
    BasicTween::killTweensOf(Value(nobody)); // quietly
}

TEST_F(RegistryTest, KillingOneTargetOfATargetList) {
    auto a = obj({{"x", 0}});
    auto b = obj({{"x", 0}});
    auto c = obj({{"x", 0}});
    auto list = Array::make({Value(a), Value(b), Value(c)});
    auto t = BasicTween::to(Value(list), 1, obj({{"x", 10}}));
    frame(100);
    BasicTween::killTweensOf(Value(b));
    double bx = num(b, "x");
    frame(100);
    EXPECT_EQ(num(b, "x"), bx);
    EXPECT_GT(num(a, "x"), bx);
    EXPECT_GT(num(c, "x"), bx);
    EXPECT_FALSE(t->_gc);
}

TEST_F(RegistryTest, GetTweensOfListsEachEnabledTweenOnce) {
    auto a = obj({{"x", 0}});
    auto b = obj({{"x", 0}});
    auto both = BasicTween::to(Value(Array::make({Value(a), Value(b)})), 1, obj({{"x", 1}}));
    auto onlyA = BasicTween::to(a, 1, obj({{"y", 1}}));
    auto dead = BasicTween::to(b, 1, obj({{"z", 1}}));
    dead->kill();
    auto found = BasicTween::getTweensOf(Value(Array::make({Value(a), Value(b)})));
    EXPECT_EQ(found, (TweenList{both, onlyA}));
}

// Killing names of a tween that is not prepared only records them; when it is
// prepared it drops them and, with nothing left, disables itself.
TEST_F(RegistryTest, KillingPropertiesOfAnUnpreparedTween) {
    auto o = obj({{"x", 0}, {"y", 0}});
    auto t = BasicTween::to(o, 1, obj({{"x", 10}, {"y", 10}, {"delay", 1}}));
    BasicTween::killTweensOf(Value(o), Value(obj({{"x", 1}, {"y", 1}})));
    EXPECT_FALSE(t->_gc);
    frame(1500);
    EXPECT_TRUE(t->_gc);
    EXPECT_EQ(num(o, "x"), 0);
}

TEST_F(RegistryTest, GarbagePassRunsEverySixtyFrames) {
    auto o = obj({{"x", 0}});
    BasicTween::to(o, 0.01, obj({{"x", 1}}));
    auto empty = obj({});
    BasicTween::getTweensOf(Value(empty)); // leaves an empty entry behind
    frame(16);
    EXPECT_EQ(BasicTween::_register(Value(o))->size(), 1u);
    for (int f = 2; f < 60; ++f)
        frame(16);
    EXPECT_EQ(BasicTween::_register(Value(o))->size(), 1u);
    frame(16); // frame 60
    EXPECT_EQ(core::Animation::_rootFrame, 60);
    EXPECT_EQ(BasicTween::_register(Value(o))->size(), 0u); // a fresh list: the old entry was dropped
}

TEST_F(RegistryTest, DisabledTweensRegisterAgainWhenRestarted) {
    auto o = obj({{"x", 0}});
    auto t = BasicTween::to(o, 0.1, obj({{"x", 1}}));
    for (int f = 0; f < 60; ++f)
        frame(16);
    EXPECT_TRUE(BasicTween::getTweensOf(Value(o)).empty());
    t->restart();
    EXPECT_EQ(BasicTween::getTweensOf(Value(o)), TweenList{t});
}

} // namespace
} // namespace tween::test

namespace tween::test {
namespace {

// Says so on standard error when it goes.
class ExitWitness : public FakeDisplay {
  public:
    ~ExitWitness() override { std::fputs("the target went\n", stderr); }
};

// The registry and the root timeline are statics, and each running tween holds
// its target's list and its timeline, which hold the tween: the process's end
// must still free the tweens left running, their targets with them.
TEST(RegistryExitDeathTest, TweensLeftRunningAtTheEndOfTheProcessFreeTheirTargets) {
    EXPECT_EXIT(
        {
            ::test::ManualRuntime runtime;
            BasicTween::to(Value(std::make_shared<ExitWitness>()), 5, Value(Object::make({{"x", 100}})));
            core::Animation::_updateRoot();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "the target went");
}

} // namespace
} // namespace tween::test
