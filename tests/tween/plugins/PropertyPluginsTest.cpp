/*
 * Runs plugins that take over single property names through whole tweens and checks what they
 * leave on the target. A test builds a tween on a plain object or a FakeDisplay, renders it by
 * hand at chosen times and reads the target back. With a duration of 1 and a linear ease, the
 * rendered time is also the ratio, so expected values can be worked out directly. A duration of 0
 * applies the end values within the call to `to`, with no render.
 */
#include "tween/FakeDisplay.h"
#include "tween/TweenFixture.h"

#include "tween/FullTween.h"
#include "tween/core/PropTween.h"
#include "tween/plugins/RoundPropsPlugin.h"

#include <numbers>

namespace tween::test {
namespace {

class PropertyPluginsTest : public TweenFixture {
  protected:
    void SetUp() override {
        TweenFixture::SetUp();
        // Without this, the plain tweens below would treat keys such as autoAlpha as ordinary
        // properties.
        FullTween::_classInit();
    }
    static Value linear() { return Value(std::make_shared<easing::Ease>()); }
};

TEST_F(PropertyPluginsTest, AutoAlphaHidesExactlyWhileAlphaIsZero) {
    auto d = std::make_shared<FakeDisplay>();
    auto out = BasicTween::to(Value(d), 1, obj({{"autoAlpha", 0}, {"ease", linear()}}));
    out->render(0.5);
    EXPECT_EQ(d->alpha, 0.5);
    EXPECT_TRUE(d->visible);
    out->render(1);
    EXPECT_EQ(d->alpha, 0);
    EXPECT_FALSE(d->visible);

    // Alpha starts at the 0 left by the first tween, so the object stays hidden at time 0 and
    // shows as soon as alpha leaves 0.
    auto in = FullTween::to(Value(d), 1, obj({{"autoAlpha", 1}, {"ease", linear()}}));
    in->render(0, false, true);
    EXPECT_FALSE(d->visible);
    in->render(0.1);
    EXPECT_TRUE(d->visible);
}

TEST_F(PropertyPluginsTest, AutoAlphaStopsTouchingVisibleOnceVisibleIsTakenAway) {
    auto d = std::make_shared<FakeDisplay>();
    auto t = BasicTween::to(Value(d), 1, obj({{"autoAlpha", 0}, {"ease", linear()}}));
    t->render(0.5);
    // Takes only visible away from the plugin: alpha goes on to 1 - 0.6 = 0.4, and the false set
    // by hand survives the render.
    BasicTween::killTweensOf(Value(d), Value(obj({{"visible", true}})));
    d->visible = false;
    t->render(0.6);
    EXPECT_NEAR(d->alpha, 0.4, 1e-12);
    EXPECT_FALSE(d->visible);
    // With alpha killed as well, the render at 0.7 leaves 0.4, where a running tween would give
    // 0.3.
    BasicTween::killTweensOf(Value(d), Value(obj({{"alpha", true}})));
    t->render(0.7);
    EXPECT_NEAR(d->alpha, 0.4, 1e-12); // alpha no longer tweened
    EXPECT_TRUE(d->visible);           // but visible follows it again
}

TEST_F(PropertyPluginsTest, VisibleShowsTheValueOnlyAtTheEnd) {
    auto d = std::make_shared<FakeDisplay>();
    BasicTween::to(Value(d), 0, obj({{"visible", false}}));
    EXPECT_FALSE(d->visible);

    // Puts back the start value that the next tween has to read.
    d->visible = true;
    auto t = BasicTween::to(Value(d), 1, obj({{"visible", false}}));
    t->render(0.5);
    EXPECT_TRUE(d->visible);
    t->render(1);
    EXPECT_FALSE(d->visible);
    // Moving back from the end brings the start value back, since 0.9 is short of the full ratio.
    t->reverse();
    t->render(0.9);
    EXPECT_TRUE(d->visible);
}

TEST_F(PropertyPluginsTest, ShortRotationTurnsTheShortWay) {
    struct Case {
        double from;
        Value value;
        bool radians;
        // The signed turn expected, in the units of the value. From 10 to 350 is 340, more than
        // half a circle, so 360 comes off and -20 remains. An exact half turn changes its sign:
        // 180 gives -180 and -180 gives 180.
        double turn;
        // False when whole circles leave nothing to turn, as with 720.
        bool tweened;
    } cases[] = {
        {10, Value(350), false, -20, true},
        {0, Value(180), false, -180, true},
        {0, Value(-180), false, 180, true},
        {0, Value(3 * std::numbers::pi), true, -std::numbers::pi, true},
        {0, Value(720), false, 0, false},
        {30, Value("+=45"), false, 45, true},
        {30, Value("-=45"), false, -45, true},
    };
    for (auto& c : cases) {
        auto o = obj({{"rotation", c.from}});
        auto settings = obj({{"rotation", c.value}});
        // The flag sits among the rotation names but is not tweened: the overwrite list below
        // holds rotation alone.
        if (c.radians) settings->set("useRadians", true);
        auto t = BasicTween::to(o, 1, obj({{"shortRotation", Value(settings)}, {"ease", linear()}}));
        t->render(0.5);
        auto* plugin = t->_firstPT->plugin();
        ASSERT_TRUE(plugin);
        EXPECT_EQ(plugin->_overwriteProps, std::vector<std::string>{"rotation"});
        EXPECT_EQ(plugin->_firstPT != nullptr, c.tweened);
        // Half time gives half the turn: 10 with a turn of -20 reads 0, where a straight tween to
        // 350 would read 180.
        EXPECT_NEAR(num(o, "rotation"), c.tweened ? c.from + c.turn / 2 : c.from, 1e-12)
            << c.value.toString();
    }
    auto o = obj({{"rotation", 0}, {"shortRotation", 10}});
    BasicTween::to(o, 0, obj({{"shortRotation", 90}}));
    EXPECT_EQ(num(o, "shortRotation"), 90); // a number is declined and tweened as a property
    EXPECT_EQ(num(o, "rotation"), 0);
}

TEST_F(PropertyPluginsTest, ShortRotationReadsThroughTheGetterOfASetter) {
    auto d = std::make_shared<FakeDisplay>();
    d->x = 10; // getPos answers 1010
    // The start has to be the getter's 1010, which leaves a turn of 10 and ends at 1020. Starting
    // from the field's 10, the short way would end at -60 instead.
    BasicTween::to(Value(d), 0, obj({{"shortRotation", Value(obj({{"setPos", 1020}}))}}));
    EXPECT_EQ(d->x, 1020);
}

TEST_F(PropertyPluginsTest, HexColorsBlendChannelsWithoutClamping) {
    auto o = obj({{"color", 0x0000FF}});
    auto t =
        BasicTween::to(o, 1, obj({{"hexColors", Value(obj({{"color", 0xFF0000}}))}, {"ease", linear()}}));
    // Red rises and blue falls by 127.5, and each channel drops its fraction to give 0x7F.
    t->render(0.5);
    EXPECT_EQ(num(o, "color"), 0x7F007F);

    auto over = obj({{"color", 0x0000FF}});
    // Ignores the time and returns 1.1, so blue goes past its end: 255 - 255 * 1.1 = -25.5, cut to
    // -25.
    auto overshoot = Function::make(1, [](std::span<const Value>) { return Value(1.1); });
    auto t2 = BasicTween::to(
        over, 1, obj({{"hexColors", Value(obj({{"color", 0x000000}}))}, {"ease", Value(overshoot)}}));
    t2->render(0.5);
    EXPECT_EQ(Value(num(over, "color")).toInt32(), -25); // blue -25 sets every bit above it

    auto alpha = obj({{"c", Value(0xFF000000u)}});
    BasicTween::to(alpha, 0, obj({{"hexColors", Value(obj({{"c", Value(0xFFFF0000u)}}))}}));
    // Compared as unsigned 32-bit values because the top bit is set; the top byte has to come
    // through the blend intact.
    EXPECT_EQ(Value(num(alpha, "c")).toUint32(), 0xFFFF0000u);

    // Equal start and end colours: the plugin is still installed but claims no property name.
    auto same = obj({{"c", 5}});
    auto t3 = BasicTween::to(same, 1, obj({{"hexColors", Value(obj({{"c", 5}}))}}));
    t3->render(0.5);
    EXPECT_TRUE(t3->_firstPT->plugin()->_overwriteProps.empty());
}

TEST_F(PropertyPluginsTest, VolumeGoesThroughTheSoundTransformCopy) {
    auto target = obj({{"soundTransform", Value(obj({{"volume", 1}}))}});
    auto t = BasicTween::to(target, 1, obj({{"volume", 0}, {"ease", linear()}}));
    t->render(0.25);
    EXPECT_NEAR(target->get("soundTransform").get("volume").toNumber(), 0.75, 1e-12);

    auto own = obj({{"volume", 1}});
    BasicTween::to(own, 0, obj({{"volume", 0}}));
    EXPECT_EQ(num(own, "volume"), 0); // a target with volume of its own is tweened directly
    auto none = obj({});
    BasicTween::to(none, 0, obj({{"volume", 0.5}}));
    EXPECT_TRUE(std::isnan(num(none, "volume"))); // no sound transform: an ordinary property, from undefined
}

// Null values of plugin keys are declined instead of read.
TEST_F(PropertyPluginsTest, NullPluginValuesDecline) {
    for (const char* key : {"shortRotation", "hexColors", "autoAlpha", "roundProps", "endArray", "volume"}) {
        auto o = obj({{"x", 0}});
        // The ordinary x tween rides along to show that a declined key does not stop the rest.
        auto t = BasicTween::to(o, 1, obj({{key, Value::null()}, {"x", 10}}));
        t->render(0.5);
        for (auto* pt = t->_firstPT.get(); pt; pt = pt->_next.get())
            EXPECT_FALSE(pt->pg) << key;
        EXPECT_GT(num(o, "x"), 0) << key;
    }
}

} // namespace
} // namespace tween::test
