#pragma once

#include <optional>
#include <vector>

namespace tools::support {

// Places rectangles in one bin without overlap (maximal free rectangles, best
// short-side fit). The result depends only on the input, never on addresses or
// timing, so the same pictures always give the same atlas.
class RectPacker {
  public:
    struct Size {
        int width = 0, height = 0;
    };
    struct Placement {
        int x = 0, y = 0;
        bool rotated = false; // placed as height x width
    };

    // Places the items in their order; null when one does not fit.
    static std::optional<std::vector<Placement>> pack(const std::vector<Size>& items, int binWidth,
                                                      int binHeight, bool allowRotation);
};

} // namespace tools::support
