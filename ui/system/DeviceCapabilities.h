#pragma once

#include <cstdint>

namespace platform::display {
class Stage;
}

namespace ui::system {

// The screen's density and size. The application may change every value; a NaN
// screen size means the native stage's full-screen size.
class DeviceCapabilities {
  public:
    static double tabletScreenMinimumInches;
    static double screenPixelWidth;
    static double screenPixelHeight;

    // Pixels per inch: the runtime's screen density truncated to an integer, read
    // on first use (the runtime answers a positive fallback when the screen
    // reports none).
    static int32_t dpi();
    static void setDpi(int32_t value);

    static bool isTablet(const platform::display::Stage& stage);
    static bool isPhone(const platform::display::Stage& stage) { return !isTablet(stage); }
    static double screenInchesX(const platform::display::Stage& stage);
    static double screenInchesY(const platform::display::Stage& stage);

  private:
    static double screenWidth(const platform::display::Stage& stage);
    static double screenHeight(const platform::display::Stage& stage);
};

} // namespace ui::system
