/*
 * Exercises the lookup of blend factors, which keeps one table for straight and one for
 * premultiplied alpha, and then the packed colour and alignment name helpers. Each lookup takes a
 * mode name and a flag that picks the table. The tests share those tables, so the one that changes
 * "normal" has to put it back, or the factor checks would depend on test order.
 */
#include "scene/display/BlendMode.h"
#include "scene/utils/Color.h"
#include "scene/utils/HAlign.h"
#include "scene/utils/VAlign.h"

#include "platform/lang/Error.h"

#include <gtest/gtest.h>

using scene::display::BlendMode;
using scene::utils::Color;
using scene::utils::HAlign;
using scene::utils::VAlign;

TEST(BlendMode, BothFactorTables) {
    const struct {
        const char* mode;
        BlendMode::Factors straight;
        BlendMode::Factors premultiplied;
    } table[] = {
        {"none", {"one", "zero"}, {"one", "zero"}},
        {"normal", {"sourceAlpha", "oneMinusSourceAlpha"}, {"one", "oneMinusSourceAlpha"}},
        {"add", {"sourceAlpha", "destinationAlpha"}, {"one", "one"}},
        {"multiply",
         {"destinationColor", "oneMinusSourceAlpha"},
         {"destinationColor", "oneMinusSourceAlpha"}},
        {"screen", {"sourceAlpha", "one"}, {"one", "oneMinusSourceColor"}},
        {"erase", {"zero", "oneMinusSourceAlpha"}, {"zero", "oneMinusSourceAlpha"}},
        {"below",
         {"oneMinusDestinationAlpha", "destinationAlpha"},
         {"oneMinusDestinationAlpha", "destinationAlpha"}},
    };
    for (auto& row : table) {
        EXPECT_EQ(BlendMode::getBlendFactors(row.mode, false), row.straight) << row.mode;
        EXPECT_EQ(BlendMode::getBlendFactors(row.mode, true), row.premultiplied) << row.mode;
    }
    // Without a flag the lookup uses the premultiplied table. Row 1 must stay "normal" for this
    // line to compare the right factors.
    EXPECT_EQ(BlendMode::getBlendFactors(BlendMode::NORMAL), table[1].premultiplied);
    // Names match exactly, so a capital letter or an empty name is refused, and "auto" has no
    // factors either.
    for (const char* bad : {"auto", "Normal", ""}) {
        try {
            BlendMode::getBlendFactors(bad);
            ADD_FAILURE() << bad;
        } catch (const platform::lang::ArgumentError& e) {
            EXPECT_EQ(e.message(), "Invalid blend mode");
        }
    }
}

TEST(BlendMode, RegisteringFillsTheOtherTableOnlyOnce) {
    // The tables are process-wide and keep what is registered: a fresh name per run.
    static int run = 0;
    const std::string name = "mask" + std::to_string(run++);
    // With no fourth argument the factors go into the premultiplied table. The name is new, so the
    // straight table gets the same pair.
    BlendMode::registerMode(name, "zero", "sourceAlpha");
    const BlendMode::Factors mask{"zero", "sourceAlpha"};
    EXPECT_EQ(BlendMode::getBlendFactors(name, true), mask);
    EXPECT_EQ(BlendMode::getBlendFactors(name, false), mask);

    // Both tables now know the name, so this call changes the straight entry alone.
    BlendMode::registerMode(name, "one", "one", false);
    EXPECT_EQ(BlendMode::getBlendFactors(name, true), mask);
    EXPECT_EQ(BlendMode::getBlendFactors(name, false), (BlendMode::Factors{"one", "one"}));

    // Kept before the overwrite, so that the last line can restore the shared entry.
    const BlendMode::Factors normal = BlendMode::getBlendFactors("normal", true);
    BlendMode::registerMode("normal", "one", "zero");
    EXPECT_EQ(BlendMode::getBlendFactors("normal", true), (BlendMode::Factors{"one", "zero"}));
    EXPECT_EQ(BlendMode::getBlendFactors("normal", false),
              (BlendMode::Factors{"sourceAlpha", "oneMinusSourceAlpha"}));
    BlendMode::registerMode("normal", normal[0], normal[1]);
}

// From the high byte down the order is alpha, red, green, blue: 0x80FF0000 gives alpha 0x80 = 128
// and red 0xFF = 255.
TEST(Color, PacksAndUnpacksChannels) {
    EXPECT_EQ(Color::getAlpha(0x80FF0000u), 128);
    EXPECT_EQ(Color::getRed(0x80FF0000u), 255);
    EXPECT_EQ(Color::getGreen(0x0000AB00u), 0xAB);
    EXPECT_EQ(Color::getBlue(0x123456u), 0x56);
    EXPECT_EQ(Color::rgb(255, 128, 0), 0xFF8000u);
    EXPECT_EQ(Color::argb(255, 0, 0, 255), 0xFF0000FFu);
    // Channels are not cut to 8 bits: 256 shifted left by 8 is 0x010000.
    EXPECT_EQ(Color::rgb(0, 256, 0), 0x010000u); // spills into red
}

TEST(Alignment, ValidNamesAreExactAndCaseSensitive) {
    for (auto name : {"left", "center", "right"})
        EXPECT_TRUE(HAlign::isValid(name)) << name;
    // "top" is a valid name, but for the vertical axis only; "center" is the one name both axes
    // share.
    for (auto name : {"top", "Left", ""})
        EXPECT_FALSE(HAlign::isValid(name)) << name;
    for (auto name : {"top", "center", "bottom"})
        EXPECT_TRUE(VAlign::isValid(name)) << name;
    EXPECT_FALSE(VAlign::isValid("left"));
}
