#pragma once

#include "platform/display/BitmapData.h"

#include <cstdint>

namespace ui_test {

// The colour of a screenshot's pixel, alpha dropped.
inline uint32_t rgb(const platform::display::BitmapData& shot, double x, double y) {
    return shot.getPixel32(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
}

} // namespace ui_test
