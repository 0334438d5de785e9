#pragma once

#include "platform/display3D/GpuBackend.h"

#include <GLES3/gl3.h>
#include <vector>

namespace platform::display3d {

// The OpenGL ES 3.0 backend. It needs the GL context current on the calling
// thread (the runtime's, or a test fixture's); it makes its GL objects once and
// reuses them (one vertex array, one sampler object per sampler state, one
// framebuffer per render-target texture) and never makes GL objects per draw.
//
// Every render target keeps its top row first: the back buffer is a framebuffer
// object of its own, shown in the window flipped by present(). Redundant state
// changes are skipped through a small cache of what is bound. The queued work
// is flushed every DRAWS_PER_FLUSH draws, so a software rasteriser shades the
// start of a frame while the rest is still being issued.
class GlBackend : public GpuBackend {
  public:
    // Throws lang::Error when no OpenGL ES 3 context is current.
    GlBackend();
    ~GlBackend() override;

    std::string driverInfo() const override { return mDriverInfo; }
    int maxTextureSize() const override { return mMaxTextureSize; }

    void configureBackBuffer(int width, int height, int samples, bool depthAndStencil) override;

    BufferId createBuffer(bool indices, size_t bytes, bool dynamic) override;
    void uploadBuffer(BufferId buffer, size_t offsetBytes, const void* data, size_t bytes) override;
    void deleteBuffer(BufferId buffer) override;

    TextureId createTexture(const TextureDesc& desc) override;
    void uploadTexture(TextureId texture, int level, int width, int height, const uint8_t* bgra) override;
    void uploadCompressedTexture(TextureId texture, int level, int width, int height,
                                 std::span<const uint8_t> blocks) override;
    void deleteTexture(TextureId texture) override;

    ProgramId createProgram(const GlslSources& sources) override;
    void deleteProgram(ProgramId program) override;

    void setRenderTarget(TextureId texture, bool depthAndStencil, int samples) override;
    void clear(const float rgba[4], float depth, uint32_t stencil, uint32_t mask) override;
    void clearArea(const ScissorBox& area, const float rgba[4], float depth, uint32_t stencil,
                   uint32_t mask) override;
    void draw(const DrawCall& call) override;
    void readBackBuffer(uint32_t* argb, int width, int height) override;
    void readRenderTarget(uint32_t* argb, int width, int height) override;
    void present(int x, int y, const ScissorBox* changed) override;

    void lose() override;

    // The window's own drawing, for the runtime's present. Each leaves the GL
    // state as the backends know it, so their caches stay valid across frames.
    // Fills the window's framebuffer (width x height) with an opaque colour.
    static void clearWindow(int width, int height, uint32_t rgb);
    // The window's framebuffer as RGBA bytes, bottom row first.
    static void readWindow(int width, int height, uint8_t* rgba);
    // The area (x, y, width, height) of the window's framebuffer, rows bottom
    // first as GL counts them, packed tightly: BGRA bytes where the driver reads
    // that order (the answer is true), else RGBA.
    static bool readWindowArea(int x, int y, int width, int height, uint8_t* pixels);
    // The current context's GL_RENDERER ("" when GL does not say).
    static std::string rendererName();
    // Someone drew with the GL context outside every backend (the overlay hook):
    // whichever backend draws next sets its state up again, and the next
    // present sends the whole picture.
    static void noteForeignDrawing();

    // A window-sized picture laid over the window's framebuffer after the scene
    // presents (the classic display list, drawn on the CPU). Its GL objects are
    // made at first use and kept; each call counts as foreign drawing.
    class WindowLayer {
      public:
        WindowLayer() = default;
        ~WindowLayer();
        WindowLayer(const WindowLayer&) = delete;
        WindowLayer& operator=(const WindowLayer&) = delete;

        // Sizes the picture (its pixels are undefined until uploaded); false when
        // the driver cannot build the layer's program.
        bool prepare(int width, int height);
        // Sends the area (x, y, w, h) of a picture of premultiplied ARGB words,
        // `stride` bytes a row, top row first.
        void upload(const uint8_t* argb, int stride, int x, int y, int w, int h);
        // Blends the area of the picture over the window (premultiplied alpha).
        void blend(int x, int y, int w, int h);

      private:
        GLuint mProgram = 0, mVao = 0, mBuffer = 0, mTexture = 0;
        GLint mPictureAt = -1;
        int mWidth = 0, mHeight = 0;
        bool mFailed = false;
    };

    // Whether DXT blocks go to the GPU as they are (else they are decoded first).
    bool hasS3tc() const { return mS3tc; }
    void setS3tc(bool on) { mS3tc = on && mS3tcAvailable; }

  private:
    struct Buffer {
        GLuint name = 0;
        GLenum target = 0;
    };
    struct Tex {
        GLuint name = 0;
        TextureDesc desc;
        uint32_t levels = 0; // bit k: level k uploaded
        bool bgra = false;   // levels stored in BGRA order
        GLuint fbo = 0;
        GLuint depth = 0;
        // The anti-aliased stand-in drawn into instead of the texture, resolved
        // into it by a blit when drawing there ends.
        GLuint msFbo = 0;
        GLuint msColor = 0;
        GLuint msDepth = 0;
        int msSamples = 0;
    };
    struct Prog {
        GLuint name = 0;
        GLint vc = -1;
        GLint fc = -1;
    };

    template <typename T> static uint32_t put(std::vector<T>& table, const T& value);
    Buffer& buffer(BufferId id);
    Prog& program(ProgramId id);
    Tex* texture(TextureId id);
    void destroyBackBuffer();
    static void destroyMultisample(Tex& t);
    // Every GL object of the texture, its stand-in and render target included.
    static void destroyTexture(Tex& t);
    // Points the texture's stand-in at `samples` samples (made or remade as needed).
    void prepareMultisample(Tex& t, int samples, bool depthAndStencil);
    // Copies an anti-aliased target's picture into its texture, once it is
    // no longer drawn into (before anything else touches the texture).
    void resolvePending();
    // Blits the anti-aliased stand-in into its texture.
    void resolveInto(const Tex& t);
    // Binds the render target (and first restores our GL state if someone else
    // drew in between).
    void useTarget();
    void restoreState();
    GLuint readableBackBuffer();
    // Reads the framebuffer's top-left corner as ARGB words, then binds the target again.
    void readPixelsFrom(GLuint framebuffer, uint32_t* argb, int width, int height);
    GLuint samplerFor(const SamplerState& s);
    void setScissor(bool enabled);
    // glClear of the buffers `mask` names, with every write mask open.
    void clearBuffers(const float rgba[4], float depth, uint32_t stencil, uint32_t mask);
    void updateMaxLevel(Tex& t);
    void check(const char* where) const;

    std::string mDriverInfo;
    int mMaxTextureSize = 0;
    int mMaxSamples = 0;
    bool mS3tcAvailable = false;
    bool mS3tc = false;
    // BGRA textures and back buffer: a software rasteriser draws plain pictures
    // into a BGRA target from BGRA textures on a much faster path.
    bool mBgra = false;
    std::vector<uint8_t> mSwizzled;
    bool mLost = false;
    bool mCheckErrors = false;

    std::vector<Buffer> mBuffers;
    std::vector<Tex> mTextures;
    std::vector<Prog> mPrograms;
    GLuint mVao = 0;
    GLuint mSamplers[12] = {};

    GLuint mBackFbo = 0, mBackColor = 0, mBackDepth = 0, mBackColorTexture = 0;
    GLuint mResolveFbo = 0, mResolveColor = 0;
    int mBackWidth = 0, mBackHeight = 0, mBackSamples = 0;

    // The render target, and what is bound now. Several backends and the
    // runtime's overlay share one GL context: the cache holds while this backend
    // was the last to change the state.
    GLuint mTargetFbo = 0;
    static constexpr int DRAWS_PER_FLUSH = 64;
    int mDrawsSinceFlush = 0;
    int mTargetWidth = 0, mTargetHeight = 0;
    // The texture (an id value) whose stand-in was drawn into and still
    // waits for its resolve; 0 for none.
    uint32_t mPendingResolve = 0;
    bool mStateKnown = false;
    GLuint mFbo = 0;
    int mViewportWidth = -1, mViewportHeight = -1;
    GLuint mProgram = 0;
    uint32_t mEnabledAttributes = 0;
    bool mScissorOn = false;
};

} // namespace platform::display3d
