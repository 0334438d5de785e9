#pragma once

#include "platform/display3D/GlslTranslator.h"
#include "platform/display3D/GpuTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::display3d {

// The one door through which the GPU layer reaches the graphics API. Context3D
// checks every argument and keeps the runtime's state; a backend only carries
// out checked, typed requests. GlBackend draws with OpenGL ES 3.0; NullBackend
// draws nothing (the recording fake and headless unit tests).
//
// Every object a backend makes belongs to it; lose() frees them all at once, as a
// device loss does, after which the handles are dead and freeing them is a no-op.
class GpuBackend {
  public:
    virtual ~GpuBackend() = default;

    virtual std::string driverInfo() const = 0;
    virtual int maxTextureSize() const = 0;

    virtual void configureBackBuffer(int width, int height, int samples, bool depthAndStencil) = 0;

    virtual BufferId createBuffer(bool indices, size_t bytes, bool dynamic) = 0;
    virtual void uploadBuffer(BufferId buffer, size_t offsetBytes, const void* data, size_t bytes) = 0;
    virtual void deleteBuffer(BufferId buffer) = 0;

    virtual TextureId createTexture(const TextureDesc& desc) = 0;
    // Premultiplied or straight BGRA bytes (little-endian 0xAARRGGBB words), top row
    // first, exactly width x height.
    virtual void uploadTexture(TextureId texture, int level, int width, int height, const uint8_t* bgra) = 0;
    // DXT1 or DXT5 blocks (the texture's own format).
    virtual void uploadCompressedTexture(TextureId texture, int level, int width, int height,
                                         std::span<const uint8_t> blocks) = 0;
    virtual void deleteTexture(TextureId texture) = 0;

    // Compiles and links; throws lang::Error with the driver's log on failure.
    virtual ProgramId createProgram(const GlslSources& sources) = 0;
    virtual void deleteProgram(ProgramId program) = 0;

    // No texture: the back buffer.
    virtual void setRenderTarget(TextureId texture, bool depthAndStencil, int samples) = 0;
    virtual void clear(const float rgba[4], float depth, uint32_t stencil, uint32_t mask) = 0;
    // The same over `area` of the current target only (pixels, top-left origin).
    virtual void clearArea(const ScissorBox& area, const float rgba[4], float depth, uint32_t stencil,
                           uint32_t mask) = 0;
    virtual void draw(const DrawCall& call) = 0;
    // The back buffer's top-left width x height pixels as premultiplied 0xAARRGGBB.
    virtual void readBackBuffer(uint32_t* argb, int width, int height) = 0;
    // The same of the current render target, a texture's included (drawn so far:
    // an anti-aliased one is resolved for the read). Drawing there goes on after it.
    virtual void readRenderTarget(uint32_t* argb, int width, int height) = 0;
    // Shows the back buffer in the window with its top-left corner at (x, y).
    // `changed`, when given, holds every back-buffer pixel that differs from
    // what the last present showed: a window that kept that picture needs no more.
    virtual void present(int x, int y, const ScissorBox* changed) = 0;

    virtual void lose() = 0;
};

} // namespace platform::display3d
