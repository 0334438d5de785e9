/*
 * Turns the screen's pixel size and density into inches and decides from the longer side whether
 * the device is a tablet. Density and size are shared by the whole process, and a change to them
 * shows in the next answer because no result in inches is kept.
 */
#include "ui/system/DeviceCapabilities.h"

#include "platform/display/Stage.h"
#include "platform/system/Capabilities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ui::system {

namespace {
// Empty until the density is first read or set. A value given to setDpi() before the first read
// means the runtime is not asked.
std::optional<int32_t>& storedDpi() {
    static std::optional<int32_t> value;
    return value;
}
} // namespace

double DeviceCapabilities::tabletScreenMinimumInches = 5;
double DeviceCapabilities::screenPixelWidth = std::numeric_limits<double>::quiet_NaN();
double DeviceCapabilities::screenPixelHeight = std::numeric_limits<double>::quiet_NaN();

int32_t DeviceCapabilities::dpi() {
    if (!storedDpi()) storedDpi() = static_cast<int32_t>(platform::system::Capabilities::screenDPI());
    return *storedDpi();
}

void DeviceCapabilities::setDpi(int32_t value) {
    storedDpi() = value;
}

double DeviceCapabilities::screenWidth(const platform::display::Stage& stage) {
    return std::isnan(screenPixelWidth) ? stage.fullScreenWidth() : screenPixelWidth;
}

double DeviceCapabilities::screenHeight(const platform::display::Stage& stage) {
    return std::isnan(screenPixelHeight) ? stage.fullScreenHeight() : screenPixelHeight;
}

bool DeviceCapabilities::isTablet(const platform::display::Stage& stage) {
    // The longer side makes the answer independent of rotation. With 2048 by 1536 pixels at 264
    // dpi, 2048 / 264 is about 7.8 inches, a tablet; 1136 by 640 at 326 dpi gives about 3.5, a
    // phone.
    return std::max(screenWidth(stage), screenHeight(stage)) / dpi() >= tabletScreenMinimumInches;
}

double DeviceCapabilities::screenInchesX(const platform::display::Stage& stage) {
    return screenWidth(stage) / dpi();
}

double DeviceCapabilities::screenInchesY(const platform::display::Stage& stage) {
    return screenHeight(stage) / dpi();
}

} // namespace ui::system
