/*
 * Tweens arrays and rounded properties and reads the results back from the target. Most tests
 * build a target, create a tween on it and render it at a chosen time, though one drives the array
 * plugin directly by `_init`, `_round` and `setRatio`. The later tests follow the tween's linked
 * list from `_firstPT` to see which names a plugin has taken over or lost.
 */
#include "tween/TweenFixture.h"

#include "tween/FullTween.h"
#include "tween/core/PropTween.h"
#include "tween/plugins/EndArrayPlugin.h"

namespace tween::test {
namespace {

class ArrayPluginsTest : public TweenFixture {
  protected:
    void SetUp() override {
        TweenFixture::SetUp();
        FullTween::_classInit();
    }
    static Value linear() { return Value(std::make_shared<easing::Ease>()); }
    static std::vector<Value> values(std::initializer_list<Value> v) { return v; }
    static std::string text(const platform::lang::ArrayPtr& a) { return a->join(","); }
};

// Elements are paired by index up to the shorter list, so `{1, 2, 3}` towards `{5}` moves the
// first element alone: 1 + 0.25 * 4 = 2.
TEST_F(ArrayPluginsTest, EndArrayTweensChangingElementsInPlace) {
    struct Case {
        std::vector<Value> start, end;
        Value roundProps;
        std::string atQuarter;
    } cases[] = {
        {values({0, 5, 10}), values({10, 5, 0}), Value(), "2.5,5,7.5"},
        {values({0, 5, 10}), values({10, 5, 0}), Value("endArray"), "3,5,8"},
        {values({1, 2}), values({5, 6, 7}), Value(), "2,3"},
        {values({1, 2, 3}), values({5}), Value(), "2,2,3"},
        {values({"5", 1}), values({5, 3}), Value(), "5,1.5"},
    };
    for (auto& c : cases) {
        auto a = Array::make(c.start);
        auto vars = obj({{"endArray", Value(Array::make(c.end))}, {"ease", linear()}});
        if (!c.roundProps.isUndefined()) vars->set("roundProps", c.roundProps);
        auto t = BasicTween::to(Value(a), 1, vars);
        t->render(0.25);
        EXPECT_EQ(text(a), c.atQuarter);
    }
}

TEST_F(ArrayPluginsTest, EndArrayRoundsHalfAwayFromZero) {
    auto a = Array::make({Value(0), Value(0), Value(0)});
    plugins::EndArrayPlugin p;
    p._init(a, Array::make({Value(1), Value(-1), Value(0.8)}));
    p._round = true;
    p.setRatio(0.5);
    // The halves become 1 and -1, while 0.8 * 0.5 = 0.4 falls to 0.
    EXPECT_EQ(text(a), "1,-1,0");
}

TEST_F(ArrayPluginsTest, EndArrayDeclinesWhatIsNoArray) {
    auto o = obj({{"endArray", 1}});
    BasicTween::to(o, 0, obj({{"endArray", Value(Array::make({Value(1)}))}}));
    EXPECT_EQ(num(o, "endArray"), 2); // an ordinary property: the array reads as the relative text "1"
}

// A name string is split at bare commas. In "x, y" the second name keeps its space and matches
// nothing, so y stays at 0.25 while x goes from 2.5 to 3.
TEST_F(ArrayPluginsTest, RoundPropsTakesNamedTweensOver) {
    struct Case {
        Value names;
        double x, y;
        std::vector<std::string> taken;
    } cases[] = {
        {Value("x,y"), 3, 0, {"y", "x"}},
        {Value("x, y"), 3, 0.25, {"x"}},
        {Value(Array::make({Value("x")})), 3, 0.25, {"x"}},
    };
    for (auto& c : cases) {
        auto o = obj({{"x", 0}, {"y", 0}});
        auto t =
            BasicTween::to(o, 1, obj({{"x", 10}, {"y", 1}, {"roundProps", c.names}, {"ease", linear()}}));
        t->render(0.25);
        EXPECT_EQ(num(o, "x"), c.x) << c.names.toString();
        EXPECT_EQ(num(o, "y"), c.y) << c.names.toString();
        plugins::TweenPlugin* plugin = nullptr;
        for (auto* pt = t->_firstPT.get(); pt; pt = pt->_next.get())
            if (pt->pg) plugin = pt->plugin();
        ASSERT_TRUE(plugin);
        EXPECT_EQ(plugin->_overwriteProps, c.taken);
    }
}

TEST_F(ArrayPluginsTest, RoundPropsIsDroppedOnceAnotherTweenTakesItsLastName) {
    auto o = obj({{"x", 0}});
    auto t = BasicTween::to(o, 1, obj({{"x", 10}, {"roundProps", "x"}}));
    frame(100);
    ASSERT_TRUE(t->_firstPT && t->_firstPT->pg);
    BasicTween::to(o, 1, obj({{"x", 0}}));
    frame(100);
    // Once the second tween has taken x over, nothing is left to round, so the plugin's entry goes
    // too and the tween is retired.
    EXPECT_EQ(t->_firstPT, nullptr);
    EXPECT_TRUE(t->_gc);
}

} // namespace
} // namespace tween::test
