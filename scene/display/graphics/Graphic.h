#pragma once

#include "platform/FrameChanges.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/materials/Forward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::display3d {
class IndexBuffer3D;
class VertexBuffer3D;
} // namespace platform::display3d

namespace scene::display::graphics {

// The base of every GPU vector shape: one triangle mesh, built lazily by the
// subclass, kept in two GPU buffers and drawn through the shape's material in
// one draw call of its own.
//
// A vertex is nine numbers: x, y, z, red, green, blue, alpha (0 to 1), u, v.
// Subclasses write the mesh in buildGeometry, which runs only when the shape
// marked itself invalid; they keep the local bounding box in minBounds and
// maxBounds. The optional uv matrix is applied to the texture coordinates as
// built, once per build or matrix change.
//
// A new GPU context rebuilds and re-uploads the mesh at the next render, and the
// material lets go of its program. All shapes made under one driver share its
// two default shader objects, and so one GPU program.
class Graphic : public DisplayObject {
  public:
    static constexpr int VERTEX_STRIDE = 9;

    ~Graphic() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Frees the buffers, disposes the material and drops the mesh. A disposed
    // shape is not drawn, measured or hit again. May be called twice.
    void dispose() override;
    // The local box (grown by the precision distance when precise hit testing is
    // on), transformed into `targetSpace`. The mesh is not validated first.
    using DisplayObject::getBounds;
    platform::geom::Rectangle& getBounds(const DisplayObject* targetSpace,
                                         platform::geom::Rectangle& resultRect) const override;
    // The box, then (with precise hit testing) the exact shape.
    DisplayObject* hitTest(const platform::geom::Point& localPoint, bool forTouch = false) override;
    // Builds and uploads what changed, finishes the pending quad batch and draws
    // the mesh. MissingContextError without a context.
    void render(core::RenderSupport& support, double parentAlpha) override;

    const materials::IMaterialPtr& material() const { return _material; }
    // Takes note of the material's texture count now; later changes of its
    // texture list are not seen.
    void setMaterial(materials::IMaterialPtr value);
    // Null when none is set.
    const platform::geom::Matrix* uvMatrix() const { return _uvMatrix ? &*_uvMatrix : nullptr; }
    // Keeps a copy; null removes it. Only the texture coordinates are redone.
    void setUVMatrix(const platform::geom::Matrix* value);
    bool precisionHitTest() const { return _precisionHitTest; }
    void setPrecisionHitTest(bool value) { _precisionHitTest = value; }
    double precisionHitTestDistance() const { return _precisionHitTestDistance; }
    void setPrecisionHitTestDistance(double value) { _precisionHitTestDistance = value; }

    // Whether a stage point lies in the closed local box.
    virtual bool shapeHitTest(double stageX, double stageY);
    // Whether a local point lies on the exact shape, honouring the precision
    // distance; the base tests the grown box. hitTest asks it only inside the bounds.
    virtual bool shapeHitTestLocalInternal(double localX, double localY);

    // Rebuilds what is invalid; the upload waits for the next render.
    void validateNow();

    // The mesh as last built, with the uv matrix applied.
    const std::vector<double>& vertexData() const { return vertices; }
    const std::vector<uint32_t>& indexData() const { return indices; }
    int numMeshVertices() const { return static_cast<int>(vertices.size() / VERTEX_STRIDE); }
    // The local bounding box.
    const platform::geom::Point& minimumBounds() const { return minBounds; }
    const platform::geom::Point& maximumBounds() const { return maxBounds; }

  protected:
    Graphic();

    // Writes the whole mesh into `vertices` and `indices`. The base raises
    // AbstractMethodError.
    virtual void buildGeometry();
    void applyUVMatrix();
    void setGeometryInvalid() {
        platform::FrameChanges::mark();
        isInvalid = true;
        hasValidatedGeometry = false;
    }
    // Moves a corner of the box out to the point: the lower one when the point
    // is below it, else the upper one when above.
    void extendBounds(double x, double y);

    materials::IMaterialPtr _material;
    std::vector<double> vertices;
    std::vector<uint32_t> indices;
    std::optional<platform::geom::Matrix> _uvMatrix;
    bool isInvalid = false;
    bool uvsInvalid = false;
    bool hasValidatedGeometry = false;
    platform::geom::Point minBounds;
    platform::geom::Point maxBounds;
    bool _precisionHitTest = false;
    double _precisionHitTestDistance = 0.0;
    int _materialNumTextures = 0;
    bool mDisposed = false;

  private:
    void onContextCreated();
    void stopListening();
    void destroyBuffers();
    void upload();

    std::shared_ptr<platform::display3d::VertexBuffer3D> vertexBuffer;
    std::shared_ptr<platform::display3d::IndexBuffer3D> indexBuffer;
    // The indices with empty triangles after them, when the index buffer is larger.
    std::vector<uint32_t> mPaddedIndices;
    // The texture coordinates as built, two a vertex: the uv matrix always
    // starts from these, never from coordinates it already transformed.
    std::vector<double> mBuiltUVs;
    // The driver whose "context3DCreate" rebuilds the mesh.
    std::weak_ptr<events::EventDispatcher> mContextDriver;
    platform::lang::FunctionPtr mContextListener;
};

} // namespace scene::display::graphics
