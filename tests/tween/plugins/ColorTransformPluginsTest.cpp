/*
 * Exercises the `tint`, `removeTint` and `colorTransform` keys, which all change a target's colour
 * transform. Each test gives a shape or a transform object a known start, renders a tween on it
 * and compares multipliers and offsets. The shapes start with unusual alpha values, so a tween
 * that reset alpha would be noticed. The last tests cover how the keys overwrite one another and
 * which targets or values make a plugin step aside.
 */
#include "tween/plugins/PluginFixture.h"

#include "platform/display/Shape.h"
#include "platform/geom/ColorTransformObject.h"
#include "scene/SceneTestObjects.h"
#include "tween/plugins/TintPlugin.h"

namespace tween::test {
namespace {

using platform::display::Shape;
using platform::geom::ColorTransform;
using platform::geom::ColorTransformObject;

class ColorTransformPluginsTest : public PluginFixture {
  protected:
    static ColorTransform ctOf(const std::shared_ptr<Shape>& s) { return s->colorTransform(); }
    // A shape whose alpha fields are not the defaults, so that keeping them shows.
    static std::shared_ptr<Shape> shape() {
        auto s = std::make_shared<Shape>();
        s->setColorTransform(ColorTransform(1, 1, 1, 0.7, 0, 0, 0, 10));
        return s;
    }
    // Checks one multiplier shared by red, green and blue, and a separate offset for each. Alpha
    // is not looked at here, so callers compare it themselves. `what` names the table row in a
    // failure message.
    static void expectColour(const ColorTransform& ct, double multiplier, double r, double g, double b,
                             const std::string& what) {
        EXPECT_NEAR(ct.redMultiplier, multiplier, 1e-12) << what;
        EXPECT_NEAR(ct.greenMultiplier, multiplier, 1e-12) << what;
        EXPECT_NEAR(ct.blueMultiplier, multiplier, 1e-12) << what;
        EXPECT_NEAR(ct.redOffset, r, 1e-12) << what;
        EXPECT_NEAR(ct.greenOffset, g, 1e-12) << what;
        EXPECT_NEAR(ct.blueOffset, b, 1e-12) << what;
    }
};

// A full tint has multipliers of 0 and the colour itself as offsets. Half way from an untinted
// shape that is a multiplier of 0.5 and a red offset of 255 * 0.5 = 127.5.
TEST_F(ColorTransformPluginsTest, TintMovesTheColourAndKeepsAlpha) {
    auto s = shape();
    auto t = FullTween::to(Value(s), 1, obj({{"tint", 0xFF0000}, {"ease", linear()}}));
    t->render(0.5);
    expectColour(ctOf(s), 0.5, 127.5, 0, 0, "half way");
    EXPECT_EQ(ctOf(s).alphaMultiplier, 0.7);
    EXPECT_EQ(ctOf(s).alphaOffset, 10);
    t->render(1);
    expectColour(ctOf(s), 0, 255, 0, 0, "end");
}

// Removing a tint means multipliers of 1 and offsets of 0, and `removeTint` wins over a colour
// given beside it. The value false does not remove anything: it counts as colour 0, so the
// multipliers end at 0 as for a black tint.
TEST_F(ColorTransformPluginsTest, RemovingTheTint) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Value>> vars;
        double multiplier, offset;
    } cases[] = {
        {"tint null", {{"tint", Value::null()}}, 1, 0},
        {"tint with removeTint", {{"tint", 0x00FF00}, {"removeTint", true}}, 1, 0},
        {"removeTint true", {{"removeTint", true}}, 1, 0},
        {"removeTint false tints black", {{"removeTint", false}}, 0, 0},
    };
    for (auto& c : cases) {
        auto s = shape();
        // Starts half tinted, so that both the removed and the black result differ from the start.
        s->setColorTransform(ColorTransform(0.5, 0.5, 0.5, 0.7, 20, 20, 20, 10));
        auto vars = Object::make();
        for (auto& [k, v] : c.vars)
            vars->set(k, v);
        FullTween::to(Value(s), 0, vars);
        expectColour(ctOf(s), c.multiplier, c.offset, c.offset, c.offset, c.what);
        EXPECT_EQ(ctOf(s).alphaMultiplier, 0.7) << c.what;
    }

    // The alpha fields of this shape differ from a default transform, yet no field is tweened. The
    // end values therefore take alpha from the target.
    auto untinted = shape();
    auto t = FullTween::to(Value(untinted), 1, obj({{"removeTint", true}}));
    t->render(0.5);
    ASSERT_TRUE(pluginOf<plugins::TintPlugin>(t));
    EXPECT_EQ(pluginOf<plugins::TintPlugin>(t)->_firstPT, nullptr); // every field already at its end
}

// An amount of 0.5 leaves 1 - 0.5 of the original colour and adds half of the tint, 127.5 for a
// full channel. Exposure 2 keeps the multipliers and adds 255 * (2 - 1). Brightness lowers the
// multipliers on either side of 1, but only values above 1 add an offset: 1.5 gives 0.5 and 255 *
// 0.5 = 127.5.
TEST_F(ColorTransformPluginsTest, ColorTransformEndsFromAmountExposureBrightnessAndFields) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Value>> value;
        double multiplier, r, g, b;
    } cases[] = {
        {"tint with amount", {{"tint", 0xFF0000}, {"tintAmount", 0.5}}, 0.5, 127.5, 0, 0},
        {"colour with amount", {{"color", 0x0000FF}, {"tintAmount", 0.5}}, 0.5, 0, 0, 127.5},
        {"amount alone: offsets NaN, not tweened", {{"tintAmount", 0.5}}, 0.5, 0, 0, 0},
        {"exposure 2", {{"exposure", 2}}, 1, 255, 255, 255},
        {"brightness 0.5", {{"brightness", 0.5}}, 0.5, 0, 0, 0},
        {"brightness 1.5", {{"brightness", 1.5}}, 0.5, 127.5, 127.5, 127.5},
        {"amount wins over exposure", {{"tintAmount", 0.5}, {"exposure", 2}}, 0.5, 0, 0, 0},
        {"a colour alone", {{"tint", 0x00FF00}}, 0, 0, 255, 0},
    };
    for (auto& c : cases) {
        auto s = shape();
        auto value = Object::make();
        for (auto& [k, v] : c.value)
            value->set(k, v);
        FullTween::to(Value(s), 0, obj({{"colorTransform", Value(value)}}));
        expectColour(ctOf(s), c.multiplier, c.r, c.g, c.b, c.what);
        EXPECT_EQ(ctOf(s).alphaMultiplier, 0.7) << c.what;
        EXPECT_EQ(ctOf(s).alphaOffset, 10) << c.what;
    }

    auto s = shape();
    // Fields can also be named directly. Those left out keep their start value, and an unknown
    // name has no effect on the rest.
    FullTween::to(
        Value(s), 0,
        obj({{"colorTransform", Value(obj({{"redMultiplier", 2}, {"alphaOffset", -50}, {"nonsense", 3}}))}}));
    EXPECT_EQ(ctOf(s).redMultiplier, 2);
    EXPECT_EQ(ctOf(s).greenMultiplier, 1);
    EXPECT_EQ(ctOf(s).alphaOffset, -50);
}

TEST_F(ColorTransformPluginsTest, AColourTransformTargetChangesInPlace) {
    auto ct = ColorTransformObject::make();
    auto t = FullTween::to(Value(ct), 1,
                           obj({{"colorTransform", Value(obj({{"exposure", 2}}))}, {"ease", linear()}}));
    // Exposure 2 ends at an offset of 255, so the object itself holds 127.5 half way.
    t->render(0.5);
    EXPECT_EQ(ct->value.redOffset, 127.5);
    EXPECT_EQ(pluginOf<plugins::TintPlugin>(t)->_transform, nullptr);
}

TEST_F(ColorTransformPluginsTest, AnyOfTheThreeKeysOverwritesTheOthers) {
    auto s = shape();
    auto tint = FullTween::to(Value(s), 1, obj({{"tint", 0xFF0000}, {"ease", linear()}}));
    tint->render(0.5);
    auto undo = FullTween::to(Value(s), 1, obj({{"removeTint", true}, {"ease", linear()}}));
    undo->render(1);
    // A tint that was still active would write a multiplier of 0.2 and a red offset of 204 here.
    // The shape has to keep the untinted values that `undo` left.
    tint->render(0.8);
    expectColour(ctOf(s), 1, 0, 0, 0, "the tint tween was overwritten");
}

// What is no classic display object (or, for colorTransform, no colour transform)
// is declined, and so is a null colorTransform value; the key is then an
// ordinary property.
TEST_F(ColorTransformPluginsTest, DeclinesOtherTargetsAndNullValues) {
    auto plain = obj({{"tint", 0}});
    auto t = FullTween::to(plain, 1, obj({{"tint", 10}, {"ease", linear()}}));
    t->render(0.5);
    // Without the plugin, 10 is a plain number and not a colour, so half way from 0 is 5.
    EXPECT_EQ(num(plain, "tint"), 5);
    EXPECT_FALSE(hasPlugin(t));

    auto sceneObject = scene_test::Box::make();
    for (const char* key : {"tint", "removeTint", "colorTransform"}) {
        auto onScene = FullTween::to(Value(sceneObject), 1, obj({{key, Value(obj({{"exposure", 2}}))}}));
        onScene->render(0.5);
        EXPECT_FALSE(hasPlugin(onScene)) << key;
    }

    // Only the null key is declined. The x in the same settings must still tween, here to 5 half
    // way, and the shape's transform must remain as it was.
    auto s = shape();
    auto nullValue =
        FullTween::to(Value(s), 1, obj({{"colorTransform", Value::null()}, {"x", 10}, {"ease", linear()}}));
    nullValue->render(0.5);
    EXPECT_FALSE(hasPlugin(nullValue));
    EXPECT_EQ(s->x(), 5);
    EXPECT_EQ(ctOf(s), ColorTransform(1, 1, 1, 0.7, 0, 0, 0, 10));
}

} // namespace
} // namespace tween::test
