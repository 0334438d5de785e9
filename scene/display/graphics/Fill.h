#pragma once

#include "scene/display/graphics/Graphic.h"
#include "scene/display/graphics/VertexList.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace scene::display::graphics {

// The inside of a polygon outline of any shape. The outline is a ring of
// pooled nodes; a build copies it, splits a self-crossing outline at its
// crossings into simple polygons, and cuts each into triangles by ear clipping
// (at most 3n + 1 looks per polygon, n the outline's vertex count: a polygon
// that does not finish keeps the triangles found). Texture coordinates are the
// positions, through a uv matrix that is a scale of 1/256 unless replaced.
//
// A hit is a point of nonzero winding around the outline.
class Fill : public Graphic {
  public:
    static constexpr int VERTEX_STRIDE = 9;
    // Edges closer to parallel than this never split an outline.
    static constexpr double EPSILON = 1e-7;

    Fill();
    ~Fill() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();

    int numVertices() const { return _numVertices; }
    // Empties the outline (its nodes go back to the pool) and the mesh; the bounds become (0, 0)-(0, 0).
    void clear();
    void dispose() override;

    // The outline may now cross itself.
    void addVertex(double x, double y, uint32_t color = 0xFFFFFF, double alpha = 1);
    // The caller promises a simple outline: the build skips the splitting.
    void addVertexInConvexShape(double x, double y, uint32_t color = 0xFFFFFF, double alpha = 1);
    // Bridges from the last point, through a copy of it, to a new sub-path at
    // (destX, destY); nothing on an empty fill.
    void addDegenerates(double destX, double destY, uint32_t color = 0xFFFFFF, double alpha = 1);
    // The first node of the outline ring; null while empty.
    VertexList* outline() const { return fillVertices; }

    bool shapeHitTest(double stageX, double stageY) override;
    bool shapeHitTestLocalInternal(double localX, double localY) override;

    // Appends the mesh of the ring to the outputs; the ring itself is not changed.
    static void triangulate(VertexList* vertices, int numVertices, std::vector<double>& outputVertices,
                            std::vector<uint32_t>& outputIndices, bool isConvex);
    // Splits the ring at its crossings into simple rings, named by their heads.
    static std::vector<VertexList*> convertToSimple(VertexList* vertexList);
    // Appends every vertex of the rings in order and numbers the nodes by mesh position.
    static void flatten(std::span<VertexList* const> vertexLists, std::vector<double>& output);
    // -1 inside a ring clockwise on screen, +1 inside a counter-clockwise one, 0 outside.
    static int windingNumberAroundPoint(VertexList* vertexList, double x, double y);
    // On screen; a ring without area counts as clockwise.
    static bool isClockWise(VertexList* vertexList);
    // The sum of -1 for every right turn and +1 for every other corner.
    static int windingNumber(VertexList* vertexList);
    // For a clockwise ring: a convex or collinear corner.
    static bool isReflex(double v0x, double v0y, double v1x, double v1y, double v2x, double v2y);
    // The vertex where edge a0 -> a1 crosses b0 -> b1 (ends included), all nine
    // numbers interpolated along a, z 0; none for parallel edges.
    static std::optional<std::array<double, 9>> intersection(const VertexList& a0, const VertexList& a1,
                                                             const VertexList& b0, const VertexList& b1);

  protected:
    void buildGeometry() override;
    void addVertexInternal(double x, double y, uint32_t color, double alpha);

    VertexList* fillVertices = nullptr;
    int _numVertices = 0;
    bool _isConvex = true;
};

} // namespace scene::display::graphics
