/*
 * Builds a rectangular grid mesh by calling a vertex function for each grid point, row by row, and
 * then joining neighbouring points into two triangles per cell. Replacing the function marks the
 * geometry invalid, so the new positions appear with the next build.
 */
#include "scene/display/graphics/Plane.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

namespace scene::display::graphics {

Plane::Plane(double width, double height, uint32_t numVerticesX, uint32_t numVerticesY)
    : _width(width), _height(height), _numVerticesX(numVerticesX), _numVerticesY(numVerticesY),
      _vertexFunction(&Plane::defaultVertexFunction) {
    minBounds.setTo(0, 0);
    maxBounds.setTo(_width, _height);
    setGeometryInvalid();
}

platform::lang::ClassInfo& Plane::staticClassInfo() {
    static platform::lang::ClassInfo info("scene.display.graphics::Plane", &Graphic::staticClassInfo());
    return info;
}

void Plane::setVertexFunction(VertexFunction value) {
    if (!value) throw platform::lang::Error("Value must not be null");
    _vertexFunction = std::move(value);
    setGeometryInvalid();
}

void Plane::defaultVertexFunction(int column, int row, double width, double height, int numVerticesX,
                                  int numVerticesY, std::vector<double>& output,
                                  const platform::geom::Matrix*) {
    // One column or row has no spacing: dividing by zero would put NaN into the mesh.
    const double stepsX = numVerticesX > 1 ? numVerticesX - 1 : 0;
    const double stepsY = numVerticesY > 1 ? numVerticesY - 1 : 0;
    // Three columns over a width of 100 give stepsX = 2, so column 1 lands at x = 50 with u = 0.5.
    const double u = stepsX > 0 ? column / stepsX : 0.0;
    const double v = stepsY > 0 ? row / stepsY : 0.0;
    output.insert(output.end(), {column * (stepsX > 0 ? width / stepsX : 0.0),
                                 row * (stepsY > 0 ? height / stepsY : 0.0), 0.0, 1.0, 1.0, 1.0, 1.0, u, v});
}

void Plane::buildGeometry() {
    vertices.clear();
    indices.clear();
    // The 64-bit counts keep nx * ny from wrapping at 32 bits. A count of 0 gives the vertex loop
    // no pass, so i % nx never divides by zero.
    const int64_t nx = _numVerticesX, ny = _numVerticesY;
    for (int64_t i = 0; i < nx * ny; ++i)
        _vertexFunction(static_cast<int>(i % nx), static_cast<int>(i / nx), _width, _height,
                        static_cast<int>(nx), static_cast<int>(ny), vertices, uvMatrix());
    for (int64_t r = 0; r + 1 < ny; ++r) {
        for (int64_t c = 0; c + 1 < nx; ++c) {
            // In a grid of 3 by 2 the second cell has b = 1 and w = 3, giving 1, 2, 4 and 4, 5, 2.
            // These numbers hold only while the vertex function appends exactly one vertex per
            // call.
            const auto b = static_cast<uint32_t>(r * nx + c);
            const auto w = static_cast<uint32_t>(nx);
            indices.insert(indices.end(), {b, b + 1, b + w, b + w, b + w + 1, b + 1});
        }
    }
}

} // namespace scene::display::graphics
