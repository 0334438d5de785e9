/*
 * Turns a line of points with thickness and two colours into a triangle strip laid out as an
 * indexed mesh, and tests points against the line itself. addVertex and addDegenerates fill _line
 * with pooled StrokeVertex objects, which the stroke hands back in clear, in the destructor and
 * when trailing degenerates are trimmed. Both build methods first run fixUpPolyLine and then reach
 * writePolyLine, one through buffers sized beforehand and the other by appending. Each line vertex
 * becomes two mesh vertices, one on either side of the line.
 */
#include "scene/display/graphics/Stroke.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/display/materials/IMaterial.h"
#include "scene/textures/Texture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace scene::display::graphics {

using platform::geom::Point;

namespace {

void writeColour(uint32_t color, double alpha, double& r, double& g, double& b, double& a) {
    // Red is not masked, as in the material's colour.
    r = (color >> 16) / 255.0;
    g = ((color >> 8) & 0xFF) / 255.0;
    b = (color & 0xFF) / 255.0;
    a = alpha;
}

} // namespace

Stroke::Stroke() {
    clear();
}

Stroke::~Stroke() {
    StrokeVertex::returnInstances(_line);
}

platform::lang::ClassInfo& Stroke::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.display.graphics::Stroke", &Graphic::staticClassInfo());
    return info;
}

void Stroke::clear() {
    minBounds = Point(INFINITY, INFINITY);
    maxBounds = Point(-INFINITY, -INFINITY);
    // The vertices go back to the pool before the pointers to them are dropped.
    StrokeVertex::returnInstances(_line);
    _line.clear();
    _numVertices = 0;
    setGeometryInvalid();
}

void Stroke::dispose() {
    clear();
    Graphic::dispose();
}

void Stroke::addVertex(double x, double y, double thickness, uint32_t color0, double alpha0, uint32_t color1,
                       double alpha1) {
    // u grows with the distance along the line in units of the texture's width, so it must be
    // worked out from the previous vertex: with a texture 64 wide, a segment of 32 adds 0.5.
    // Without a first texture it stays 0.
    double u = 0.0;
    if (_numVertices > 0 && _materialNumTextures > 0 && _material && !_material->textures().empty() &&
        _material->textures()[0]) {
        const StrokeVertex& last = *_line.back();
        const double width = _material->textures()[0]->width();
        const double dx = x - last.x, dy = y - last.y;
        if (width > 0) u = last.u + std::sqrt(dx * dx + dy * dy) / width;
    }
    StrokeVertex& v = *StrokeVertex::getInstance();
    _line.push_back(&v);
    v.x = x;
    v.y = y;
    // The first colour goes to the left edge of the line, seen in its direction on screen, and the
    // second to the right edge, as writePolyLine reads them.
    writeColour(color0, alpha0, v.r1, v.g1, v.b1, v.a1);
    writeColour(color1, alpha1, v.r2, v.g2, v.b2, v.a2);
    v.u = u;
    v.v = 0.0;
    v.thickness = thickness;
    v.degenerate = 0;
    ++_numVertices;

    extendBounds(x, y);
    // The first vertex after clear only lowered the minimum.
    if (maxBounds.x == -INFINITY) maxBounds.x = x;
    if (maxBounds.y == -INFINITY) maxBounds.y = y;
    if (!isInvalid) setGeometryInvalid();
}

// Lifts the pen: the first extra vertex repeats the last point and the second waits at the
// destination. writePolyLine collapses both to a single point each, so the triangles across the
// gap have no area. An empty line has nothing to break off from, and a degenerate first vertex
// would make fixUpPolyLine throw.
void Stroke::addDegenerates(double destX, double destY) {
    if (_numVertices == 0) return;
    const StrokeVertex& last = *_line.back();
    addVertex(last.x, last.y, 0.0);
    setLastVertexAsDegenerate(c_degenerateUseLast);
    addVertex(destX, destY, 0.0);
    setLastVertexAsDegenerate(c_degenerateUseNext);
}

void Stroke::setLastVertexAsDegenerate(uint32_t type) {
    if (_line.empty()) return;
    _line.back()->degenerate = type;
    // u restarts at 0, so the texture begins anew after a gap instead of counting the jump.
    _line.back()->u = 0.0;
}

Point& Stroke::getVertexPosition(int index, Point& prealloc) const {
    if (index < 0 || index >= static_cast<int>(_line.size()))
        throw platform::lang::RangeError("Error #1125: The index " + std::to_string(index) +
                                             " is out of range " + std::to_string(_line.size()) + ".",
                                         1125);
    prealloc.setTo(_line[static_cast<size_t>(index)]->x, _line[static_cast<size_t>(index)]->y);
    return prealloc;
}

Point Stroke::getVertexPosition(int index) const {
    Point result;
    return getVertexPosition(index, result);
}

// Changes the line itself. Trailing degenerates are removed because one that refers to its next
// vertex would have none; the result is the count that remains, at least 1 for a line that was not
// empty.
int Stroke::fixUpPolyLine(std::vector<StrokeVertex*>& vertices) {
    if (!vertices.empty() && vertices.front()->degenerate != 0)
        throw platform::lang::Error("Degenerate on first line vertex");
    while (vertices.size() > 1 && vertices.back()->degenerate != 0) {
        StrokeVertex::returnInstance(vertices.back());
        vertices.pop_back();
    }
    return static_cast<int>(vertices.size());
}

void Stroke::buildGeometryPreAllocatedVectors() {
    if (_line.empty()) return;
    _numVertices = fixUpPolyLine(_line);
    const size_t n = _line.size();
    // resize keeps the storage when the count is unchanged, so a rebuild of a
    // line of the same length allocates nothing.
    vertices.resize(18 * n);
    indices.resize(6 * (n - 1));
    createPolyLinePreAlloc(_line, vertices, indices, 0);
}

void Stroke::buildGeometryOriginal() {
    if (_line.empty()) return;
    vertices.clear();
    indices.clear();
    _numVertices = fixUpPolyLine(_line);
    createPolyLine(_line, vertices, indices, 0);
}

void Stroke::createPolyLinePreAlloc(std::span<StrokeVertex* const> vertices,
                                    std::vector<double>& outputVertices, std::vector<uint32_t>& outputIndices,
                                    int indexOffset) {
    if (vertices.empty()) return;
    if (outputVertices.size() < 18 * vertices.size() || outputIndices.size() < 6 * (vertices.size() - 1))
        throw platform::lang::RangeError("The output arrays are too short for the line");
    writePolyLine(vertices, outputVertices.data(), outputIndices.data(), indexOffset, true);
}

void Stroke::createPolyLine(std::span<StrokeVertex* const> vertices, std::vector<double>& outputVertices,
                            std::vector<uint32_t>& outputIndices, int indexOffset) {
    if (vertices.empty()) return;
    // The new data goes behind what the arrays hold, but indexOffset is used as given. After a
    // first line of 2 vertices, which makes 4 mesh vertices, the second line needs an offset of 4.
    const size_t vertexStart = outputVertices.size(), indexStart = outputIndices.size();
    outputVertices.resize(vertexStart + 18 * vertices.size());
    outputIndices.resize(indexStart + 6 * (vertices.size() - 1));
    writePolyLine(vertices, outputVertices.data() + vertexStart, outputIndices.data() + indexStart,
                  indexOffset, false);
}

void Stroke::writePolyLine(std::span<StrokeVertex* const> vertices, double* out, uint32_t* outIndices,
                           int indexOffset, bool rememberLengths) {
    const int n = static_cast<int>(vertices.size());
    const int last = n - 1;
    double lengthIn = 0.0, lengthOut = 0.0;
    auto at = [&](int k) -> const StrokeVertex& { return *vertices[static_cast<size_t>(k)]; };
    for (int i = 0; i < n; ++i) {
        const StrokeVertex& vertex = at(i);
        // A degenerate vertex takes position, thickness and neighbours from the real vertex beside
        // it, so its point falls exactly on that vertex's right edge.
        int s = vertex.degenerate == c_degenerateUseLast ? i - 1 : vertex.degenerate != 0 ? i + 1 : i;
        s = std::clamp(s, 0, last);
        const StrokeVertex& S = at(s);
        // A neighbouring degenerate ends the part just as the end of the line does, so directions
        // do not reach across a gap.
        const bool isStart = s == 0 || at(s - 1).degenerate > 0;
        const bool isEnd = s == last || at(s + 1).degenerate > 0;
        const StrokeVertex& prev = isStart ? S : at(s - 1);
        const StrokeVertex& next = isEnd ? S : at(s + 1);
        double d0x = S.x - prev.x, d0y = S.y - prev.y;
        double d1x = next.x - S.x, d1y = next.y - S.y;
        if (isEnd) {
            d1x = d0x;
            d1y = d0y;
        }
        if (isStart) {
            d0x = d1x;
            d0y = d1y;
        }
        double e = S.thickness * 0.5;
        double l0 = std::sqrt(d0x * d0x + d0y * d0y);
        double l1 = std::sqrt(d1x * d1x + d1y * d1y);
        if (!isStart && !isEnd) {
            if (rememberLengths) {
                // A repeated point makes a segment of length 0, and dividing by it gives NaN. With
                // the length from the last inner vertex instead, its share of the normal is 0 and
                // the other segment sets the direction.
                if (l0 == 0) l0 = lengthIn;
                if (l1 == 0) l1 = lengthOut;
            }
            // theta is the turn between the two segments. A right angle at thickness 10 gives e =
            // 5 / sin(45 degrees), about 7.07, which keeps both edges at their full distance.
            // Sharp turns are capped at 4 times the thickness. Rounding can push the cosine just
            // past 1 on a straight line; acos then gives NaN and e stays at half the thickness.
            const double theta = std::acos((d0x * d1x + d0y * d1y) / (l0 * l1));
            double mitre = e / std::sin((std::numbers::pi - theta) * 0.5);
            if (mitre > 4 * S.thickness) mitre = 4 * S.thickness;
            if (!std::isnan(mitre)) e = mitre;
            lengthIn = l0;
            lengthOut = l1;
        }
        // Each direction turned a quarter to the right on screen, summed.
        double nx = -d0y / l0 - d1y / l1;
        double ny = d0x / l0 + d1x / l1;
        double length = std::sqrt(nx * nx + ny * ny);
        if (!(length > 0) || !std::isfinite(length)) {
            // No bisector: the line doubles back on itself, or a segment has no
            // length. Any side offset will do as long as the mesh stays finite.
            const bool useOut = l1 > 0 && std::isfinite(l1);
            const double dx = useOut ? d1x : d0x, dy = useOut ? d1y : d0y;
            nx = -dy;
            ny = dx;
            length = std::sqrt(nx * nx + ny * ny);
        }
        // With no usable direction the offset is 0 and both edges fall on the point.
        const double scale = length > 0 && std::isfinite(length) ? e / length : 0.0;
        const double Nx = nx * scale, Ny = ny * scale;

        double* o = out + 18 * i;
        o[0] = S.x + Nx;
        o[1] = S.y + Ny;
        o[2] = 0.0;
        o[3] = S.r2;
        o[4] = S.g2;
        o[5] = S.b2;
        o[6] = S.a2;
        o[7] = S.u;
        o[8] = 1.0;
        const bool degenerate = vertex.degenerate != 0;
        // A degenerate vertex puts both mesh vertices on one spot, which takes the area out of the
        // triangles on either side of it.
        o[9] = degenerate ? S.x + Nx : S.x - Nx;
        o[10] = degenerate ? S.y + Ny : S.y - Ny;
        o[11] = 0.0;
        o[12] = S.r1;
        o[13] = S.g1;
        o[14] = S.b1;
        o[15] = S.a1;
        o[16] = S.u;
        o[17] = 0.0;
        if (i < last) {
            // b and b + 1 are the right and left edge at this vertex, b + 2 and b + 3 those at the
            // next.
            const uint32_t b = static_cast<uint32_t>(indexOffset + 2 * i);
            uint32_t* index = outIndices + 6 * i;
            index[0] = b;
            index[1] = b + 2;
            index[2] = b + 1;
            index[3] = b + 1;
            index[4] = b + 2;
            index[5] = b + 3;
        }
    }
}

bool Stroke::shapeHitTestLocalInternal(double localX, double localY) {
    if (_line.size() < 2) return false;
    for (size_t k = 1; k < _line.size(); ++k) {
        const StrokeVertex& a = *_line[k - 1];
        const StrokeVertex& b = *_line[k];
        const double bx = b.x - a.x, by = b.y - a.y;
        // Coincident vertices give NaN, and every comparison below fails.
        const double t = ((localX - a.x) * bx + (localY - a.y) * by) / (bx * bx + by * by);
        if (t < 0 || t > 1) continue;
        const double dx = localX - (a.x + t * bx), dy = localY - (a.y + t * by);
        const double w = a.thickness * (1 - t) + b.thickness * t + _precisionHitTestDistance;
        if (dx * dx + dy * dy <= w * w) return true;
    }
    return false;
}

} // namespace scene::display::graphics
