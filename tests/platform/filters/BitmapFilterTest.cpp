/*
 * Checks how far filters enlarge the area they draw on, and how their settings behave when set in
 * C++ or by name. Bounds are computed from a rectangle alone, without drawing. Access by name goes
 * through the class registry, so those tests register the platform classes first and build their
 * filters with the factory found there.
 */
#include "platform/PlatformClasses.h"
#include "platform/display/BitmapData.h"
#include "platform/filters/BevelFilter.h"
#include "platform/filters/BlurFilter.h"
#include "platform/filters/DropShadowFilter.h"
#include "platform/filters/GlowFilter.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::filters;
using platform::geom::Rectangle;
namespace lang = platform::lang;

TEST(BitmapFilter, BoundsTheEffectsAdd) {
    Rectangle box(0, 0, 100, 20);
    // A blur adds half its size per pass to each side: 4 across in three passes adds 6 left and
    // right, so 100 becomes 112. A shadow's area is joined with the box itself. At 225 degrees and
    // distance 4 it moves by 4 × √0.5, about 2.83, left and up, and the blur adds 2, so x is about
    // -4.83 while the right edge stays at 100.
    struct Case {
        const char* what;
        std::shared_ptr<BitmapFilter> filter;
        Rectangle expected;
    } cases[] = {
        {"blur 4, one pass", std::make_shared<BlurFilter>(4, 4, 1), {-2, -2, 104, 24}},
        {"blur 4, three passes", std::make_shared<BlurFilter>(4, 2, 3), {-6, -3, 112, 26}},
        {"no blur", std::make_shared<BlurFilter>(0, 0, 1), box},
        {"glow", std::make_shared<GlowFilter>(0xFF0000, 1, 6, 6), {-3, -3, 106, 26}},
        {"inner glow", std::make_shared<GlowFilter>(0xFF0000, 1, 6, 6, 2, 1, true), box},
        {"shadow right", std::make_shared<DropShadowFilter>(10, 0, 0, 1, 0, 0), {0, 0, 110, 20}},
        {"shadow up-left, blurred",
         std::make_shared<DropShadowFilter>(4, 225, 0, 1, 4, 4),
         {-2 - 4 * std::sqrt(0.5), -2 - 4 * std::sqrt(0.5), 102 + 4 * std::sqrt(0.5),
          22 + 4 * std::sqrt(0.5)}},
    };
    platform::display::BitmapData bmp(1, 1);
    for (const Case& c : cases) {
        Rectangle r = bmp.generateFilterRect(box, *c.filter);
        EXPECT_NEAR(r.x, c.expected.x, 1e-9) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 1e-9) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 1e-9) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 1e-9) << c.what;
    }
}

TEST(BitmapFilter, SettingsByNameAndInRange) {
    platform::registerPlatformClasses();
    auto& info = lang::getDefinitionByName("platform.filters::DropShadowFilter");
    // The first call fetches the factory and the second runs it, giving a filter with its default
    // settings.
    auto shadow = info.factory()();
    EXPECT_EQ(shadow->getProperty("distance").toNumber(), 4);
    EXPECT_EQ(shadow->getProperty("angle").toNumber(), 45);
    EXPECT_EQ(shadow->getProperty("blurX").toNumber(), 4);
    shadow->setProperty("blurY", 1000);
    // Out-of-range values are pulled to the nearest limit instead of raising an error: 1000
    // becomes 255, alpha -1 becomes 0, and quality 99 becomes 15.
    EXPECT_EQ(shadow->getProperty("blurY").toNumber(), 255);
    shadow->setProperty("alpha", -1);
    EXPECT_EQ(shadow->getProperty("alpha").toNumber(), 0);

    // A glow has no direction: readers that look for one find nothing.
    GlowFilter glow;
    EXPECT_FALSE(glow.hasProperty("angle"));
    EXPECT_TRUE(glow.hasProperty("blurX"));
    EXPECT_EQ(BlurFilter(1, 2, 99).quality(), 15);

    // Copies are independent.
    BlurFilter blur(3, 3);
    auto copy = std::static_pointer_cast<BlurFilter>(blur.clone());
    copy->setBlurX(9);
    EXPECT_EQ(blur.blurX(), 3);
}

TEST(BitmapFilter, BevelSettings) {
    platform::registerPlatformClasses();
    auto bevel = lang::getDefinitionByName("platform.filters::BevelFilter").factory()();
    EXPECT_EQ(bevel->getProperty("type").toString(), "inner");
    EXPECT_EQ(bevel->getProperty("highlightColor").toNumber(), 0xFFFFFF);
    bevel->setProperty("shadowColor", lang::Value(0xFF123456u));
    // Only the low 24 bits are kept as the colour, so the leading FF is dropped.
    EXPECT_EQ(bevel->getProperty("shadowColor").toNumber(), 0x123456);
    Rectangle box(0, 0, 10, 10);
    EXPECT_EQ(BevelFilter().generateRect(box).width, 10); // an inner bevel stays inside
    // With distance 4 and no blur, an outer bevel grows by the full distance on both sides
    // whatever the angle: 10 + 4 + 4 = 18.
    EXPECT_EQ(BevelFilter(4, 45, 0, 1, 0, 1, 0, 0, 1, 1, "outer").generateRect(box).width, 18);
}
