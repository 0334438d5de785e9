/*
 * Computes overlaps, fitted placements and transformed bounds of rectangles, and normalizes
 * negative sizes in place. The computing functions write into a result object supplied by the
 * caller and return it; the by-value overloads forward to them with a local one. Fitting picks one
 * scale factor from the size ratios and, for pixel-perfect output, passes it through
 * nextSuitableScaleFactor. Bounds come from running the corners through MatrixUtil.
 */
#include "scene/utils/RectangleUtil.h"

#include "platform/lang/Error.h"
#include "scene/utils/MatrixUtil.h"
#include "scene/utils/ScaleMode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace scene::utils {

using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;

Rectangle& RectangleUtil::intersect(const Rectangle& rect1, const Rectangle& rect2, Rectangle& resultRect) {
    // The edges are read into locals before the result is written, so resultRect may be one of the
    // inputs.
    const double left = std::max(rect1.x, rect2.x);
    const double right = std::min(rect1.right(), rect2.right());
    const double top = std::max(rect1.y, rect2.y);
    const double bottom = std::min(rect1.bottom(), rect2.bottom());
    if (left > right || top > bottom)
        resultRect.setEmpty();
    else
        resultRect.setTo(left, top, right - left, bottom - top);
    return resultRect;
}

Rectangle RectangleUtil::intersect(const Rectangle& rect1, const Rectangle& rect2) {
    Rectangle result;
    return intersect(rect1, rect2, result);
}

Rectangle& RectangleUtil::fit(const Rectangle& rectangle, const Rectangle& into, std::string_view scaleMode,
                              bool pixelPerfect, Rectangle& resultRect) {
    // Checked first, so a bad mode leaves resultRect untouched.
    if (!ScaleMode::isValid(scaleMode))
        throw platform::lang::ArgumentError("Invalid scaleMode: " + std::string(scaleMode));
    const double width = rectangle.width;
    const double height = rectangle.height;
    const double factorX = into.width / width;
    const double factorY = into.height / height;
    double factor = 1.0;
    // Example: 100x50 into 200x200 has factors 2 and 4. SHOW_ALL takes 2 (200x100, 50 down from
    // the top), NO_BORDER takes 4 (400x200, starting 100 left of the target), and NONE stays at 1.
    if (scaleMode == ScaleMode::SHOW_ALL) {
        factor = factorX < factorY ? factorX : factorY;
        // Rounding goes down here so the result still fits, and up for NO_BORDER so it still
        // covers.
        if (pixelPerfect) factor = nextSuitableScaleFactor(factor, false);
    } else if (scaleMode == ScaleMode::NO_BORDER) {
        factor = factorX > factorY ? factorX : factorY;
        if (pixelPerfect) factor = nextSuitableScaleFactor(factor, true);
    }
    const double scaledWidth = width * factor;
    const double scaledHeight = height * factor;
    resultRect.setTo(into.x + (into.width - scaledWidth) / 2, into.y + (into.height - scaledHeight) / 2,
                     scaledWidth, scaledHeight);
    return resultRect;
}

Rectangle RectangleUtil::fit(const Rectangle& rectangle, const Rectangle& into, std::string_view scaleMode,
                             bool pixelPerfect) {
    Rectangle result;
    return fit(rectangle, into, scaleMode, pixelPerfect, result);
}

double RectangleUtil::nextSuitableScaleFactor(double factor, bool up) {
    // NaN arises in fit from 0 / 0, when a zero height meets a zero target height; 1 then keeps
    // the size.
    if (std::isnan(factor)) return 1.0;
    // A factor of zero or below has no unit fraction below it; the search for one
    // would never end. It is returned as it is, as without pixelPerfect.
    if (factor <= 0.0) return factor;
    // Up, 0.6 becomes 1 and 2.3 becomes 3; down, 2.7 becomes 2.
    if (up && factor >= 0.5) return std::ceil(factor);
    if (!up && factor >= 1.0) return std::floor(factor);
    // The divisor is searched from just below its expected value, so tiny factors
    // take a few steps rather than billions; past 2^52 no unit fraction is distinct.
    const double inverse = 1.0 / factor;
    // The negated test also catches an infinite inverse, on which adding 1 would make no progress.
    if (!(inverse < 0x1p52)) return factor;
    double divisor = std::max(1.0, std::floor(inverse) - 2.0);
    // Example for 0.3: the inverse is 3.33, so the divisor starts at 1. Up stops at 3 because 1/4
    // is no longer above 0.3, giving 1/3; down goes on to 4, giving 1/4.
    if (up) {
        while (1.0 / (divisor + 1.0) > factor)
            divisor += 1.0;
    } else {
        while (1.0 / divisor > factor)
            divisor += 1.0;
    }
    return 1.0 / divisor;
}

void RectangleUtil::normalize(Rectangle& rect) {
    if (rect.width < 0) {
        rect.width = -rect.width;
        // Uses the width already flipped: x = 10 with width -4 becomes x = 6 with width 4.
        rect.x -= rect.width;
    }
    if (rect.height < 0) {
        rect.height = -rect.height;
        rect.y -= rect.height;
    }
}

Rectangle& RectangleUtil::getBounds(const Rectangle& rectangle, const Matrix& transformationMatrix,
                                    Rectangle& resultRect) {
    // The corners as fractions of the size. A quarter turn with b = 1 and c = -1 takes a 10x20
    // rectangle to x = -20, y = 0, width 20 and height 10.
    static constexpr double corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    double minX = std::numeric_limits<double>::max();
    // The negated maximum is the lowest double; numeric_limits::min() would be the smallest
    // positive one and hide negative coordinates.
    double maxX = -std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    Point point;
    for (auto& corner : corners) {
        MatrixUtil::transformCoords(transformationMatrix, corner[0] * rectangle.width,
                                    corner[1] * rectangle.height, point);
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    resultRect.setTo(minX, minY, maxX - minX, maxY - minY);
    return resultRect;
}

Rectangle RectangleUtil::getBounds(const Rectangle& rectangle, const Matrix& transformationMatrix) {
    Rectangle result;
    return getBounds(rectangle, transformationMatrix, result);
}

} // namespace scene::utils
