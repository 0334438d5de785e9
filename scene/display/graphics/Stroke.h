#pragma once

#include "scene/display/graphics/Graphic.h"
#include "scene/display/graphics/StrokeVertex.h"

#include <span>
#include <vector>

namespace scene::display::graphics {

// Lines of any thickness: every line vertex becomes two mesh vertices on either
// side of the line, along the bisector of the segments meeting there (a mitre
// at most four thicknesses long), and every segment two triangles. A pen move
// adds two degenerate vertices whose triangles have no area, so any number of
// polylines share one mesh and one draw call.
//
// With a textured material, u grows along the line by the distance in widths
// of the material's first texture, so the texture repeats along the line.
//
// The stroke lends its line vertices from the StrokeVertex pool and hands every
// one of them back on clear, on destruction, and when a build drops trailing
// degenerate vertices.
class Stroke : public Graphic {
  public:
    static constexpr uint32_t c_degenerateUseNext = 1;
    static constexpr uint32_t c_degenerateUseLast = 2;

    Stroke();
    ~Stroke() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    int numVertices() const { return _numVertices; }
    // Empties the line; the bounds become +Infinity / -Infinity until the next vertex.
    void clear();
    void dispose() override;

    // Colours are 0xRRGGBB; colour 0 and alpha 0 go to the mesh vertex with v = 0.
    void addVertex(double x, double y, double thickness = 1, uint32_t color0 = 0xFFFFFF, double alpha0 = 1,
                   uint32_t color1 = 0xFFFFFF, double alpha1 = 1);
    // Ends the polyline so far and starts a new one at (destX, destY); nothing
    // on an empty stroke.
    void addDegenerates(double destX, double destY);
    void setLastVertexAsDegenerate(uint32_t type);
    // RangeError for an index outside the line.
    platform::geom::Point& getVertexPosition(int index, platform::geom::Point& prealloc) const;
    platform::geom::Point getVertexPosition(int index) const;
    const std::vector<StrokeVertex*>& line() const { return _line; }

    // Within the interpolated full thickness (plus the precision distance) of a segment.
    bool shapeHitTestLocalInternal(double localX, double localY) override;

    // Builds into arrays kept while the vertex count stays the same.
    void buildGeometryPreAllocatedVectors();
    // The same mesh, appended to emptied arrays.
    void buildGeometryOriginal();

    // Writes the mesh of `vertices` from the start of the outputs, which must
    // hold 18 numbers a vertex and 6 indices a segment.
    static void createPolyLinePreAlloc(std::span<StrokeVertex* const> vertices,
                                       std::vector<double>& outputVertices,
                                       std::vector<uint32_t>& outputIndices, int indexOffset);
    // Appends the mesh. Zero-length segments at a join are taken as they are.
    static void createPolyLine(std::span<StrokeVertex* const> vertices, std::vector<double>& outputVertices,
                               std::vector<uint32_t>& outputIndices, int indexOffset);
    // Error "Degenerate on first line vertex" when the line starts with one;
    // drops trailing degenerate vertices (back to the pool) and returns the new length.
    static int fixUpPolyLine(std::vector<StrokeVertex*>& vertices);

  protected:
    void buildGeometry() override { buildGeometryPreAllocatedVectors(); }

    std::vector<StrokeVertex*> _line;
    int _numVertices = 0;

  private:
    static void writePolyLine(std::span<StrokeVertex* const> vertices, double* outputVertices,
                              uint32_t* outputIndices, int indexOffset, bool rememberLengths);
};

} // namespace scene::display::graphics
