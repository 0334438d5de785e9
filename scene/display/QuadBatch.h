#pragma once

#include "platform/FrameChanges.h"
#include "platform/lang/Function.h"
#include "scene/display/DisplayObject.h"
#include "scene/textures/Forward.h"
#include "scene/utils/VertexData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display3d {
class IndexBuffer3D;
class Program3D;
class Stage3D;
class VertexBuffer3D;
} // namespace platform::display3d

namespace scene::display {

// Many quads of one render state (texture or none, smoothing, tint, blend mode,
// premultiplied alpha) in one vertex and one index buffer, drawn with one call.
// The render pass pools batches to collect the quads of the tree, flattened
// sprites compile their subtree into batches, and text, fonts and controls build
// their own geometry in one.
//
// Quads are transformed on the CPU when added, so a batch is drawn with one
// matrix. Capacity grows by doubling from 16 up to MAX_NUM_QUADS and is kept by
// reset(); the vertex buffer is uploaded once per change, the index buffer only
// when made. The batch follows the current driver's Stage3D: a new context
// gets new buffers.
class QuadBatch : public DisplayObject {
  public:
    // 65532 vertices: the largest count that 16-bit indices reach in whole quads.
    static constexpr int32_t MAX_NUM_QUADS = 16383;

    QuadBatch();
    ~QuadBatch() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // No listener, no buffers, no data; the batch stays usable.
    void dispose() override;

    void onVertexDataChanged() { changed(); }
    // The quads in use, with a capacity of exactly that many.
    std::shared_ptr<QuadBatch> clone() const;

    // Draws with `mvpMatrix` (batch coordinates to clip space) on the current
    // context; the blend mode, when given, replaces the batch's own. Counts no
    // draw. MissingContextError when buffers must be made without a context.
    void renderCustom(const platform::geom::Matrix& mvpMatrix, double parentAlpha = 1.0,
                      std::string_view blendMode = {});
    // Empty, without texture or smoothing; capacity, buffers, tint and blend mode stay.
    void reset();

    // The first quad of an empty batch gives it its state; later quads are added
    // whatever their state (callers keep a batch uniform through isStateChange).
    // Without a matrix the quad's own transformation is used. RangeError when the
    // batch is full (MAX_NUM_QUADS).
    void addImage(Image& image, double parentAlpha = 1.0,
                  const platform::geom::Matrix* modelViewMatrix = nullptr, std::string_view blendMode = {});
    void addQuad(Quad& quad, double parentAlpha = 1.0, const textures::TexturePtr& texture = nullptr,
                 std::string_view smoothing = {}, const platform::geom::Matrix* modelViewMatrix = nullptr,
                 std::string_view blendMode = {});
    // RangeError when the quads would not fit in MAX_NUM_QUADS.
    void addQuadBatch(QuadBatch& quadBatch, double parentAlpha = 1.0,
                      const platform::geom::Matrix* modelViewMatrix = nullptr,
                      std::string_view blendMode = {});
    // Whether `numQuads` more quads of that state need another batch.
    bool isStateChange(bool tinted, double parentAlpha, const textures::Texture* texture,
                       std::string_view smoothing, std::string_view blendMode, int32_t numQuads = 1) const;

    // Quad and vertex access; indices are checked by the vertex data only.
    void transformQuad(int32_t quadID, const platform::geom::Matrix& matrix);
    uint32_t getVertexColor(int32_t quadID, int32_t vertexID) const;
    void setVertexColor(int32_t quadID, int32_t vertexID, uint32_t color);
    double getVertexAlpha(int32_t quadID, int32_t vertexID) const;
    void setVertexAlpha(int32_t quadID, int32_t vertexID, double alpha);
    uint32_t getQuadColor(int32_t quadID) const { return getVertexColor(quadID, 0); }
    void setQuadColor(int32_t quadID, uint32_t color);
    double getQuadAlpha(int32_t quadID) const { return getVertexAlpha(quadID, 0); }
    void setQuadAlpha(int32_t quadID, double alpha);
    platform::geom::Rectangle& getQuadBounds(int32_t quadID,
                                             const platform::geom::Matrix* transformationMatrix,
                                             platform::geom::Rectangle& resultRect) const;

    using DisplayObject::getBounds;
    platform::geom::Rectangle& getBounds(const DisplayObject* targetSpace,
                                         platform::geom::Rectangle& resultRect) const override;
    // Batchable: joins the render pass's current batch; otherwise drawn at once.
    void render(core::RenderSupport& support, double parentAlpha) override;

    int32_t numQuads() const { return mNumQuads; }
    bool tinted() const { return mTinted; }
    const textures::TexturePtr& texture() const { return mTexture; }
    const std::string& smoothing() const { return mSmoothing; }
    bool premultipliedAlpha() const { return mVertexData.premultipliedAlpha(); }
    bool batchable() const { return mBatchable; }
    void setBatchable(bool value) { mBatchable = value; }
    int32_t capacity() const { return mVertexData.numVertices() / 4; }
    // Error "Capacity must be > 0" for 0 or less; above MAX_NUM_QUADS it is cut
    // to the limit. A change drops quads past the new capacity and the buffers.
    void setCapacity(int32_t value);
    const utils::VertexData& vertexData() const { return mVertexData; }
    // Six indices per quad of capacity.
    const std::vector<uint32_t>& indexData() const { return mIndexData; }

    // Flattens the subtree of `object` into `quadBatches` (reusing the batches
    // there, disposing the surplus), in `object`'s own coordinates.
    // Error "Unsupported display object: " plus the class name for a leaf that
    // is neither a quad nor a batch.
    static void compile(DisplayObject& object, std::vector<QuadBatchPtr>& quadBatches);

  protected:
    utils::VertexData mVertexData;

  private:
    void onContextCreated();
    void stopListening();
    void expand();
    void createBuffers();
    void destroyBuffers();
    void syncBuffers();
    const std::shared_ptr<platform::display3d::Program3D>& getProgram(bool tinted);
    // Whether every quad covers what lies beneath it completely: full alpha in
    // every vertex, in the parent and in the texture.
    bool drawsOpaque(double parentAlpha) const;
    // Full alpha in every vertex in use; read once for each upload, as the
    // vertices drawn are the ones uploaded last.
    bool verticesOpaque() const;
    // Marks the vertex data changed (the per-quad setters). Called after the
    // change: the old area is known only where an owner said it changes first
    // (a text laying itself out again).
    void changed() {
        mSyncRequired = true;
        markChangedWithin();
    }

    static int32_t compileObject(DisplayObject& object, std::vector<QuadBatchPtr>& quadBatches,
                                 int32_t quadBatchID, const platform::geom::Matrix& transformationMatrix,
                                 double alpha, std::string_view blendMode, bool ignoreCurrentFilter);
    static const std::string& getImageProgramName(bool tinted, bool mipMap = true, bool repeat = false,
                                                  std::string_view format = "bgra",
                                                  std::string_view smoothing = "bilinear");

    int32_t mNumQuads = 0;
    bool mSyncRequired = false;
    bool mBatchable = false;
    bool mTinted = false;
    bool mVerticesOpaque = false;
    textures::TexturePtr mTexture;
    std::string mSmoothing;
    std::shared_ptr<platform::display3d::VertexBuffer3D> mVertexBuffer;
    std::vector<uint32_t> mIndexData;
    std::shared_ptr<platform::display3d::IndexBuffer3D> mIndexBuffer;
    // The Stage3D whose "context3DCreate" rebuilds the buffers.
    std::weak_ptr<platform::lang::NativeObject> mStage3D;
    platform::lang::FunctionPtr mContextListener;
};

} // namespace scene::display
