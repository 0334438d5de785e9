#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace scene::utils {

// The scene graph's one vertex format: a flat array of doubles, eight per vertex
// (x, y; red, green, blue, alpha; u, v), uploaded to vertex buffers unchanged.
// Red, green and blue are stored multiplied by the vertex alpha when
// premultipliedAlpha() is set; alpha itself never is.
//
// The array keeps its length between resizes (numVertices, append), so writes
// never reallocate. Every access checks its vertex index: an index outside the
// data is a RangeError and nothing is written.
class VertexData {
  public:
    static constexpr int32_t ELEMENTS_PER_VERTEX = 8;
    static constexpr int32_t POSITION_OFFSET = 0;
    static constexpr int32_t COLOR_OFFSET = 2;
    static constexpr int32_t TEXCOORD_OFFSET = 6;

    // Every vertex starts at (0, 0), black, alpha 1, texture coordinates (0, 0).
    explicit VertexData(int32_t numVertices = 0, bool premultipliedAlpha = false);

    // Vertices from `vertexID` on; a negative count or one past the end means "to the end".
    VertexData clone(int32_t vertexID = 0, int32_t numVertices = -1) const;
    void copyTo(VertexData& targetData, int32_t targetVertexID = 0, int32_t vertexID = 0,
                int32_t numVertices = -1) const;
    // Positions transformed by `matrix` (none: copied as they are); colours and
    // texture coordinates verbatim, whatever the two premultiplied flags say.
    // RangeError before anything is written when the target is too small.
    void copyTransformedTo(VertexData& targetData, int32_t targetVertexID = 0,
                           const platform::geom::Matrix* matrix = nullptr, int32_t vertexID = 0,
                           int32_t numVertices = -1) const;
    // Appends `data`'s numbers verbatim (no premultiplied conversion).
    void append(const VertexData& data);

    void setPosition(int32_t vertexID, double x, double y);
    void getPosition(int32_t vertexID, platform::geom::Point& position) const;
    void setColorAndAlpha(int32_t vertexID, uint32_t color, double alpha);
    void setColor(int32_t vertexID, uint32_t color);
    uint32_t getColor(int32_t vertexID) const;
    void setAlpha(int32_t vertexID, double alpha);
    double getAlpha(int32_t vertexID) const;
    void setTexCoords(int32_t vertexID, double u, double v);
    void getTexCoords(int32_t vertexID, platform::geom::Point& texCoords) const;

    void translateVertex(int32_t vertexID, double deltaX, double deltaY);
    // Exactly `numVertices` vertices from `vertexID`; RangeError when they reach past the end.
    void transformVertex(int32_t vertexID, const platform::geom::Matrix& matrix, int32_t numVertices = 1);
    void setUniformColor(uint32_t color);
    void setUniformAlpha(double alpha);
    void scaleAlpha(int32_t vertexID, double factor, int32_t numVertices = 1);

    // Bounds of the positions (transformed by `matrix` when given); zero vertices
    // give the (transformed) origin with no size.
    platform::geom::Rectangle& getBounds(const platform::geom::Matrix* transformationMatrix, int32_t vertexID,
                                         int32_t numVertices, platform::geom::Rectangle& resultRect) const;
    platform::geom::Rectangle getBounds(const platform::geom::Matrix* transformationMatrix = nullptr,
                                        int32_t vertexID = 0, int32_t numVertices = -1) const;

    std::string toString() const;

    // Whether any colour or alpha number differs from 1.0.
    bool tinted() const;

    // Switches the flag; with `updateData` the colours are converted (vertices
    // with alpha 0 cannot be divided and stay as they are).
    void setPremultipliedAlpha(bool value, bool updateData = true);
    bool premultipliedAlpha() const { return mPremultipliedAlpha; }

    int32_t numVertices() const { return mNumVertices; }
    // Grows with new vertices of alpha 1.0 (all else 0), or drops the surplus.
    // RangeError for a negative count.
    void setNumVertices(int32_t value);

    // The live numbers; their count is numVertices() * ELEMENTS_PER_VERTEX.
    std::span<double> rawData() { return mRawData; }
    std::span<const double> rawData() const { return mRawData; }

  private:
    // Index of the first number of `vertexID` after checking that `count`
    // vertices from there lie inside the data.
    size_t checkedIndex(int32_t vertexID, int32_t count = 1) const;
    // The count that the range rule of the bulk operations leaves.
    int32_t clampedCount(int32_t vertexID, int32_t numVertices) const;

    std::vector<double> mRawData;
    bool mPremultipliedAlpha;
    int32_t mNumVertices = 0;
};

} // namespace scene::utils
