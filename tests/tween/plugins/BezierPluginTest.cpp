/*
 * Covers curve tweens from the splitting of values into segments up to the position and rotation
 * written on a target. `parseBeziers` turns each property's sequence into quadratic segments, and
 * `setRatio` picks one segment and evaluates it. Some tests call these two directly with known
 * numbers, while the others go through `FullTween` and look at the target after `render`. Plugin
 * state such as `_overwriteProps` and `_round` is read or set from outside where the target's
 * values alone would not tell enough.
 */
#include "tween/FakeDisplay.h"
#include "tween/plugins/PluginFixture.h"

#include "platform/display/Shape.h"
#include "tween/plugins/BezierPlugin.h"
#include "tween/plugins/BezierThroughPlugin.h"

#include <cmath>

namespace tween::test {
namespace {

using plugins::BezierPlugin;
using Segments = std::vector<BezierPlugin::Segment>;

class BezierPluginTest : public PluginFixture {
  protected:
    // Builds the list that the bezier keys expect: one object for each point, holding that point's
    // property values.
    static Value points(std::initializer_list<ObjectPtr> list) {
        auto a = Array::make();
        for (auto& p : list)
            a->push(Value(p));
        return Value(a);
    }
};

// Each segment is start, control point, end. Without `through`, inner values are control points
// and neighbouring segments meet at their midpoint: 0, 10, 20, 30 joins at (10 + 20) / 2 = 15.
// With `through`, the inner values become the joints themselves. Two values give a straight
// segment with its control point in the middle, and a single value gives no segment.
TEST_F(BezierPluginTest, SegmentsFromSequences) {
    struct Case {
        std::vector<double> sequence;
        bool through;
        Segments segments;
    } cases[] = {
        {{0, 100, 200}, false, {{0, 100, 200}}},
        {{0, 10, 20, 30}, false, {{0, 10, 15}, {15, 20, 30}}},
        {{0, 10, 20, 30, 40}, false, {{0, 10, 15}, {15, 20, 25}, {25, 30, 40}}},
        {{0, 10}, false, {{0, 5, 10}}},
        {{0}, false, {}},
        {{0, 100, 0}, true, {{0, 100, 100}, {100, 100, 0}}},
        {{0, 10, 20, 30}, true, {{0, 5, 10}, {10, 15, 20}, {20, 25, 30}}},
        {{0, 10}, true, {{0, 5, 10}}},
    };
    for (auto& c : cases) {
        auto result = BezierPlugin::parseBeziers({{"x", c.sequence}}, c.through);
        ASSERT_EQ(result.size(), 1u);
        EXPECT_EQ(result[0].second, c.segments) << c.sequence.size() << (c.through ? " through" : "");
    }
}

TEST_F(BezierPluginTest, ControlPointsAndTheTweensOwnEndValue) {
    auto o = obj({{"x", 0}});
    // The separate x of 200 becomes the last anchor, after the start 0 and the control point 100.
    // Half way this gives 0.25 * 0 + 0.5 * 100 + 0.25 * 200 = 100.
    auto vars = obj({{"bezier", points({obj({{"x", 100}})})}, {"x", 200}, {"ease", linear()}});
    auto t = FullTween::to(o, 1, vars);
    t->render(0.5);
    EXPECT_EQ(num(o, "x"), 100);
    auto* plugin = pluginOf<BezierPlugin>(t);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->_overwriteProps, std::vector<std::string>{"x"});
    EXPECT_FALSE(vars->has("x"));           // taken over from the settings
    EXPECT_EQ(t->_firstPT->_next, nullptr); // the plugin alone moves x
    t->render(1);
    EXPECT_EQ(num(o, "x"), 200);

    // The tween's own value named before the plugin key is taken over as well.
    auto before = obj({{"x", 0}});
    auto earlier = FullTween::to(before, 1, obj({{"x", 200}, {"bezier", points({obj({{"x", 100}})})}}));
    earlier->render(1);
    EXPECT_EQ(num(before, "x"), 200);
    EXPECT_EQ(earlier->_firstPT->_next, nullptr);
}

TEST_F(BezierPluginTest, ThroughPassesTheGivenValues) {
    auto o = obj({{"x", 0}});
    auto t = FullTween::to(
        o, 1, obj({{"bezierThrough", points({obj({{"x", 100}})})}, {"x", 0}, {"ease", linear()}}));
    // The sequence 0, 100, 0 makes two segments that join at 100, and half time falls exactly on
    // that joint.
    t->render(0.5);
    EXPECT_EQ(num(o, "x"), 100);
    ASSERT_TRUE(pluginOf<plugins::BezierThroughPlugin>(t));
}

TEST_F(BezierPluginTest, PositionsInsideAndOutsideTheCurve) {
    BezierPlugin p;
    auto o = obj({{"x", 0}});
    p._target = Value(o);
    // Replaces the plugin's segments for x and evaluates them at once, with no tween or
    // initialisation involved. This is why `_target` has to be set by hand first.
    auto place = [&](Segments s, double v) {
        p._beziers = {{"x", std::move(s), false, core::PropertyRef(Value(o), "x")}};
        p.setRatio(v);
        return num(o, "x");
    };
    EXPECT_EQ(place({{0, 10, 15}, {15, 20, 30}}, 0.5), 15);  // segment 1, t = 0
    EXPECT_EQ(place({{0, 10, 20}, {20, 30, 40}}, 0.25), 10); // segment 0, t = 0.5
    EXPECT_NEAR(place({{0, 50, 100}}, -0.1), -10, 1e-12);    // extended backwards
    EXPECT_NEAR(place({{0, 50, 100}}, 1.1), 110, 1e-12);     // and forwards
    // From here inner positions are rounded, with halves going away from zero: 2.5 becomes 3 and
    // -2.5 becomes -3. `_round` stays set for the remaining calls.
    p._round = true;
    EXPECT_EQ(place({{0, 2.5, 5}}, 0.5), 3);
    EXPECT_EQ(place({{0, -2.5, -5}}, 0.5), -3);
    EXPECT_EQ(place({{0, 2.4, 4.8}}, 0.5), 2);
    EXPECT_EQ(place({{0, 2.4, 4.75}}, 1), 4.75); // the end anchor, never rounded
}

TEST_F(BezierPluginTest, RelativePointsAndSetterMembers) {
    // The three spellings are relative to the current value, so each gives 10 + 50 = 60. The zero
    // duration puts the target at the end of the curve straight away.
    for (Value v : {Value("+=50"), Value("50"), Value("+50")}) {
        auto o = obj({{"x", 10}});
        FullTween::to(o, 0, obj({{"bezier", points({obj({{"x", v}})})}}));
        EXPECT_EQ(num(o, "x"), 60) << v.toString();
    }
    auto down = obj({{"x", 10}});
    FullTween::to(down, 0, obj({{"bezier", points({obj({{"x", "-=50"}})})}}));
    EXPECT_EQ(num(down, "x"), -40);

    auto d = std::make_shared<FakeDisplay>();
    // The start must come from the getter: half way between 1010 and 1030 is 1020, whereas
    // starting from the raw x of 10 would give 520. The setter stores the number as it is given.
    d->x = 10; // getPos reads 1010
    auto t =
        FullTween::to(Value(d), 1, obj({{"bezier", points({obj({{"setPos", 1030}})})}, {"ease", linear()}}));
    t->render(0.5);
    EXPECT_EQ(d->x, 1020);
}

TEST_F(BezierPluginTest, OrientsAlongTheCurve) {
    auto o = obj({{"x", 0}, {"y", 0}, {"rotation", 0}});
    auto t = FullTween::to(o, 1,
                           obj({{"bezier", points({obj({{"x", 100}, {"y", 100}})})},
                                {"orientToBezier", true},
                                {"ease", linear()}}));
    t->render(0.5);
    // The curve runs from (0, 0) to (100, 100), and an equal step in x and y is an angle of 45
    // degrees.
    EXPECT_NEAR(num(o, "rotation"), 45, 1e-9); // down and right

    // Given entries: an offset added, and entries that are not lists skipped.
    auto shape = std::make_shared<platform::display::Shape>();
    auto entries = Array::make({Value::null(), Value(Array::make({"x", "y", "rotation", 90, 0.05}))});
    auto s = FullTween::to(Value(shape), 1,
                           obj({{"bezier", points({obj({{"x", 100}, {"y", 0}})})},
                                {"orientToBezier", Value(entries)},
                                {"ease", linear()}}));
    s->render(0.5);
    EXPECT_NEAR(shape->rotation(), 90, 1e-9); // straight right, plus 90
}

TEST_F(BezierPluginTest, KillAndRounding) {
    auto o = obj({{"x", 0}, {"y", 0}});
    auto t =
        FullTween::to(o, 1, obj({{"bezier", points({obj({{"x", 10}, {"y", 10}})})}, {"ease", linear()}}));
    t->render(0.25);
    auto* p = pluginOf<BezierPlugin>(t);
    // False, because y is still being moved after x has gone. The next render therefore leaves x
    // at the 2.5 written before and takes y on to 5.
    EXPECT_FALSE(p->_kill(core::NameSet{"x"}));
    t->render(0.5);
    EXPECT_EQ(num(o, "x"), 2.5);
    EXPECT_EQ(num(o, "y"), 5);
    // Rounding is asked for under the plugin's own key, not under the name y, and it reaches y all
    // the same: 2.5 is written as 3.
    p->_roundProps(core::NameSet{"bezier"}, true);
    t->render(0.25);
    EXPECT_EQ(num(o, "y"), 3);
}

TEST_F(BezierPluginTest, NoArrayIsDeclined) {
    auto o = obj({{"x", 0}, {"bezier", 1}});
    // A number is no list of points, so `bezier` is tweened as an ordinary property of the object
    // and reaches 5.
    auto t = FullTween::to(o, 0, obj({{"bezier", 5}}));
    EXPECT_FALSE(hasPlugin(t));
    EXPECT_EQ(num(o, "bezier"), 5);
}

} // namespace
} // namespace tween::test
