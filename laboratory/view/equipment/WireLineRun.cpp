/*
 * Joins stroke meshes into one vertex and one index buffer in bench coordinates, with the bounds
 * widened as points arrive. A filling starts with clearLines, followed by one addLine for each
 * stroke.
 */
#include "laboratory/view/equipment/WireLineRun.h"

#include <cmath>

namespace laboratory::view::equipment {

void WireLineRun::clearLines() {
    vertices.clear();
    indices.clear();
    // Reversed infinite bounds, so that the first point added sets both corners.
    minBounds.setTo(INFINITY, INFINITY);
    maxBounds.setTo(-INFINITY, -INFINITY);
    setGeometryInvalid();
}

bool WireLineRun::addLine(const scene::display::graphics::Stroke& stroke,
                          const platform::geom::Matrix& toBench) {
    const std::vector<double>& from = stroke.vertexData();
    const std::vector<uint32_t>& fromIndices = stroke.indexData();
    const size_t base = vertices.size() / VERTEX_STRIDE;
    const size_t count = from.size() / VERTEX_STRIDE;
    // Checked before anything is written, so a refusal leaves the mesh whole.
    if (base + count > MAX_VERTICES) return false;
    vertices.insert(vertices.end(), from.begin(),
                    from.begin() + static_cast<std::ptrdiff_t>(count * VERTEX_STRIDE));
    for (size_t i = base; i < base + count; ++i) {
        double* v = &vertices[i * VERTEX_STRIDE];
        // Both are read first, as v[0] is overwritten before v[1] is computed from x.
        const double x = v[0], y = v[1];
        v[0] = toBench.a * x + toBench.c * y + toBench.tx;
        v[1] = toBench.b * x + toBench.d * y + toBench.ty;
        minBounds.setTo(std::min(minBounds.x, v[0]), std::min(minBounds.y, v[1]));
        maxBounds.setTo(std::max(maxBounds.x, v[0]), std::max(maxBounds.y, v[1]));
    }
    // Stroke indices count from 0: after 8 vertices, index 2 becomes 10.
    for (uint32_t index : fromIndices)
        indices.push_back(index + static_cast<uint32_t>(base));
    setGeometryInvalid();
    return true;
}

} // namespace laboratory::view::equipment
