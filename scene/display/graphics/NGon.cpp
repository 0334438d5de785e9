/*
 * Builds the triangle mesh of a regular polygon, ring, pie slice or ring segment around the local
 * origin and tests points against it. The setters store their values and mark the geometry
 * invalid; buildGeometry turns the angles into radians, orders the two radii and hands over to one
 * of four builders. The two builders for partial shapes share forEachRimStep, which picks the
 * corners, and cutPoint, which shortens the first and last side. A mesh vertex is nine doubles,
 * and the hit test reads positions back through the index list.
 */
#include "scene/display/graphics/NGon.h"

#include "platform/lang/ClassInfo.h"
#include "scene/display/graphics/util/TriangleUtil.h"

#include <algorithm>
#include <cmath>

namespace scene::display::graphics {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// White and opaque; u and v are the position (the uv matrix comes later, once).
void appendVertex(std::vector<double>& vertices, double x, double y, double u, double v) {
    vertices.insert(vertices.end(), {x, y, 0.0, 1.0, 1.0, 1.0, 1.0, u, v});
}
void appendVertex(std::vector<double>& vertices, double x, double y) {
    appendVertex(vertices, x, y, x, y);
}

void appendTriangle(std::vector<uint32_t>& indices, int a, int b, int c) {
    indices.insert(indices.end(),
                   {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
}

struct RimPoint {
    double x, y;
};

RimPoint pointAt(double angle, double radius) {
    return {radius * std::sin(angle), -radius * std::cos(angle)};
}

// The rim point at t, moved along the polygon's straight side when the start
// or end angle cuts that side.
RimPoint cutPoint(double t, double a, double startAngle, double endAngle, double radius) {
    // In degrees, with four sides a is 90. A start of 45 gives f = 0.5 at t = 0, the point halfway
    // to the corner at 90; an end of 135 is handled at t = 180, again with f = 0.5. Interpolating
    // between corners, not along the arc, keeps the cut on the polygon's edge.
    RimPoint p = pointAt(t, radius);
    if (startAngle > t && startAngle < t + a) {
        const RimPoint q = pointAt(t + a, radius);
        const double f = (startAngle - t) / a;
        p = {p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f};
    } else if (endAngle > t - a && endAngle < t) {
        const RimPoint q = pointAt(t - a, radius);
        const double f = (endAngle - (t - a)) / a;
        p = {q.x + (p.x - q.x) * f, q.y + (p.y - q.y) * f};
    }
    return p;
}

// Calls step(t, a) for the corner angles t of the polygon from the one at or
// before the start angle on, until the first one at or past the end angle; a
// is the side angle.
template <typename Step> void forEachRimStep(double startAngle, double endAngle, int numSides, Step step) {
    const double a = TWO_PI / numSides;
    const double first = std::floor(startAngle / a) * a;
    // The bound allows numSides + 2 steps, because a nearly full turn that starts inside a side
    // touches that side twice: four sides from 45 to 404 degrees need the corners 0, 90, 180, 270,
    // 360 and 450.
    for (int i = 0; i <= numSides + 1; ++i) {
        const double t = first + i * a;
        if (t + a < startAngle) continue;
        step(t, a);
        if (endAngle <= t) break;
    }
}

} // namespace

NGon::NGon(double radius, int numSides, double innerRadius, double startAngle, double endAngle) {
    setRadius(radius);
    setNumSides(numSides);
    setInnerRadius(innerRadius);
    setStartAngle(startAngle);
    setEndAngle(endAngle);
}

platform::lang::ClassInfo& NGon::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.display.graphics::NGon", &Graphic::staticClassInfo());
    return info;
}

void NGon::setEndAngle(double value) {
    _endAngle = value;
    setGeometryInvalid();
}

void NGon::setStartAngle(double value) {
    _startAngle = value;
    setGeometryInvalid();
}

void NGon::setRadius(double value) {
    _radius = value < 0 ? 0 : value;
    updateBounds();
    setGeometryInvalid();
}

void NGon::setInnerRadius(double value) {
    _innerRadius = value < 0 ? 0 : value;
    updateBounds();
    setGeometryInvalid();
}

void NGon::setNumSides(int value) {
    _numSides = value < 3 ? 3 : value;
    setGeometryInvalid();
}

// Either radius may be the larger one, so both radius setters come here.
void NGon::updateBounds() {
    const double m = std::max(_radius, _innerRadius);
    minBounds.setTo(-m, -m);
    maxBounds.setTo(m, m);
}

void NGon::buildGeometry() {
    vertices.clear();
    indices.clear();
    const double signStart = _startAngle < 0 ? -1 : 1;
    const double signEnd = _endAngle < 0 ? -1 : 1;
    double e = signEnd * std::fmod(signEnd * _endAngle, 360.0);
    // fmod works on the magnitude. Here m stays without its sign, which start gets back below: a
    // start of -90 has m = 90.
    const double m = std::fmod(signStart * _startAngle, 360.0);
    // An end below m moves on by one turn, so 270 to 90 becomes 270 to 450. With a negative start
    // this can overshoot: -90 to 45 first becomes -90 to 405, a sweep of 495 degrees, and the
    // check against TWO_PI brings the end back to 45.
    if (e < m) e += 360;
    double end = e * DEGREES_TO_RADIANS;
    const double start = m * (signStart * DEGREES_TO_RADIANS);
    if (end - start > TWO_PI) end -= TWO_PI;

    const double outer = std::max(_radius, _innerRadius);
    const double inner = std::min(_radius, _innerRadius);
    // An end of 360 has become 0 by now, so the default 0 to 360 counts as a full circle.
    const bool partial = start != 0 || end != 0;
    if (inner == 0 && !partial)
        buildSimpleNGon(outer, _numSides, vertices, indices);
    else if (!partial)
        buildHoop(inner, outer, _numSides, vertices, indices);
    else if (inner == 0)
        buildFan(outer, start, end, _numSides, vertices, indices);
    else
        buildArc(inner, outer, start, end, _numSides, vertices, indices);
}

void NGon::buildSimpleNGon(double radius, int n, std::vector<double>& vertices,
                           std::vector<uint32_t>& indices) {
    const double a = TWO_PI / n;
    const double sinA = std::sin(a), cosA = std::cos(a);
    appendVertex(vertices, 0, 0);
    // s and c are the sine and cosine of the current corner's angle, turned by one side per step
    // with the addition formulas, so the loop needs no trigonometric calls. Starting from 0 and 1
    // puts the first corner at the top.
    double s = 0, c = 1;
    for (int k = 0; k < n; ++k) {
        appendVertex(vertices, radius * s, -radius * c);
        const double ns = s * cosA + c * sinA;
        c = c * cosA - s * sinA;
        s = ns;
    }
    // Vertex 0 is the centre and corner k is vertex k + 1, so the last triangle wraps to 1: with
    // four sides it is 0, 4, 1.
    for (int k = 0; k < n; ++k)
        appendTriangle(indices, 0, k + 1, k == n - 1 ? 1 : k + 2);
}

void NGon::buildHoop(double innerRadius, double radius, int n, std::vector<double>& vertices,
                     std::vector<uint32_t>& indices) {
    const double a = TWO_PI / n;
    const double sinA = std::sin(a), cosA = std::cos(a);
    double s = 0, c = 1;
    for (int k = 0; k < n; ++k) {
        appendVertex(vertices, radius * s, -radius * c);
        appendVertex(vertices, innerRadius * s, -innerRadius * c);
        const double ns = s * cosA + c * sinA;
        c = c * cosA - s * sinA;
        s = ns;
    }
    // Corner k owns vertices 2k (outer) and 2k + 1 (inner). The last side is closed after the
    // loop, where 2k + 2 would run past the end: with three sides it joins 4 and 5 to 0 and 1.
    for (int k = 0; k < n - 1; ++k) {
        appendTriangle(indices, 2 * k, 2 * k + 2, 2 * k + 1);
        appendTriangle(indices, 2 * k + 2, 2 * k + 3, 2 * k + 1);
    }
    appendTriangle(indices, 2 * n - 2, 0, 2 * n - 1);
    appendTriangle(indices, 0, 1, 2 * n - 1);
}

void NGon::buildFan(double radius, double startAngle, double endAngle, int n, std::vector<double>& vertices,
                    std::vector<uint32_t>& indices) {
    appendVertex(vertices, 0, 0, 0.5, 0.5);
    int count = 1;
    forEachRimStep(startAngle, endAngle, n, [&](double t, double a) {
        const RimPoint p = cutPoint(t, a, startAngle, endAngle, radius);
        appendVertex(vertices, p.x, p.y);
        ++count;
        // count already includes the new vertex. The centre and the first rim point make no
        // triangle yet.
        if (count > 2) appendTriangle(indices, 0, count - 2, count - 1);
    });
}

void NGon::buildArc(double innerRadius, double radius, double startAngle, double endAngle, int n,
                    std::vector<double>& vertices, std::vector<uint32_t>& indices) {
    int count = 0;
    forEachRimStep(startAngle, endAngle, n, [&](double t, double a) {
        const RimPoint outer = cutPoint(t, a, startAngle, endAngle, radius);
        const RimPoint inner = cutPoint(t, a, startAngle, endAngle, innerRadius);
        appendVertex(vertices, outer.x, outer.y);
        appendVertex(vertices, inner.x, inner.y);
        count += 2;
        // A quad needs two outer and inner pairs. At count 4 these are 0, 1 and 2, 3, which give
        // the triangles 1, 2, 3 and 1, 0, 2.
        if (count > 3) {
            appendTriangle(indices, count - 3, count - 2, count - 1);
            appendTriangle(indices, count - 3, count - 4, count - 2);
        }
    });
}

bool NGon::shapeHitTestLocalInternal(double localX, double localY) {
    if (indices.size() < 2) return false;
    // The shortcut compares the stored angles, so 0 to 720 goes through the triangles although it
    // builds the same full polygon. At 21 sides the middle of a side lies at about 0.989 of the
    // radius, so circle and polygon hardly differ.
    if (_innerRadius == 0 && _radius > 0 && _startAngle == 0 && _endAngle == 360 && _numSides > 20)
        return _radius > std::sqrt(localX * localX + localY * localY);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const double* v0 = &vertices[indices[i] * VERTEX_STRIDE];
        const double* v1 = &vertices[indices[i + 1] * VERTEX_STRIDE];
        const double* v2 = &vertices[indices[i + 2] * VERTEX_STRIDE];
        if (util::TriangleUtil::isPointInTriangle(v0[0], v0[1], v1[0], v1[1], v2[0], v2[1], localX, localY))
            return true;
    }
    return false;
}

} // namespace scene::display::graphics
