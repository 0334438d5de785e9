/*
 * Tests the plugin base class, mostly without a running tween: a plugin is built directly, given
 * property tweens with _addTween and stepped with setRatio, and then the target or the node list
 * from _firstPT is inspected. The last two tests cover the ties to the engine, which are the
 * sorting of a tween's nodes and the registration of plugins by key. The full tween class is not
 * initialised by the fixture, and the activation test relies on starting with no plugins.
 */
#include "tween/TweenFixture.h"

#include "tween/FullTween.h"
#include "tween/core/PropTween.h"
#include "tween/plugins/AutoAlphaPlugin.h"
#include "tween/plugins/HexColorsPlugin.h"

namespace tween::test {
namespace {

using core::PropTween;
using core::PropTweenPtr;
using plugins::TweenPlugin;

class TweenPluginTest : public TweenFixture {};

// A plugin written against an older interface.
struct OldPlugin : TweenPlugin {
    // The number that makes activate leave this class out.
    static constexpr int API = 1;
    OldPlugin() : TweenPlugin("old") {}
};

TEST_F(TweenPluginTest, ConstructorSplitsTheOverwriteNames) {
    // The first name becomes the property name and also stays in the overwrite list.
    TweenPlugin p("autoAlpha,alpha,visible");
    EXPECT_EQ(p._propName, "autoAlpha");
    EXPECT_EQ(p._overwriteProps, (std::vector<std::string>{"autoAlpha", "alpha", "visible"}));
    TweenPlugin empty;
    EXPECT_EQ(empty._propName, "");
    EXPECT_EQ(empty._overwriteProps, std::vector<std::string>{""});
}

TEST_F(TweenPluginTest, AddTweenChanges) {
    // The start is 10. A number is an absolute end, so 30 is a change of 20, while a string is
    // relative, so "5" means the same as "+=5". An end that changes nothing, is null or undefined,
    // or is not numeric adds no node.
    struct Case {
        Value end;
        bool added;
        double change;
    } cases[] = {{Value(30), true, 20}, {Value("+=5"), true, 5}, {Value("-=5"), true, -5},
                 {Value("5"), true, 5}, {Value(10), false, 0},   {Value::null(), false, 0},
                 {Value(), false, 0},   {Value("x"), false, 0}};
    for (auto& c : cases) {
        TweenPlugin p("p");
        p._addTween(Value(obj({{"v", 10}})), "v", 10, c.end);
        // Has to stop the test on a mismatch, because a missing node would be dereferenced next.
        ASSERT_EQ(p._firstPT != nullptr, c.added) << c.end.toString();
        if (c.added) {
            EXPECT_EQ(p._firstPT->c, c.change) << c.end.toString();
        }
    }
}

TEST_F(TweenPluginTest, SetRatioRoundsHalfAwayFromZeroAndCallsFunctions) {
    auto o = obj({{"a", 0}, {"b", 0}, {"z", 0}});
    TweenPlugin p("p");
    // The last argument asks for rounding. At half way the raw values are 1.5 and -1.5; rounding
    // half up would turn the second into -1 instead of -2.
    p._addTween(Value(o), "a", 0, Value(3), "", true);
    p._addTween(Value(o), "b", 0, Value(-3), "", true);
    p.setRatio(0.5);
    EXPECT_EQ(num(o, "a"), 2);
    EXPECT_EQ(num(o, "b"), -2);
    p.setRatio(0);
    EXPECT_EQ(num(o, "a"), 0);

    std::vector<double> got;
    auto fo = obj({});
    fo->set("setV", Value(Function::make(1, [&](std::span<const Value> a) {
                // The -1 would show a call made without an argument.
                got.push_back(a.empty() ? -1 : a[0].toNumber());
                return Value();
            })));
    TweenPlugin q("q");
    // A property that holds a function is called with the new value instead of being replaced. The
    // single recorded 1 is 4 * 0.25, so _addTween itself makes no call.
    q._addTween(Value(fo), "setV", 0, Value(4));
    q.setRatio(0.25);
    EXPECT_EQ(got, std::vector<double>{1});
}

// How one plugin drives another: a property tween of its "setRatio" method.
TEST_F(TweenPluginTest, APluginDrivesAnotherThroughItsSetRatioMethod) {
    auto o = obj({{"color", 0x0000FF}});
    auto colors = std::make_shared<plugins::HexColorsPlugin>();
    colors->_initColor(Value(o), "color", 0xFF0000);
    TweenPlugin host("host");
    // Going from 0 to 1 makes the tweened value equal to the host's own ratio, so the colour
    // plugin receives 0.5 unchanged.
    host._addTween(Value(colors), "setRatio", 0, Value(1));
    ASSERT_TRUE(host._firstPT->f);
    host.setRatio(0.5);
    EXPECT_EQ(num(o, "color"), 0x7F007F);
}

TEST_F(TweenPluginTest, KillAndRoundPropsByName) {
    auto o = obj({});
    TweenPlugin p("bezier,x,y");
    p._addTween(Value(o), "x", 0, Value(1), "x");
    p._addTween(Value(o), "y", 0, Value(1), "bezier_y");
    p._addTween(Value(o), "z", 0, Value(1), "z");
    // A node matches by its own name or by that name without the plugin's prefix, so "y" finds
    // "bezier_y".
    p._roundProps(core::NameSet{"y"});
    std::vector<std::string> rounded;
    for (auto* pt = p._firstPT.get(); pt; pt = pt->_next.get())
        if (pt->r) rounded.push_back(pt->n);
    EXPECT_EQ(rounded, std::vector<std::string>{"bezier_y"});
    // The plugin's own name covers all its nodes, even z, which is not in the overwrite list.
    p._roundProps(core::NameSet{"bezier"});
    for (auto* pt = p._firstPT.get(); pt; pt = pt->_next.get())
        EXPECT_TRUE(pt->r);

    p._kill(core::NameSet{"x"});
    EXPECT_EQ(p._overwriteProps, (std::vector<std::string>{"bezier", "y"}));
    // The plugin's own name clears the whole overwrite list but does not remove every node: z goes
    // because it is named, and bezier_y stays.
    p._kill(core::NameSet{"bezier", "z"});
    EXPECT_TRUE(p._overwriteProps.empty());
    std::vector<std::string> left;
    for (auto* pt = p._firstPT.get(); pt; pt = pt->_next.get())
        left.push_back(pt->n);
    EXPECT_EQ(left, std::vector<std::string>{"bezier_y"});
}

TEST_F(TweenPluginTest, InitAllPropsSortsByPriorityLaterEqualsFirst) {
    auto o = obj({{"x", 0}});
    auto t = BasicTween::to(o, 1, obj({{"x", 1}, {"delay", 5}}));
    auto node = [&](int pr, const char* name) {
        return std::make_shared<PropTween>(Value(o), "x", 0, 0, name, false, nullptr, pr);
    };
    PropTweenPtr a = node(0, "A"), b = node(-1, "B"), c = node(0, "C"), d = node(2, "D");
    // _next owns the following node and _prev is a plain pointer back, so both directions have to
    // be linked by hand.
    a->_next = b, b->_prev = a.get(), b->_next = c, c->_prev = b.get(), c->_next = d, d->_prev = c.get();
    t->_firstPT = a;
    EXPECT_FALSE(TweenPlugin::_onTweenEvent(plugins::PluginEvent::InitAllProps, *t));
    std::string order;
    // Adds "!" wherever a back link does not match, so one string checks the order and the links.
    for (auto* pt = t->_firstPT.get(); pt; pt = pt->_next.get())
        order += pt->n + (pt->_next ? (pt->_next->_prev == pt ? "" : "!") : "");
    // D has priority 2 and B has -1. A and C tie at 0, and the later C goes in front of A.
    EXPECT_EQ(order, "DCAB");
    EXPECT_FALSE(TweenPlugin::_onTweenEvent(plugins::PluginEvent::Enable, *t));
}

TEST_F(TweenPluginTest, ActivationRegistersByKeyAndChecksTheInterfaceVersion) {
    auto o = obj({{"autoAlpha", 0}});
    BasicTween::to(o, 0, obj({{"autoAlpha", 5}}));
    EXPECT_EQ(num(o, "autoAlpha"), 5); // no plugins before the full tween class is used

    auto aa = TweenPlugin::classOf<plugins::AutoAlphaPlugin>();
    // The repeated class still gives one entry, and the old plugin gives none.
    TweenPlugin::activate({aa, aa, TweenPlugin::classOf<OldPlugin>()});
    EXPECT_EQ(BasicTween::_plugins.size(), 1u);
    EXPECT_TRUE(BasicTween::_plugins.contains("autoAlpha"));

    TweenEngine::reset();
    // Creating a tween through FullTween is enough to register the set, without a direct call to
    // _classInit.
    FullTween::to(obj({{"x", 0}}), 1, obj({{"x", 1}}));
    std::vector<std::string> keys;
    for (auto& [k, v] : BasicTween::_plugins)
        keys.push_back(k);
    // The order counts too: the registry has to iterate its keys sorted.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"autoAlpha", "bevelFilter", "bezier", "bezierThrough", "blurFilter",
                                        "colorMatrixFilter", "colorTransform", "dropShadowFilter", "endArray",
                                        "frame", "frameLabel", "glowFilter", "hexColors", "removeTint",
                                        "roundProps", "shortRotation", "tint", "visible", "volume"}));
}

} // namespace
} // namespace tween::test
