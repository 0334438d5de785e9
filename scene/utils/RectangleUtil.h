#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

#include <string_view>

namespace scene::utils {

// Rectangle helpers beyond the platform Rectangle.
class RectangleUtil {
  public:
    RectangleUtil() = delete;

    // The overlap; rectangles that only touch give a zero-sized one at the shared
    // edge, disjoint ones the empty (0, 0, 0, 0).
    static platform::geom::Rectangle& intersect(const platform::geom::Rectangle& rect1,
                                                const platform::geom::Rectangle& rect2,
                                                platform::geom::Rectangle& resultRect);
    static platform::geom::Rectangle intersect(const platform::geom::Rectangle& rect1,
                                               const platform::geom::Rectangle& rect2);

    // `rectangle`'s size scaled by the scale mode and centred in `into` (its own
    // position plays no part). With `pixelPerfect` the factor becomes a whole number
    // or a unit fraction. ArgumentError "Invalid scaleMode: " for an unknown mode.
    static platform::geom::Rectangle& fit(const platform::geom::Rectangle& rectangle,
                                          const platform::geom::Rectangle& into, std::string_view scaleMode,
                                          bool pixelPerfect, platform::geom::Rectangle& resultRect);
    static platform::geom::Rectangle fit(const platform::geom::Rectangle& rectangle,
                                         const platform::geom::Rectangle& into,
                                         std::string_view scaleMode = "showAll", bool pixelPerfect = false);

    // Turns negative sizes positive, covering the same area.
    static void normalize(platform::geom::Rectangle& rect);

    // Bounds of the corners (0, 0), (w, 0), (0, h), (w, h) under the matrix: the
    // rectangle's own position is not added.
    static platform::geom::Rectangle& getBounds(const platform::geom::Rectangle& rectangle,
                                                const platform::geom::Matrix& transformationMatrix,
                                                platform::geom::Rectangle& resultRect);
    static platform::geom::Rectangle getBounds(const platform::geom::Rectangle& rectangle,
                                               const platform::geom::Matrix& transformationMatrix);

  private:
    static double nextSuitableScaleFactor(double factor, bool up);
};

} // namespace scene::utils
