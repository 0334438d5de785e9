#pragma once

#include "scene/display/graphics/Graphic.h"

#include <functional>

namespace scene::display::graphics {

// A rectangle from (0, 0) to (width, height) made as a grid of vertices whose
// positions a replaceable function computes; the default spreads them evenly,
// with u and v from 0 to 1. Size and grid are fixed at construction, and so are
// the bounds, whatever the function does.
class Plane : public Graphic {
  public:
    // Appends the nine numbers of the vertex at (column, row) to `output`.
    using VertexFunction = std::function<void(int column, int row, double width, double height,
                                              int numVerticesX, int numVerticesY, std::vector<double>& output,
                                              const platform::geom::Matrix* uvMatrix)>;

    explicit Plane(double width = 100, double height = 100, uint32_t numVerticesX = 2,
                   uint32_t numVerticesY = 2);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    const VertexFunction& vertexFunction() const { return _vertexFunction; }
    // Error "Value must not be null" for an empty function; the old one stays.
    void setVertexFunction(VertexFunction value);

    // Evenly spread; a single column or row sits at 0 with u or v 0.
    static void defaultVertexFunction(int column, int row, double width, double height, int numVerticesX,
                                      int numVerticesY, std::vector<double>& output,
                                      const platform::geom::Matrix* uvMatrix = nullptr);

  protected:
    void buildGeometry() override;

  private:
    double _width;
    double _height;
    uint32_t _numVerticesX;
    uint32_t _numVerticesY;
    VertexFunction _vertexFunction;
};

} // namespace scene::display::graphics
