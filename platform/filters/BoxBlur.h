#pragma once

#include "platform/filters/FilterImage.h"

#include <vector>

namespace platform::filters {

// The runtime's blur on the CPU: `quality` passes of a box `blurX` pixels wide
// along the rows, then `blurY` high along the columns (a box of 1 or less does
// nothing). What lies outside the picture counts as `outside`.
class BoxBlur {
  public:
    // One plane of width × height values, row by row.
    static void blurPlane(std::vector<float>& plane, int width, int height, double blurX, double blurY,
                          int quality, float outside = 0);
    // Every channel of a premultiplied picture.
    static void blurImage(const FilterImage& image, double blurX, double blurY, int quality);

  private:
    static void blurLine(float* line, int count, int step, int box, float outside, std::vector<double>& sums);
};

} // namespace platform::filters
