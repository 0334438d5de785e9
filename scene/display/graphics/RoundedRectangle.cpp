/*
 * Builds a rectangle mesh from twelve fixed vertices, with a triangle fan added at each corner
 * that has a radius, and records the outline in the same pass. The setters clamp and store values
 * and mark the geometry invalid; width and height also move maxBounds at once, without waiting for
 * a build. The fans and the outline share one walk clockwise from the left edge, so the order of
 * the calls at the end of buildGeometry is the order of the outline points.
 */
#include "scene/display/graphics/RoundedRectangle.h"

#include "platform/lang/ClassInfo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace scene::display::graphics {

RoundedRectangle::RoundedRectangle(double width, double height, double topLeftRadius, double topRightRadius,
                                   double bottomLeftRadius, double bottomRightRadius) {
    setWidth(width);
    setHeight(height);
    setTopLeftRadius(topLeftRadius);
    setTopRightRadius(topRightRadius);
    setBottomLeftRadius(bottomLeftRadius);
    setBottomRightRadius(bottomRightRadius);
}

platform::lang::ClassInfo& RoundedRectangle::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.display.graphics::RoundedRectangle",
                                          &Graphic::staticClassInfo());
    return info;
}

void RoundedRectangle::setWidth(double value) {
    _width = notNegative(value);
    maxBounds.x = _width;
    setGeometryInvalid();
}

void RoundedRectangle::setHeight(double value) {
    _height = notNegative(value);
    maxBounds.y = _height;
    setGeometryInvalid();
}

void RoundedRectangle::setCornerRadius(double value) {
    _topLeftRadius = _topRightRadius = _bottomLeftRadius = _bottomRightRadius = notNegative(value);
    setGeometryInvalid();
}

void RoundedRectangle::setTopLeftRadius(double value) {
    _topLeftRadius = notNegative(value);
    setGeometryInvalid();
}

void RoundedRectangle::setTopRightRadius(double value) {
    _topRightRadius = notNegative(value);
    setGeometryInvalid();
}

void RoundedRectangle::setBottomLeftRadius(double value) {
    _bottomLeftRadius = notNegative(value);
    setGeometryInvalid();
}

void RoundedRectangle::setBottomRightRadius(double value) {
    _bottomRightRadius = notNegative(value);
    setGeometryInvalid();
}

// buildGeometry fills the outline, hence validateNow first. The reference is to the member itself,
// which the next build clears and refills.
const std::vector<double>& RoundedRectangle::getStrokePoints() {
    validateNow();
    return strokePoints;
}

void RoundedRectangle::buildGeometry() {
    strokePoints.clear();
    vertices.clear();
    indices.clear();
    const double w = _width, h = _height;
    // The clamp acts on local copies, so a stored radius of 30 in a box 40 high builds as 20 and
    // comes back in full when the box grows.
    const double tl = std::min({w / 2, h / 2, _topLeftRadius});
    const double tr = std::min({w / 2, h / 2, _topRightRadius});
    const double bl = std::min({w / 2, h / 2, _bottomLeftRadius});
    const double br = std::min({w / 2, h / 2, _bottomRightRadius});
    // A side of no length has no texture coordinates to spread: 0, not NaN.
    auto vertex = [&](double x, double y) {
        vertices.insert(vertices.end(),
                        {x, y, 0.0, 1.0, 1.0, 1.0, 1.0, w > 0 ? x / w : 0.0, h > 0 ? y / h : 0.0});
    };
    // Three vertices per corner, with the arc centres at 1, 4, 7 and 10. The index list below
    // covers the top, left, middle, right and bottom areas and leaves out the corner squares,
    // which the fans fill.
    const double corners[12][2] = {{tl, 0},      {tl, tl},    {0, tl},          {w - tr, 0},
                                   {w - tr, tr}, {w, tr},     {bl, h},          {bl, h - bl},
                                   {0, h - bl},  {w - br, h}, {w - br, h - br}, {w, h - br}};
    for (const auto& c : corners)
        vertex(c[0], c[1]);
    indices = {0, 3, 1,  1,  3, 4, 2,  1, 8,  8, 1, 7,  7, 1,  4,
               7, 4, 10, 10, 4, 5, 10, 5, 11, 6, 7, 10, 6, 10, 9};

    // The next free vertex number; it must advance with each vertex appended after the twelve
    // fixed ones.
    uint32_t next = 12;
    auto point = [&](double x, double y) { strokePoints.insert(strokePoints.end(), {x, y}); };
    auto corner = [&](uint32_t centre, double r, uint32_t firstEdge, uint32_t lastEdge, double offset) {
        if (r <= 0) return;
        const int n = std::max(1, static_cast<int>(r / 4));
        // Copied as numbers, because the appends below may move the vector's storage.
        const double cx = vertices[centre * VERTEX_STRIDE], cy = vertices[centre * VERTEX_STRIDE + 1];
        for (int k = 0; k < n; ++k) {
            // The points divide the quarter turn evenly without its two ends, which are fixed
            // vertices. A radius of 10 gives n = 2 and the angles 30 and 60 degrees past the
            // offset.
            const double angle = (k + 1.0) / (n + 1) * (std::numbers::pi / 2) + offset;
            const double x = cx + r * std::sin(angle), y = cy - r * std::cos(angle);
            vertex(x, y);
            point(x, y);
            indices.insert(indices.end(), {centre, k == 0 ? firstEdge : next - 1, next});
            ++next;
        }
        indices.insert(indices.end(), {centre, next - 1, lastEdge});
    };
    // Each corner is framed by its two edge points, so with radius 0 both fall on the same spot
    // and corner adds nothing.
    point(0, tl);
    corner(1, tl, 2, 0, 4.71238898038469);
    point(tl, 0);
    point(w - tr, 0);
    corner(4, tr, 3, 5, 0);
    point(w, tr);
    point(w, h - br);
    corner(10, br, 11, 9, 1.5707963267948966);
    point(w - br, h);
    point(bl, h);
    corner(7, bl, 6, 8, 3.141592653589793);
    point(0, h - bl);
    point(0, tl);
}

} // namespace scene::display::graphics
