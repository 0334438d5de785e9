/*
 * Checks that each key of the standard set is handled by a plugin when a plain tween uses it. A
 * table pairs every key with a target and a value its plugin accepts; each row is tweened,
 * rendered once, and the tween's node list is searched for a plugin node of that name.
 */
#include "tween/FakeDisplay.h"
#include "tween/plugins/PluginFixture.h"

#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"

namespace tween::test {
namespace {

class StandardPluginsTest : public PluginFixture {};

// Once the full tween class is initialised, every key of the standard set takes
// its plugin, in plain tweens too.
TEST_F(StandardPluginsTest, EveryKeyTakesItsPlugin) {
    auto shape = [] { return Value(std::make_shared<platform::display::Shape>()); };
    auto clip = [] {
        auto c = std::make_shared<platform::display::MovieClip>(10);
        // The frameLabel row needs a label that exists on its target.
        c->addFrameLabel("a", 5);
        return Value(c);
    };
    // One target for several rows: it holds the names that the bezier, hexColors, roundProps and
    // shortRotation values refer to.
    auto x = [this] { return Value(obj({{"x", 0}, {"y", 0}, {"rotation", 0}, {"c", 0}})); };
    auto points = Value(Array::make({Value(obj({{"x", 10}}))}));
    struct Case {
        const char* key;
        Value target;
        Value value;
    } cases[] = {
        {"autoAlpha", shape(), Value(0)},
        {"endArray", Value(Array::make({Value(0)})), Value(Array::make({Value(1)}))},
        {"frame", clip(), Value(5)},
        {"removeTint", shape(), Value(true)},
        {"tint", shape(), Value(0xFF0000)},
        {"visible", shape(), Value(false)},
        {"volume", Value(obj({{"soundTransform", Value(obj({{"volume", 1}}))}})), Value(0.5)},
        {"bevelFilter", shape(), Value(obj({{"distance", 3}}))},
        {"bezier", x(), points},
        {"bezierThrough", x(), points},
        {"blurFilter", shape(), Value(obj({{"blurX", 3}}))},
        {"colorMatrixFilter", shape(), Value(obj({{"saturation", 0}}))},
        {"colorTransform", shape(), Value(obj({{"exposure", 2}}))},
        {"dropShadowFilter", shape(), Value(obj({{"distance", 3}}))},
        {"frameLabel", clip(), Value("a")},
        {"glowFilter", shape(), Value(obj({{"blurX", 3}}))},
        {"hexColors", x(), Value(obj({{"c", 0xFF}}))},
        {"roundProps", x(), Value("x")},
        {"shortRotation", x(), Value(obj({{"rotation", 90}}))},
    };
    // Guards the table's size: a plugin added to the standard set needs a row here and a new
    // count.
    EXPECT_EQ(std::size(cases), 19u);
    for (auto& c : cases) {
        // The extra x is also what the roundProps row names, so that plugin has a property to act
        // on.
        auto t = BasicTween::to(c.target, 1, obj({{c.key, c.value}, {"x", 1}}));
        t->render(0.5);
        bool taken = false;
        // Both the plugin mark and the name must match, since a declined key can be tweened as an
        // ordinary property.
        for (auto* pt = t->_firstPT.get(); pt; pt = pt->_next.get())
            taken = taken || (pt->pg && pt->n == c.key);
        EXPECT_TRUE(taken) << c.key;
    }
}

} // namespace
} // namespace tween::test
