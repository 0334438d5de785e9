#include "platform/geom/ColorTransform.h"

#include <gtest/gtest.h>

using platform::geom::ColorTransform;

TEST(ColorTransform, ColorSetsOffsetsAndZeroesColourMultipliers) {
    ColorTransform ct(0.5, 0.5, 0.5, 0.7, 1, 2, 3, 4);
    ct.setColor(0x123456);
    EXPECT_EQ(ct, ColorTransform(0, 0, 0, 0.7, 0x12, 0x34, 0x56, 4));
    EXPECT_EQ(ct.color(), 0x123456u);
}

TEST(ColorTransform, ConcatAppliesTheSecondAfterTheFirst) {
    ColorTransform s(2, 3, 4, 0.5, 10, 20, 30, 40);
    ColorTransform fresh;
    fresh.concat(s);
    EXPECT_EQ(fresh, s);

    ColorTransform first(0.5, 1, 1, 1, 5, 0, 0, 0);
    first.concat(s);
    // offset += multiplier × second's offset, then multiplier ×= second's multiplier.
    EXPECT_DOUBLE_EQ(first.redOffset, 10);
    EXPECT_DOUBLE_EQ(first.redMultiplier, 1);
    EXPECT_EQ(ColorTransform().toString(), "(redMultiplier=1, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=1, "
                                           "redOffset=0, greenOffset=0, blueOffset=0, alphaOffset=0)");
}
