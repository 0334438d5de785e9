/*
 * Exercises the builder that turns chained setter calls into the settings object a tween reads. A
 * typical case calls some setters and then looks at vars(): which keys are there, in what order
 * and with what values. Setters for plugin features also trace a warning while their plugin is not
 * activated, so the fixture activates FullTween's own set first, and traced() catches the output
 * where a warning is expected or possible. The last case hands a builder to a tween and shows that
 * both work on one object.
 */
#include "tween/TweenFixture.h"

#include "platform/display/Stage.h"
#include "support/TraceOn.h"
#include "tween/FullTween.h"
#include "tween/data/FullTweenVars.h"
#include "tween/motionPaths/MotionPath.h"

#include <cstdio>

namespace tween::test {
namespace {

using data::FullTweenVars;

class FullTweenVarsTest : public TweenFixture {
  protected:
    void SetUp() override {
        TweenFixture::SetUp();
        // Activates the plugins that FullTween brings along. Without this step setters such as
        // autoAlpha() would trace a warning, as the case that resets the engine shows.
        FullTween::_classInit();
    }
    // The keys of the builder's settings object, in order.
    static std::vector<std::string> keys(const Value& o) { return core::NameSet::keysOf(o).names(); }
    static std::vector<std::string> keys(const FullTweenVars& b) { return keys(b.vars()); }
    static Value at(const FullTweenVars& b, const char* key) { return b.vars().get(key); }
    // What the builder's calls wrote to the trace output.
    template <typename F> static std::string traced(F&& calls) {
        ::test::TraceOn traceOn;
        // The capture spans just the given calls, so the returned text holds nothing from the rest
        // of the test.
        testing::internal::CaptureStdout();
        calls();
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(FullTweenVarsTest, CopiesItsArgumentAndKeepsOneSettingsObject) {
    auto f = Function::make(0, [](std::span<const Value>) { return Value(); });
    auto source = obj({{"x", 5}, {"onComplete", Value(f)}});
    FullTweenVars b{Value(source)};
    EXPECT_EQ(keys(b), (std::vector<std::string>{"x", "onComplete"}));
    // The builder has copied the keys, so a later change to the source does not reach it, and x(7)
    // leaves the source at 5.
    source->set("y", 1);
    b.x(7);
    EXPECT_FALSE(b.vars().has("y"));
    EXPECT_EQ(num(source, "x"), 5);
    // Repeated calls must return the same object, because a tween that was given it relies on
    // seeing later setter calls.
    EXPECT_EQ(b.vars().identity(), b.vars().identity());

    auto built = FullTweenVars::make();
    // The marker can be read by name although it is not enumerable, which is why copying a builder
    // as if it were a plain object yields no keys.
    EXPECT_TRUE(Value(built).get("_isGSVars").toBoolean());
    EXPECT_TRUE(keys(FullTweenVars(Value(built))).empty()); // a builder has no enumerable keys
}

TEST_F(FullTweenVarsTest, SettersAndNullArguments) {
    auto f = Value(Function::make(0, [](std::span<const Value>) { return Value(); }));
    FullTweenVars b;
    // The second call passes no parameters and must also remove the ones stored by the first.
    // Otherwise the old list would be handed to the new callback.
    b.onComplete(f, Value(Array::make({Value(1)}))).onComplete(f);
    EXPECT_EQ(keys(b), std::vector<std::string>{"onComplete"});
    b.onComplete(Value::null());
    EXPECT_TRUE(keys(b).empty());
    // Null and undefined both delete the key instead of storing an empty value.
    b.overwrite("all").data(3).overwrite(Value::null()).data(Value());
    EXPECT_TRUE(keys(b).empty());
    // Keys keep the order of writing, so this also pins down that the parameters are stored before
    // the ease.
    b.ease(f, Value(Array::make({Value(2)})));
    EXPECT_EQ(keys(b), (std::vector<std::string>{"easeParams", "ease"}));
}

TEST_F(FullTweenVarsTest, RelativeValuesAsText) {
    FullTweenVars b;
    // A relative number becomes text whose prefix carries the sign: 5 gives "+=5", and -5 gives
    // "-=5" rather than "+=-5". Zero and NaN are not below zero and so take "+=". An absolute
    // value stays a number, which strictEquals tells apart from the text "-5".
    struct Case {
        double value;
        bool relative;
        Value stored;
    } cases[] = {{5, true, Value("+=5")}, {-5, true, Value("-=5")},    {0, true, Value("+=0")},
                 {-5, false, Value(-5)},  {0.5, true, Value("+=0.5")}, {NAN, true, Value("+=NaN")}};
    for (auto& c : cases) {
        b.prop("x", c.value, c.relative);
        EXPECT_TRUE(at(b, "x").strictEquals(c.stored)) << at(b, "x").toString();
    }
    // One call fills two keys, since the settings hold the horizontal and the vertical scale
    // separately.
    b.scale(2, true);
    EXPECT_EQ(at(b, "scaleX").toString(), "+=2");
    EXPECT_EQ(at(b, "scaleY").toString(), "+=2");
    FullTweenVars m;
    m.move(10, 20);
    EXPECT_EQ(keys(m), (std::vector<std::string>{"x", "y"}));
    // A relative frame is stored as bare text, "3" or "-3", without the "+=" prefix that prop()
    // uses. An absolute one stays a number.
    m.frame(3, true);
    EXPECT_TRUE(at(m, "frame").strictEquals(Value("3")));
    m.frame(-3, true);
    EXPECT_TRUE(at(m, "frame").strictEquals(Value("-3")));
    m.frame(3);
    EXPECT_TRUE(at(m, "frame").strictEquals(Value(3)));
}

TEST_F(FullTweenVarsTest, PreparedValues) {
    FullTweenVars b;
    // Without an argument orientToBezier() stores true. shortRotation() wraps its number in an
    // object under the key "rotation".
    b.orientToBezier().shortRotation(90);
    EXPECT_TRUE(at(b, "orientToBezier").strictEquals(Value(true)));
    EXPECT_EQ(keys(at(b, "shortRotation")), std::vector<std::string>{"rotation"});
    EXPECT_EQ(at(b, "shortRotation").get("rotation").toNumber(), 90);

    auto other = FullTweenVars::make();
    other->x(1);
    // Stores the other builder's settings object itself and not a copy, hence the check by
    // identity.
    b.startAt(other);
    EXPECT_EQ(at(b, "startAt").identity(), other->vars().identity());

    auto props = obj({});
    // These two setters write into the object the caller passes: "params" and "point" are added to
    // props itself.
    traced([&] { b.dynamicProps(Value(props), Value(7)).transformAroundPoint(Value(9), Value(props)); });
    EXPECT_EQ(num(props, "params"), 7);
    EXPECT_EQ(num(props, "point"), 9);
}

TEST_F(FullTweenVarsTest, BuiltObjectsHoldOnlyTheirKeys) {
    FullTweenVars b;
    // Arguments that are left out, or passed as NaN, get no key, so the plugin is not told to
    // change them.
    b.colorTransform();
    EXPECT_TRUE(keys(at(b, "colorTransform")).empty());
    b.colorTransform(0xFF0000);
    EXPECT_EQ(keys(at(b, "colorTransform")), std::vector<std::string>{"tint"});
    // The amount belongs to the tint. With a tint of NaN, the 0.5 is dropped as well.
    b.colorTransform(NAN, 0.5);
    EXPECT_TRUE(keys(at(b, "colorTransform")).empty());
    b.colorTransform(0xFF0000, 0.5, NAN, 1.5);
    EXPECT_EQ(keys(at(b, "colorTransform")), (std::vector<std::string>{"tint", "tintAmount", "brightness"}));

    // Six keys are present even with the defaults. The colorize group and the index appear once
    // they are given, as the next call shows.
    b.colorMatrixFilter();
    EXPECT_EQ(
        keys(at(b, "colorMatrixFilter")),
        (std::vector<std::string>{"saturation", "contrast", "brightness", "hue", "addFilter", "remove"}));
    b.colorMatrixFilter(0xFF0000, 0.5, 1, 1, 1, 0, 0.5, false, false, 2);
    EXPECT_EQ(keys(at(b, "colorMatrixFilter")),
              (std::vector<std::string>{"saturation", "contrast", "brightness", "hue", "addFilter", "remove",
                                        "colorize", "amount", "threshold", "index"}));
    // 0 is a valid index and must be stored. The default call below leaves the key out, so "not
    // given" has to be told apart from 0.
    b.glowFilter(10, 10, 16777215, 1, 2, false, false, 2, false, false, 0);
    EXPECT_EQ(at(b, "glowFilter").get("index").toNumber(), 0);
    b.glowFilter();
    EXPECT_FALSE(at(b, "glowFilter").has("index"));
    b.blurFilter(3, 4);
    EXPECT_EQ(keys(at(b, "blurFilter")),
              (std::vector<std::string>{"blurX", "blurY", "quality", "addFilter", "remove"}));
    // The width is NaN and gets no key, which leaves the height alone in the object.
    traced([&] { b.setSize(NAN, 100); });
    EXPECT_EQ(keys(at(b, "setSize")), std::vector<std::string>{"height"});
    b.dropShadowFilter();
    EXPECT_EQ(keys(at(b, "dropShadowFilter")).size(), 13u);

    auto path = std::make_shared<motionPaths::MotionPath>();
    traced([&] { b.circlePath2D(path, 0, 90); });
    EXPECT_EQ(at(b, "circlePath2D").get("path").identity(), Value(path).identity());
    EXPECT_EQ(at(b, "circlePath2D").get("direction").toString(), "clockwise");

    auto stage = std::make_shared<platform::display::Stage>();
    // Set before the builder call, because stageQuality() takes its default for "after" from the
    // stage's current quality.
    stage->setQuality("high");
    traced([&] { b.stageQuality(stage); });
    EXPECT_EQ(at(b, "stageQuality").get("after").toString(), "high");
    EXPECT_EQ(at(b, "stageQuality").get("during").toString(), "medium");
}

TEST_F(FullTweenVarsTest, WarnsAboutFeaturesWithoutAnActivatedPlugin) {
    // Undoes the activation made in SetUp, so that the first call below finds no autoAlpha plugin.
    TweenEngine::reset();
    FullTweenVars b;
    std::string before = traced([&] { b.autoAlpha(0); });
    EXPECT_EQ(before, "WARNING: you must activate() the autoAlpha plugin in order for the feature to work in "
                      "FullTween. See " +
                          std::string(FullTweenVars::kActivationHelp) + " for details.\n");
    EXPECT_EQ(at(b, "autoAlpha").toNumber(), 0); // stored all the same

    FullTween::_classInit();
    EXPECT_EQ(
        traced([&] { b.autoAlpha(0).tint(0xFF).bezier(Value(Array::make())).frame(2).blurFilter(1, 1); }),
        "");
    // These two are not in the set that FullTween activates, so they still warn. The warning does
    // not stop the value from being stored.
    std::string unknown = traced([&] { b.frameForward(5).setSize(10); });
    EXPECT_NE(unknown.find("the frameForward plugin"), std::string::npos);
    EXPECT_NE(unknown.find("the setSize plugin"), std::string::npos);
    EXPECT_EQ(at(b, "frameForward").toNumber(), 5);
    // Plain properties, callbacks and timing settings need no plugin and must stay silent, also
    // when a null deletes one.
    EXPECT_EQ(traced([&] { b.x(1).onComplete(Value::null()).delay(2).timeScale(3); }), "");
}

// Arguments that would have to be read while null make the setter write nothing.
TEST_F(FullTweenVarsTest, NullArgumentsWriteNothing) {
    FullTweenVars b;
    std::string out = traced([&] {
        b.startAt(nullptr)
            .transformAroundPoint(Value(1), Value::null())
            .dynamicProps(Value::null(), Value(1))
            .stageQuality(nullptr);
    });
    EXPECT_TRUE(keys(b).empty());
    EXPECT_EQ(out, "");
    traced([&] { b.dynamicProps(Value::null()); });
    EXPECT_TRUE(keys(b).empty()); // a null value deletes, as every setter does
}

TEST_F(FullTweenVarsTest, ATweenUsesTheBuildersSettingsObject) {
    auto target = obj({{"x", 0}, {"alpha", 1}, {"visible", true}, {"scaleX", 1}, {"scaleY", 1}});
    auto b = FullTweenVars::make();
    int completed = 0;
    b->onComplete(Value(Function::make(1,
                                       [&](std::span<const Value> a) {
                                           // Adds the parameter instead of setting a flag: a total
                                           // of 3 proves one call with the right argument, while a
                                           // second call would make it 6.
                                           completed += a[0].toInt32();
                                           return Value();
                                       })),
                  Value(Array::make({Value(3)})))
        .scaleX(0)
        .scaleY(0)
        .autoAlpha(0);
    auto t = FullTween::to(target, 1, Value(b));
    // The tween takes over the builder's object without copying it, which is what lets the x(10)
    // below still have an effect.
    EXPECT_EQ(t->vars.identity(), b->vars().identity());
    b->x(10); // lands in the same object before the tween starts
    frame(1000);
    EXPECT_EQ(num(target, "x"), 10);
    EXPECT_EQ(num(target, "scaleY"), 0);
    // autoAlpha switches visible off once alpha has arrived at 0.
    EXPECT_FALSE(target->get("visible").toBoolean());
    EXPECT_EQ(completed, 3);
}

} // namespace
} // namespace tween::test
