/*
 * Tests the plugins that tween bitmap filters inside a target's filter list. A tween finds or adds
 * a filter of the wanted class, moves its values on each render and puts the result into the list,
 * so the tests fetch the filter again through `at` after rendering. The matrix helpers are tested
 * first on plain arrays and then through a colour matrix tween. Other tests change the list
 * between renders, remove the filter at the end, or give targets and settings that the plugins
 * decline.
 */
#include "tween/plugins/PluginFixture.h"

#include "platform/display/Shape.h"
#include "platform/filters/BevelFilter.h"
#include "platform/filters/BlurFilter.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/filters/DropShadowFilter.h"
#include "platform/filters/GlowFilter.h"
#include "scene/SceneTestObjects.h"
#include "support/TraceOn.h"
#include "tween/plugins/ColorMatrixFilterPlugin.h"
#include "tween/plugins/FilterPlugin.h"

#include <cstdio>

namespace tween::test {
namespace {

using namespace platform::filters;
using platform::display::Shape;
using plugins::ColorMatrixFilterPlugin;

class FilterPluginsTest : public PluginFixture {
  protected:
    static std::shared_ptr<Shape> shapeWith(std::vector<BitmapFilterPtr> list) {
        auto s = std::make_shared<Shape>();
        s->setFilters(list);
        return s;
    }
    // Gives null both for an index past the end and for a filter of another class. A test that
    // uses the result directly thus relies on the right class at that place.
    template <typename F> static std::shared_ptr<F> at(const std::shared_ptr<Shape>& s, size_t i) {
        auto list = s->filters();
        return i < list.size() ? std::dynamic_pointer_cast<F>(list[i]) : nullptr;
    }
    // Makes a linear tween of duration 1, so the time passed to `render` is also the fraction of
    // the way covered.
    BasicTweenPtr tween(const std::shared_ptr<Shape>& s, const char* key, const ObjectPtr& settings) {
        return FullTween::to(Value(s), 1, obj({{key, Value(settings)}, {"ease", linear()}}));
    }
    // Copies a matrix value into plain numbers for comparison. The value must hold an array,
    // because the result of `asArray` is used without a check.
    static std::vector<double> entries(const Value& m) {
        std::vector<double> out;
        for (auto& v : m.asArray()->items())
            out.push_back(v.toNumber());
        return out;
    }
    static Value identity() { return Value(ColorMatrixFilterPlugin::_idMatrix()); }
};

// With two blur filters the later one is tweened and the earlier keeps its 1. Without any, a blur
// that starts at 0 is appended, hence 5 half way to 10.
TEST_F(FilterPluginsTest, FindsTheLastFilterOfItsClassOrAddsOne) {
    auto two = shapeWith({std::make_shared<BlurFilter>(1, 1), std::make_shared<GlowFilter>(),
                          std::make_shared<BlurFilter>(2, 2)});
    tween(two, "blurFilter", obj({{"blurX", 10}}))->render(1);
    EXPECT_EQ(at<BlurFilter>(two, 0)->blurX(), 1);
    EXPECT_EQ(at<BlurFilter>(two, 2)->blurX(), 10);

    auto none = shapeWith({std::make_shared<GlowFilter>()});
    tween(none, "blurFilter", obj({{"blurX", 10}}))->render(0.5);
    auto added = at<BlurFilter>(none, 1);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->blurX(), 5);
    EXPECT_EQ(added->blurY(), 0); // not named, not tweened
    EXPECT_EQ(added->quality(), 2);

    auto glow = shapeWith({std::make_shared<GlowFilter>(0x00FF00, 1, 3, 3)});
    // `addFilter` skips the search, so the existing glow keeps its blur of 3 and a second glow is
    // appended.
    tween(glow, "glowFilter", obj({{"blurX", 9}, {"addFilter", true}}))->render(1);
    EXPECT_EQ(at<GlowFilter>(glow, 0)->blurX(), 3);
    EXPECT_EQ(at<GlowFilter>(glow, 1)->blurX(), 9);

    auto past = shapeWith({std::make_shared<GlowFilter>(), std::make_shared<GlowFilter>()});
    // Index 5 is past the end of a list of two. The new filter lands directly behind them, at
    // position 2, with no gap.
    tween(past, "blurFilter", obj({{"blurX", 4}, {"index", 5}}))->render(1);
    ASSERT_EQ(past->filters().size(), 3u);
    EXPECT_EQ(at<BlurFilter>(past, 2)->blurX(), 4);
}

// The settings name hardly any numeric values, so what is read back is mostly each plugin's own
// starting filter. The three filters are appended in the order of their keys, which fixes the
// indexes used below.
TEST_F(FilterPluginsTest, DefaultFiltersStartWithoutAVisibleEffect) {
    auto s = shapeWith({});
    FullTween::to(Value(s), 1,
                  obj({{"glowFilter", Value(obj({{"inner", 1}}))},
                       {"dropShadowFilter", Value(obj({{"quality", 3}, {"hideObject", true}}))},
                       {"bevelFilter", Value(obj({}))}}))
        ->render(0.1);
    auto glow = at<GlowFilter>(s, 0);
    auto shadow = at<DropShadowFilter>(s, 1);
    auto bevel = at<BevelFilter>(s, 2);
    ASSERT_TRUE(glow && shadow && bevel);
    EXPECT_EQ(glow->color(), 0xFFFFFFu);
    EXPECT_EQ(glow->alpha(), 0);
    EXPECT_EQ(glow->strength(), 1); // no strength given
    EXPECT_TRUE(glow->inner());
    EXPECT_EQ(shadow->angle(), 45);
    EXPECT_EQ(shadow->quality(), 3);
    EXPECT_TRUE(shadow->hideObject());
    EXPECT_EQ(bevel->highlightAlpha(), 0.5);
    EXPECT_EQ(bevel->blurX(), 2);
    EXPECT_EQ(bevel->type(), "inner");
}

TEST_F(FilterPluginsTest, QualityAndFlagsAreSetAtOnceAndColoursMoveByChannel) {
    auto s = shapeWith({std::make_shared<BlurFilter>(4, 4, 1)});
    // Quality already has its end value at a quarter of the time, while `blurY` is still on its
    // way: 4 + 0.25 * 4 = 5.
    tween(s, "blurFilter", obj({{"quality", 3}, {"blurY", 8}}))->render(0.25);
    EXPECT_EQ(at<BlurFilter>(s, 0)->quality(), 3);
    EXPECT_EQ(at<BlurFilter>(s, 0)->blurY(), 5);

    auto g = shapeWith({});
    // The added glow starts white. Green and blue go from 255 to 0, and the 127.5 reached half way
    // is stored as 0x7F.
    tween(g, "glowFilter", obj({{"color", 0xFF0000}, {"knockout", true}}))->render(0.5);
    EXPECT_EQ(at<GlowFilter>(g, 0)->color(), 0xFF7F7Fu); // red stays, green and blue fall
    EXPECT_TRUE(at<GlowFilter>(g, 0)->knockout());

    auto b = shapeWith({});
    tween(b, "bevelFilter", obj({{"shadowColor", 0x0000FF}, {"highlightColor", 0}}))->render(1);
    EXPECT_EQ(at<BevelFilter>(b, 0)->shadowColor(), 0x0000FFu);
    EXPECT_EQ(at<BevelFilter>(b, 0)->highlightColor(), 0u);
}

TEST_F(FilterPluginsTest, ASettingsFilterGivesTheEndValues) {
    auto s = shapeWith({});
    // A filter object may stand in for a settings object. The added shadow starts with distance 0,
    // angle 45 and blur 0, so half way the angle is (45 + 90) / 2 = 67.5.
    Value settings(std::make_shared<DropShadowFilter>(10, 90, 0, 1, 6, 6));
    FullTween::to(Value(s), 1, obj({{"dropShadowFilter", settings}, {"ease", linear()}}))->render(0.5);
    auto shadow = at<DropShadowFilter>(s, 0);
    EXPECT_EQ(shadow->distance(), 5);
    EXPECT_EQ(shadow->angle(), 67.5);
    EXPECT_EQ(shadow->blurX(), 3);
}

TEST_F(FilterPluginsTest, RemoveTakesTheFilterOutAtTheEndOnly) {
    auto s = shapeWith({std::make_shared<GlowFilter>()});
    auto t = tween(s, "blurFilter", obj({{"blurX", 10}, {"remove", true}}));
    t->render(0.5);
    EXPECT_EQ(s->filters().size(), 2u);
    t->render(1);
    // The filter leaves the list only when the tween reaches its end. The tween keeps it, so
    // rendering an earlier time can put it back with the value for that time.
    ASSERT_EQ(s->filters().size(), 1u);
    EXPECT_TRUE(at<GlowFilter>(s, 0));
    t->render(0.9); // a seek back writes it in again
    EXPECT_EQ(at<BlurFilter>(s, 1)->blurX(), 9);

    // Without `remove` the filter stays in the list after the end.
    auto kept = shapeWith({});
    tween(kept, "blurFilter", obj({{"blurX", 10}}))->render(1);
    EXPECT_EQ(at<BlurFilter>(kept, 0)->blurX(), 10);
}

TEST_F(FilterPluginsTest, AListChangedMeanwhileIsSearchedAgain) {
    auto s = shapeWith({std::make_shared<GlowFilter>(), std::make_shared<BlurFilter>(0, 0)});
    auto t = tween(s, "blurFilter", obj({{"blurX", 10}}));
    t->render(0.2);
    // The blur now sits at index 0 instead of 1, and it is a different object. The tween must not
    // write to the old index, where a glow is now, and its value comes from the tween's own
    // progress, 0.4 * 10, not from the new filter's blur of 1.
    s->setFilters({std::make_shared<BlurFilter>(1, 1), std::make_shared<GlowFilter>()});
    t->render(0.4);
    EXPECT_EQ(at<BlurFilter>(s, 0)->blurX(), 4); // found again from the end
    // With no blur left in the list, the tween adds one behind the glow and carries on at 0.6 * 10
    // = 6.
    s->setFilters({std::make_shared<GlowFilter>()});
    t->render(0.6);
    EXPECT_EQ(at<BlurFilter>(s, 1)->blurX(), 6); // appended
}

TEST_F(FilterPluginsTest, KillingThePluginsNameStopsTheWholeFilter) {
    auto s = shapeWith({});
    auto t = tween(s, "glowFilter", obj({{"blurX", 10}, {"alpha", 1}}));
    t->render(0.5);
    // The key names the plugin and not a single field, so blur and alpha both stop. They keep the
    // half-way values, 5 and 0.5, when the tween is rendered at its end.
    BasicTween::killTweensOf(Value(s), Value(obj({{"glowFilter", true}})));
    t->render(1);
    EXPECT_EQ(at<GlowFilter>(s, 0)->blurX(), 5);
    EXPECT_EQ(at<GlowFilter>(s, 0)->alpha(), 0.5);
}

// An array under `filters` is enough to make an object a target. The blur is appended to the empty
// list and has gone from 0 to 2 half way to 4.
TEST_F(FilterPluginsTest, PlainObjectsWithAListAreTargetsToo) {
    auto o = obj({{"filters", Value(Array::make())}});
    auto t = FullTween::to(o, 1, obj({{"blurFilter", Value(obj({{"blurY", 4}}))}, {"ease", linear()}}));
    t->render(0.5);
    auto list = o->get("filters").asArray();
    ASSERT_EQ(list->length(), 1u);
    EXPECT_EQ(list->get(0).get("blurY").toNumber(), 2);
}

// A target without a filter list and null settings are declined without a
// crash; the key is then an ordinary (and here useless) property.
TEST_F(FilterPluginsTest, NoListAndNullSettingsDecline) {
    auto sceneObject = scene_test::Box::make();
    auto plain = obj({{"x", 0}});
    auto s = shapeWith({});
    for (const char* key :
         {"blurFilter", "glowFilter", "dropShadowFilter", "bevelFilter", "colorMatrixFilter"}) {
        // Pairs each key with a scene object, with a plain object that has no `filters`, and with
        // a shape that has a list but gets null settings.
        for (auto [target, settings] :
             {std::pair{Value(sceneObject), Value(obj({{"blurX", 5}}))},
              std::pair{Value(plain), Value(obj({{"blurX", 5}}))}, std::pair{Value(s), Value::null()}}) {
            auto t = FullTween::to(target, 1, obj({{key, settings}}));
            t->render(0.5);
            EXPECT_FALSE(hasPlugin(t)) << key;
        }
    }
    // The shape does have a list, so this shows that null settings add no filter to it.
    EXPECT_TRUE(s->filters().empty());
}

// A matrix is four rows of five entries, the fifth being the row's offset. The first checks use
// amounts that change nothing. For contrast that is 0.99 and not 1, because the diagonal is the
// amount plus 0.01.
TEST_F(FilterPluginsTest, MatrixOperations) {
    auto near = [](const std::vector<double>& a, const std::vector<double>& b, const char* what) {
        ASSERT_EQ(a.size(), b.size()) << what;
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(a[i], b[i], 1e-12) << what << " entry " << i;
    };
    auto id = entries(identity());
    near(entries(ColorMatrixFilterPlugin::setBrightness(identity(), 1)), id, "brightness 1");
    near(entries(ColorMatrixFilterPlugin::setSaturation(identity(), 1)), id, "saturation 1");
    near(entries(ColorMatrixFilterPlugin::setContrast(identity(), 0.99)), id, "contrast 0.99");
    near(entries(ColorMatrixFilterPlugin::setHue(identity(), 0)), id, "hue 0");
    near(entries(ColorMatrixFilterPlugin::setContrast(identity(), 1)),
         {1.01, 0, 0, 0, -1, 0, 1.01, 0, 0, -1, 0, 0, 1.01, 0, -1, 0, 0, 0, 1, 0},
         "contrast 1: offsets enter whole");
    const double r = ColorMatrixFilterPlugin::_lumR, g = ColorMatrixFilterPlugin::_lumG,
                 b = ColorMatrixFilterPlugin::_lumB;
    // Red at full amount puts the luminance weights in the red row. The green and blue rows become
    // 0, because the colour has none of either.
    near(entries(ColorMatrixFilterPlugin::colorize(identity(), 0xFF0000, 1)),
         {r, g, b, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, "colorize red");
    // Every colour row gets 256 times the luminance weights and an offset of -256 * 0.5 = -128.
    near(entries(ColorMatrixFilterPlugin::setThreshold(identity(), 0.5)),
         {256 * r, 256 * g, 256 * b, 0, -128, 256 * r, 256 * g, 256 * b, 0, -128,
          256 * r, 256 * g, 256 * b, 0, -128, 0,       0,       0,       1, 0},
         "threshold");
    // Brightness after saturation: the product puts the later operation in front.
    near(entries(ColorMatrixFilterPlugin::setBrightness(ColorMatrixFilterPlugin::setSaturation(identity(), 0),
                                                        2)),
         {r, g, b, 0, 100, r, g, b, 0, 100, r, g, b, 0, 100, 0, 0, 0, 1, 0}, "saturation then brightness");

    Value m = identity();
    // A hue that is not a number returns the very same array, not an equal copy, which is why
    // identities are compared.
    EXPECT_EQ(ColorMatrixFilterPlugin::setHue(m, NAN).identity(), m.identity());
    Value second = identity();
    // When the first argument is no matrix there is nothing to multiply, and the second comes back
    // as the same object.
    EXPECT_EQ(ColorMatrixFilterPlugin::applyMatrix(Value(5), second).identity(), second.identity());
}

TEST_F(FilterPluginsTest, ColourMatrixTweensTowardsAdjustmentsOrAGivenMatrix) {
    auto s = shapeWith({});
    // Saturation 0 must end at the same matrix as `setSaturation` applied to the identity matrix,
    // since the filter is newly added.
    auto t = tween(s, "colorMatrixFilter", obj({{"saturation", 0}}));
    t->render(1);
    auto f = at<ColorMatrixFilter>(s, 0);
    ASSERT_TRUE(f);
    auto grey = entries(ColorMatrixFilterPlugin::setSaturation(identity(), 0));
    for (size_t i = 0; i < 20; ++i)
        EXPECT_NEAR(f->matrix()[i], grey[i], 1e-12) << i;

    // A given matrix is the end value as it stands. Its first entry goes from 1 to 2, so it is 1.5
    // half way.
    auto given = shapeWith({});
    auto matrix = Array::make({2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    tween(given, "colorMatrixFilter", obj({{"matrix", Value(matrix)}, {"brightness", 2}}))->render(0.5);
    EXPECT_EQ(at<ColorMatrixFilter>(given, 0)->matrix()[0], 1.5);
    EXPECT_EQ(at<ColorMatrixFilter>(given, 0)->matrix()[4], 0); // brightness ignored

    // Relative: from the filter's own matrix.
    auto relative = shapeWith({std::make_shared<ColorMatrixFilter>(
        std::vector<double>{1, 0, 0, 0, 10, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0})});
    tween(relative, "colorMatrixFilter", obj({{"brightness", 2}, {"relative", true}}))->render(1);
    // The filter's own offset of 10 is kept and brightness 2 adds 100 to it, the same amount as in
    // the matrix test above.
    EXPECT_EQ(at<ColorMatrixFilter>(relative, 0)->matrix()[4], 110);
}

TEST_F(FilterPluginsTest, NoFilterAtTheIndexTracesAndTweensNothing) {
    ::test::TraceOn traceOn;
    auto o = obj({{"filters", Value(Array::make({Value("not a filter")}))}});
    // Capturing has to begin before the tween is created, so that a message from its creation is
    // caught as well as one from rendering.
    testing::internal::CaptureStdout();
    auto t = FullTween::to(o, 1, obj({{"colorMatrixFilter", Value(obj({{"index", 0}, {"saturation", 0}}))}}));
    t->render(0.5);
    // Pushes buffered output into the capture before it is read. Otherwise the message could still
    // be waiting in the buffer and the comparison would see too little.
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FILTER NULL! \n");
    EXPECT_EQ(o->get("filters").asArray()->get(0).toString(), "not a filter");
}

} // namespace
} // namespace tween::test
