#pragma once

#include "platform/display3D/GpuBackend.h"
#include "platform/display3D/GpuTypes.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/NativeObject.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::geom {
class Matrix3D;
}
namespace platform::display {
class BitmapData;
}

namespace platform::display3d {

class Program3D;
class VertexBuffer3D;
class IndexBuffer3D;
class TextureBase;
class Texture;
class RectangleTexture;
class Stage3DHost;
struct LinkedProgram;

// The runtime's GPU context. It checks every call the way the runtime does
// (unknown names are ArgumentErrors, ranges RangeErrors, misuse Errors with a
// text that says what is wrong), keeps the render state, and hands typed requests
// to its GpuBackend.
//
// Conventions:
// - every render target (back buffer or texture) has its top-left pixel first:
//   scissor rectangles and render-to-texture use a top-left origin, as do
//   uploaded bitmaps and drawToBitmapData;
// - program constants are kept in the runtime's register layout: four numbers a
//   register; setProgramConstantsFromMatrix with `transposedMatrix` puts the
//   matrix's rows in consecutive registers, so m44 computes the matrix times the
//   vector;
// - sampler state (filter, mip mode, wrap) comes from the program's texture
//   instruction and is applied at each draw;
// - programs with equal byte code share one linked GPU program.
//
// A disposed or lost context answers driverInfo "Disposed"; every other call on
// it, or on an object it made, throws. Freeing objects of a lost context is a no-op.
class Context3D : public lang::NativeObject {
  public:
    static constexpr int MAX_ATTRIBUTES = 8;
    static constexpr int MAX_SAMPLERS = 8;
    static constexpr int MAX_VERTEX_CONSTANTS = 251;
    static constexpr int MAX_FRAGMENT_CONSTANTS = 64;

    // `host` (not owned) outlives every context it makes.
    Context3D(std::shared_ptr<GpuBackend> backend, std::string profile, Stage3DHost* host);
    ~Context3D() override;

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    // Whether the context offers an operation of that name (optional operations
    // such as "createRectangleTexture" are looked up by name).
    static bool hasOperation(std::string_view name);

    std::string driverInfo() const;
    const std::string& profile() const { return mProfile; }
    bool enableErrorChecking() const { return mEnableErrorChecking; }
    void setEnableErrorChecking(bool on) { mEnableErrorChecking = on; }
    int backBufferWidth() const { return mBackBufferWidth; }
    int backBufferHeight() const { return mBackBufferHeight; }
    int maxBackBufferWidth() const;
    int maxBackBufferHeight() const { return maxBackBufferWidth(); }
    bool disposed() const { return mDisposed; }

    void configureBackBuffer(int width, int height, int antiAlias, bool enableDepthAndStencil = true,
                             bool wantsBestResolution = false,
                             bool wantsBestResolutionOnBrowserScaling = false);
    void clear(double red = 0, double green = 0, double blue = 0, double alpha = 1, double depth = 1,
               uint32_t stencil = 0, uint32_t mask = 0xFFFFFFFF);
    // clear() over `rectangle` only (pixels of the render target, top-left
    // origin, each edge rounded to the nearest pixel as a scissor's is); the
    // rest keeps its pixels.
    void clearRectangle(const geom::Rectangle& rectangle, double red = 0, double green = 0, double blue = 0,
                        double alpha = 1, double depth = 1, uint32_t stencil = 0, uint32_t mask = 0xFFFFFFFF);
    void present();
    // present() of a back buffer that differs from the picture presented last
    // only inside `changed` (pixels, top-left origin): a window that kept that
    // picture is sent the area alone.
    void present(const geom::Rectangle& changed);
    // How many times present() has shown the back buffer: a picture kept from a
    // frame before is still the driver's own when this is the count it left.
    uint64_t presentCount() const { return mPresentCount; }
    void dispose(bool recreate = true);
    // Whether the back buffer still holds the picture present() showed last:
    // nothing has drawn into it, cleared or resized it since.
    bool backBufferPresented() const { return mBackBufferPresented; }
    // A frame that drew nothing: the picture presented last still stands, and
    // the host may keep the window as it is or show that picture again.
    void keepPresented();
    // Shows the picture presented last again; false (and nothing shown) when
    // the back buffer no longer holds it or the context is gone.
    bool presentAgain();

    void setDepthTest(bool depthMask, std::string_view passCompareMode);
    void setCulling(std::string_view triangleFaceToCull);
    void setBlendFactors(std::string_view sourceFactor, std::string_view destinationFactor);
    void setColorMask(bool red, bool green, bool blue, bool alpha);
    // Pixels of the render target, top-left origin; null removes the scissor.
    // Fractions are accepted; each edge is rounded to the nearest pixel.
    void setScissorRectangle(const geom::Rectangle* rectangle);
    void setRenderToTexture(const std::shared_ptr<TextureBase>& texture, bool enableDepthAndStencil = false,
                            int antiAlias = 0, int surfaceSelector = 0, int colorOutputIndex = 0);
    void setRenderToBackBuffer();

    std::shared_ptr<Program3D> createProgram();
    void setProgram(const std::shared_ptr<Program3D>& program);
    // numRegisters -1: as many registers as `data` fills (a last, partial one included).
    void setProgramConstantsFromVector(std::string_view programType, int firstRegister,
                                       std::span<const double> data, int numRegisters = -1);
    void setProgramConstantsFromMatrix(std::string_view programType, int firstRegister,
                                       const geom::Matrix3D& matrix, bool transposedMatrix = false);

    std::shared_ptr<VertexBuffer3D> createVertexBuffer(int numVertices, int data32PerVertex,
                                                       std::string_view bufferUsage = "staticDraw");
    std::shared_ptr<IndexBuffer3D> createIndexBuffer(int numIndices,
                                                     std::string_view bufferUsage = "staticDraw");
    // `bufferOffset` counts 32-bit values; a null buffer unbinds the attribute.
    void setVertexBufferAt(int index, const std::shared_ptr<VertexBuffer3D>& buffer, int bufferOffset = 0,
                           std::string_view format = "float4");

    std::shared_ptr<Texture> createTexture(int width, int height, std::string_view format,
                                           bool optimizeForRenderToTexture, int streamingLevels = 0);
    std::shared_ptr<RectangleTexture> createRectangleTexture(int width, int height, std::string_view format,
                                                             bool optimizeForRenderToTexture);
    void setTextureAt(int sampler, const std::shared_ptr<TextureBase>& texture);

    // numTriangles -1: every triangle from firstIndex to the end of the buffer.
    void drawTriangles(const std::shared_ptr<IndexBuffer3D>& indexBuffer, int firstIndex = 0,
                       int numTriangles = -1);
    // Copies the back buffer's top-left corner into `destination`.
    void drawToBitmapData(display::BitmapData& destination);
    // The current render target's top-left width x height pixels (the back
    // buffer's, or a texture's as drawn so far) as premultiplied 0xAARRGGBB
    // words, top row first; drawing there may go on. Reads only what is asked
    // for: a picture drawn small into a texture comes back without the cost of
    // the whole screen. RangeError when the area is not inside the target or
    // `argb` is too short.
    void readRenderTarget(std::span<uint32_t> argb, int width, int height);

    // Read-back of the state, for tests and tools.
    std::pair<std::string, std::string> blendFactors() const;
    std::optional<geom::Rectangle> scissorRectangle() const { return mScissor; }
    const std::shared_ptr<TextureBase>& renderTarget() const { return mRenderTarget; }
    // The settings the render target was set with (for putting it back later).
    bool renderTargetDepthAndStencil() const { return mTargetDepth; }
    int renderTargetAntiAlias() const { return mTargetAntiAlias; }
    const std::shared_ptr<Program3D>& program() const { return mProgram; }
    const std::shared_ptr<TextureBase>& textureAt(int sampler) const;
    const std::shared_ptr<VertexBuffer3D>& vertexBufferAt(int index) const;
    std::string vertexBufferFormatAt(int index) const;
    int vertexBufferOffsetAt(int index) const;
    // The four numbers of one constant register.
    std::array<float, 4> programConstant(std::string_view programType, int reg) const;
    std::string depthCompareMode() const;
    bool depthMask() const { return mDepthMask; }
    std::string culling() const;
    int drawCalls() const { return mDrawCalls; }

    // A device loss: every GPU object is gone and driverInfo reads "Disposed".
    void loseDevice();
    // Where present() shows the back buffer in the window (the Stage3D's position).
    void setPresentOrigin(int x, int y) {
        if (x != mPresentX || y != mPresentY) mBackBufferPresented = mBackBufferPlaced = false;
        mPresentX = x;
        mPresentY = y;
    }

    // For the objects this context makes.
    GpuBackend& backend();
    Stage3DHost* host() const { return mHost; }
    void checkAlive() const;
    std::vector<uint8_t>& scratch() { return mScratch; }
    std::shared_ptr<LinkedProgram> linkProgram(std::span<const uint8_t> vertex,
                                               std::span<const uint8_t> fragment);
    // Forgets `texture` wherever it is bound (it is being disposed).
    void unbind(const TextureBase* texture);

  protected:
    // The recording fake logs every public call with its arguments. Only then are
    // the arguments turned into values, so a real context pays nothing for it.
    virtual void record(std::string_view name, std::initializer_list<lang::Value> args) {}
    bool mRecording = false;

  private:
    // Drawing into a texture changes whatever shows it, so the frame counts as
    // changed; drawing into the back buffer leaves the window's picture
    // unpresented until the next present.
    void noteDrawing();
    // A scissor rectangle in the target's whole pixels.
    ScissorBox pixelBox(const geom::Rectangle& rectangle) const;
    uint64_t mPresentCount = 0;
    struct VertexSlot {
        std::shared_ptr<VertexBuffer3D> buffer;
        int offset = 0;
        VertexFormat format = VertexFormat::Float4;
    };

    std::shared_ptr<Context3D> self();
    void applyRenderTarget();
    void validateDraw(const LinkedProgram& program, const IndexBuffer3D& indices, int firstIndex, int count);

    std::shared_ptr<GpuBackend> mBackend;
    std::string mProfile;
    Stage3DHost* mHost;
    bool mDisposed = false;
    bool mEnableErrorChecking = false;

    bool mBackBufferPresented = false;
    // The back buffer is the one presented last, of the same size and in the
    // same place (drawn over since or not), so a present can tell the window
    // what changed.
    bool mBackBufferPlaced = false;
    void presentBackBuffer(const geom::Rectangle* changed);
    int mBackBufferWidth = 0;
    int mBackBufferHeight = 0;
    int mAntiAlias = 0;
    bool mBackBufferDepth = false;

    std::shared_ptr<TextureBase> mRenderTarget;
    bool mTargetDepth = false;
    int mTargetAntiAlias = 0;

    BlendFactor mBlendSource = BlendFactor::One;
    BlendFactor mBlendDestination = BlendFactor::Zero;
    bool mDepthMask = true;
    CompareMode mDepthCompare = CompareMode::Less;
    TriangleFace mCulling = TriangleFace::None;
    bool mColorMask[4] = {true, true, true, true};
    std::optional<geom::Rectangle> mScissor;

    std::shared_ptr<Program3D> mProgram;
    std::array<float, 4 * MAX_VERTEX_CONSTANTS> mVertexConstants{};
    std::array<float, 4 * MAX_FRAGMENT_CONSTANTS> mFragmentConstants{};
    std::array<VertexSlot, MAX_ATTRIBUTES> mVertexSlots;
    std::array<std::shared_ptr<TextureBase>, MAX_SAMPLERS> mTextures;

    // Linked programs by a hash of their byte code; entries die with their last user.
    std::unordered_map<uint64_t, std::vector<std::weak_ptr<LinkedProgram>>> mProgramCache;
    std::vector<uint8_t> mScratch;
    DrawCall mCall;
    int mDrawCalls = 0;
    int mPresentX = 0;
    int mPresentY = 0;
};

} // namespace platform::display3d
