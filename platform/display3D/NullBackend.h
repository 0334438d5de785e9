/*
 * Stands in for a GPU by keeping sets of live handles in place of real objects. The create
 * functions draw a number from one shared counter and insert it in the set of their kind; the
 * delete functions erase it, and the live counts are simply the set sizes. Uploads, clears and
 * presenting have no effect, while the latest shader sources and draw call are kept for
 * inspection.
 */
#pragma once

#include "platform/display3D/GpuBackend.h"

#include <set>

namespace platform::display3d {

// A backend that draws nothing. It hands out handles and counts the objects
// alive, so tests can check that GPU objects are made once and freed; the back
// buffer reads back as transparent black.
class NullBackend : public GpuBackend {
  public:
    std::string driverInfo() const override { return "Recording (no GPU)"; }
    int maxTextureSize() const override { return 16384; }

    void configureBackBuffer(int, int, int, bool) override {}
    BufferId createBuffer(bool, size_t, bool) override { return BufferId{make(mBuffers)}; }
    void uploadBuffer(BufferId, size_t, const void*, size_t) override {}
    // Erasing an absent value does nothing, so handle 0, a repeated delete or a delete after lose
    // is harmless.
    void deleteBuffer(BufferId b) override { mBuffers.erase(b.value); }
    TextureId createTexture(const TextureDesc&) override { return TextureId{make(mTextures)}; }
    void uploadTexture(TextureId, int, int, int, const uint8_t*) override {}
    void uploadCompressedTexture(TextureId, int, int, int, std::span<const uint8_t>) override {}
    void deleteTexture(TextureId t) override { mTextures.erase(t.value); }
    ProgramId createProgram(const GlslSources& sources) override {
        // Counts links ever made and does not fall on delete, unlike livePrograms.
        ++mProgramsLinked;
        mLastSources = sources;
        return ProgramId{make(mPrograms)};
    }
    void deleteProgram(ProgramId p) override { mPrograms.erase(p.value); }
    void setRenderTarget(TextureId, bool, int) override {}
    void clear(const float*, float, uint32_t, uint32_t) override {}
    void clearArea(const ScissorBox&, const float*, float, uint32_t, uint32_t) override {}
    // A shallow copy: the constant pointers inside still refer to the caller's arrays, so they are
    // valid only as long as those are.
    void draw(const DrawCall& call) override { mLastDraw = call; }
    void readBackBuffer(uint32_t* argb, int width, int height) override {
        // The cast comes before the multiplication so the pixel count is computed as size_t rather
        // than int.
        std::fill(argb, argb + static_cast<size_t>(width) * height, 0u);
    }
    void readRenderTarget(uint32_t* argb, int width, int height) override {
        readBackBuffer(argb, width, height);
    }
    void present(int, int, const ScissorBox*) override {}
    // Forgets all objects but leaves mNext alone, so handles made afterwards never equal those of
    // lost objects.
    void lose() override {
        mBuffers.clear();
        mTextures.clear();
        mPrograms.clear();
    }

    size_t liveBuffers() const { return mBuffers.size(); }
    size_t liveTextures() const { return mTextures.size(); }
    size_t livePrograms() const { return mPrograms.size(); }
    int programsLinked() const { return mProgramsLinked; }
    const GlslSources& lastSources() const { return mLastSources; }
    const DrawCall& lastDraw() const { return mLastDraw; }

  private:
    uint32_t make(std::set<uint32_t>& live) {
        // Incrementing first makes 1 the first handle, keeping 0 free to mean "none". Buffers,
        // textures and programs share the counter, so a buffer 1 may be followed by a texture 2.
        live.insert(++mNext);
        return mNext;
    }

    uint32_t mNext = 0;
    std::set<uint32_t> mBuffers, mTextures, mPrograms;
    int mProgramsLinked = 0;
    GlslSources mLastSources;
    DrawCall mLastDraw;
};

} // namespace platform::display3d
