/*
 * Checks the arithmetic of ColorTransform, then the same fields reached by name through
 * ColorTransformObject, and lastly a round trip through AMF. The object wraps a transform in its
 * value field, so writes by name can be checked there directly.
 */
#include "platform/geom/ColorTransform.h"
#include "platform/geom/ColorTransformObject.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/ClassRegistry.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <gtest/gtest.h>

using platform::geom::ColorTransform;

TEST(ColorTransform, ColorSetsOffsetsAndZeroesColourMultipliers) {
    ColorTransform ct(0.5, 0.5, 0.5, 0.7, 1, 2, 3, 4);
    ct.setColor(0x123456);
    // The colour is split into bytes for the three offsets, while the alpha multiplier and alpha
    // offset keep their values.
    EXPECT_EQ(ct, ColorTransform(0, 0, 0, 0.7, 0x12, 0x34, 0x56, 4));
    EXPECT_EQ(ct.color(), 0x123456u);
}

TEST(ColorTransform, ConcatAppliesTheSecondAfterTheFirst) {
    ColorTransform s(2, 3, 4, 0.5, 10, 20, 30, 40);
    ColorTransform fresh;
    fresh.concat(s);
    EXPECT_EQ(fresh, s);

    ColorTransform first(0.5, 1, 1, 1, 5, 0, 0, 0);
    // For red, the offset becomes 5 + 0.5 × 10 = 10 and the multiplier 0.5 × 2 = 1.
    first.concat(s);
    // offset += multiplier × second's offset, then multiplier ×= second's multiplier.
    EXPECT_DOUBLE_EQ(first.redOffset, 10);
    EXPECT_DOUBLE_EQ(first.redMultiplier, 1);
    EXPECT_EQ(ColorTransform().toString(),
              "(redMultiplier=1, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=1, "
              "redOffset=0, greenOffset=0, blueOffset=0, alphaOffset=0)");
}

TEST(ColorTransform, ByNameFormReadsAndWritesTheFields) {
    auto ct = platform::geom::ColorTransformObject::make(ColorTransform(1, 1, 1, 0.5));
    platform::lang::Value v(ct);
    v.set("redOffset", 12);
    EXPECT_EQ(ct->value.redOffset, 12);
    EXPECT_EQ(v.get("alphaMultiplier").toNumber(), 0.5);
    v.set("color", 0x00FF00);
    // Setting the colour also replaced the red offset of 12 written earlier.
    EXPECT_EQ(ct->value, ColorTransform(0, 0, 0, 0.5, 0, 255, 0, 0));
    platform::lang::Value second(
        platform::geom::ColorTransformObject::make(ColorTransform(2, 2, 2, 2, 1, 1, 1, 1)));
    ct->callMethod("concat", std::span<const platform::lang::Value>(&second, 1));
    // Alpha gives 0.5 × 2 = 1 and an offset of 0 + 0.5 × 1 = 0.5. The colour offsets stay, as
    // their multipliers are 0.
    EXPECT_EQ(ct->value, ColorTransform(0, 0, 0, 1, 0, 255, 0, 0.5));
    EXPECT_THROW(ct->callMethod("concat", {}), platform::lang::TypeError);
}

TEST(ColorTransform, TravelsThroughAmfUnchanged) {
    // `color` is written with the fields; read back first, its setter's zeroing
    // of the multipliers must not survive.
    auto& registry = platform::lang::ClassRegistry::instance();
    const auto& info = platform::geom::ColorTransformObject::staticClassInfo();
    // The registry is shared by the whole process, so an alias that is already there is kept.
    if (registry.aliasOf(info).empty()) registry.registerClassAlias(info.name(), info);
    // The offsets -20 and 300 lie outside a byte and must not be clamped. The fractions are exact
    // in binary, so == is reliable.
    const ColorTransform original(0.5, 2, 0.25, 0.75, 10, -20, 300, 4);
    platform::utils::ByteArray bytes;
    bytes.writeObject(platform::lang::Value(platform::geom::ColorTransformObject::make(original)));
    // Writing leaves the position at the end, so it must go back before reading.
    bytes.setPosition(0);
    auto back = bytes.readObject().asNative<platform::geom::ColorTransformObject>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value, original);
}
