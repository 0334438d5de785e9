/*
 * Checks how pixel size and density combine into inches and into the choice between tablet and
 * phone. The sizes and the density are static and outlive a test, so the fixture puts them back
 * after each one.
 */
#include "ui/system/DeviceCapabilities.h"

#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using ui::system::DeviceCapabilities;

class DeviceCapabilitiesTest : public testing::Test {
  protected:
    void TearDown() override {
        DeviceCapabilities::screenPixelWidth = std::numeric_limits<double>::quiet_NaN();
        DeviceCapabilities::screenPixelHeight = std::numeric_limits<double>::quiet_NaN();
        DeviceCapabilities::setDpi(savedDpi);
    }
    // Read while the fixture is constructed, before a test body changes the density, so TearDown
    // has the earlier value.
    int32_t savedDpi = DeviceCapabilities::dpi();
    platform::display::Stage stage;
};

TEST_F(DeviceCapabilitiesTest, DensityStartsPositiveEvenWithoutAScreen) {
    EXPECT_GT(DeviceCapabilities::dpi(), 0);
}

TEST_F(DeviceCapabilitiesTest, TabletIsDecidedByTheLongerSideInInches) {
    // 1024 / 132 is about 7.76 inches and counts as a tablet. Further down, 960 / 326 is about
    // 2.94 inches and counts as a phone.
    DeviceCapabilities::screenPixelWidth = 1024;
    DeviceCapabilities::screenPixelHeight = 768;
    DeviceCapabilities::setDpi(132);
    EXPECT_TRUE(DeviceCapabilities::isTablet(stage));
    EXPECT_NEAR(DeviceCapabilities::screenInchesX(stage), 7.76, 0.01);
    DeviceCapabilities::screenPixelWidth = 960;
    DeviceCapabilities::screenPixelHeight = 640;
    DeviceCapabilities::setDpi(326);
    EXPECT_TRUE(DeviceCapabilities::isPhone(stage));
    EXPECT_NEAR(DeviceCapabilities::screenInchesY(stage), 1.96, 0.01);
}

} // namespace
