// Context3D: the draw call.
#include "platform/FrameChanges.h"
#include "platform/display3D/Context3D.h"

#include "platform/display3D/GpuNames.h"
#include "platform/display3D/IndexBuffer3D.h"
#include "platform/display3D/LinkedProgram.h"
#include "platform/display3D/Program3D.h"
#include "platform/display3D/TextureBase.h"
#include "platform/display3D/VertexBuffer3D.h"
#include "platform/lang/Error.h"

#include <algorithm>
#include <cmath>

using platform::lang::Error;
using platform::lang::RangeError;

namespace platform::display3d {

namespace {

// The inverse of samplerFormatOf for error messages: 1 and 2 are the compressed kinds, and any
// other code reads as "rgba".
const char* samplerFormatName(uint8_t f) {
    return f == 1 ? "dxt1" : f == 2 ? "dxt5" : "rgba";
}

// Gives the code that LinkedProgram::samplerFormats is compared with. Every format that is not one
// of the two compressed ones becomes 0, so they all suit the same sampler declaration.
uint8_t samplerFormatOf(TextureFormat f) {
    return f == TextureFormat::Compressed ? 1 : f == TextureFormat::CompressedAlpha ? 2 : 0;
}

} // namespace

// Checks the whole state first, then copies it into mCall and hands that to the backend, so a draw
// that throws has not reached the GPU. A negative numTriangles draws all whole triangles from
// firstIndex on.
void Context3D::drawTriangles(const std::shared_ptr<IndexBuffer3D>& indexBuffer, int firstIndex,
                              int numTriangles) {
    // Recording comes before the checks, so a call that goes on to throw is recorded too, with a
    // null index buffer kept as a null value.
    if (mRecording)
        record("drawTriangles",
               {indexBuffer ? lang::Value(indexBuffer) : lang::Value::null(), firstIndex, numTriangles});
    checkAlive();
    if (!indexBuffer) throw lang::ArgumentError("Context3D.drawTriangles: the index buffer is null");
    if (!mProgram || !mProgram->linked())
        throw Error("Context3D.drawTriangles: no program with uploaded code is set");
    // A back buffer width of 0 means it has not been configured. That matters only when no render
    // target is set.
    if (!mRenderTarget && mBackBufferWidth == 0)
        throw Error(
            "Context3D.drawTriangles: configureBackBuffer must be called before drawing to the back buffer");
    noteDrawing();
    // A first index equal to the buffer's count is accepted; it leaves room for an empty draw
    // only.
    if (firstIndex < 0 || firstIndex > indexBuffer->numIndices())
        throw RangeError("Context3D.drawTriangles: first index " + std::to_string(firstIndex) +
                         " is outside the " + std::to_string(indexBuffer->numIndices()) +
                         " indices of the buffer");
    // The division drops an incomplete last triangle: with 10 indices and firstIndex 2, 8 remain
    // and 6 are drawn.
    const int count = numTriangles < 0 ? (indexBuffer->numIndices() - firstIndex) / 3 * 3 : numTriangles * 3;
    if (firstIndex + count > indexBuffer->numIndices())
        throw RangeError("Context3D.drawTriangles: " + std::to_string(numTriangles) +
                         " triangles from index " + std::to_string(firstIndex) + " need more than the " +
                         std::to_string(indexBuffer->numIndices()) + " indices of the buffer");
    const LinkedProgram& program = *mProgram->linked();
    // Runs before the early return for an empty draw, so a missing buffer or texture is reported
    // even when nothing would be drawn.
    validateDraw(program, *indexBuffer, firstIndex, count);
    if (count == 0) return;

    // mCall is reused from draw to draw. Attribute and texture entries whose mask bit is clear may
    // still hold values of an earlier draw, so the masks decide which entries count.
    DrawCall& c = mCall;
    c.program = program.id;
    // These point into the context's own constant arrays; nothing is copied here.
    c.vertexConstants = mVertexConstants.data();
    c.vertexConstantCount = program.vertexConstants;
    c.fragmentConstants = mFragmentConstants.data();
    c.fragmentConstantCount = program.fragmentConstants;
    c.attributeMask = 0;
    for (int i = 0; i < MAX_ATTRIBUTES; ++i) {
        const VertexSlot& slot = mVertexSlots[i];
        // A buffer set for an attribute the program does not read is left out of the call.
        if (!slot.buffer || !(program.attributes & (1u << i))) continue;
        // Stride and offset are kept in 32-bit values and passed in bytes: 5 values a vertex give
        // a stride of 20, and offset 3 becomes 12.
        c.attributes[i] = AttributeBinding{slot.buffer->id(), slot.buffer->data32PerVertex() * 4,
                                           slot.offset * 4, slot.format};
        c.attributeMask |= 1u << i;
    }
    c.textureMask = 0;
    for (int i = 0; i < MAX_SAMPLERS; ++i) {
        if (!(program.samplers & (1u << i))) continue;
        // The texture needs no null check here because validateDraw has already refused an empty
        // slot that the program samples.
        c.textures[i] = TextureBinding{mTextures[i]->id(), program.samplerStates[i]};
        c.textureMask |= 1u << i;
    }
    c.blendSource = mBlendSource;
    c.blendDestination = mBlendDestination;
    c.depthMask = mDepthMask;
    c.depthCompare = mDepthCompare;
    c.culling = mCulling;
    for (int k = 0; k < 4; ++k)
        c.colorMask[k] = mColorMask[k];

    c.scissor = mScissor ? pixelBox(*mScissor) : ScissorBox{};
    c.indexBuffer = indexBuffer->id();
    c.firstIndex = firstIndex;
    c.indexCount = count;
    mBackend->draw(c);
    ++mDrawCalls;
}

// Turns a clip rectangle into whole pixels of the current target, which is the render target if
// one is set and the back buffer otherwise.
ScissorBox Context3D::pixelBox(const geom::Rectangle& rectangle) const {
    const int targetW = mRenderTarget ? mRenderTarget->width() : mBackBufferWidth;
    const int targetH = mRenderTarget ? mRenderTarget->height() : mBackBufferHeight;
    // Edges round to the nearest pixel, so neighbouring clip rectangles meet
    // without a gap or an overlap.
    auto edge = [](double v, int limit) {
        return static_cast<int>(std::clamp(std::lround(v), 0L, static_cast<long>(limit)));
    };
    // Both edges are rounded and the size is taken from them, not rounded by itself: x 0.4 with
    // width 10.2 ends at 10.6, so the box runs from 0 to 11.
    const int x0 = edge(rectangle.x, targetW), x1 = edge(rectangle.right(), targetW);
    const int y0 = edge(rectangle.y, targetH), y1 = edge(rectangle.bottom(), targetH);
    ScissorBox box;
    box.enabled = true;
    box.x = x0;
    box.y = y0;
    // A rectangle outside the target or of negative size becomes an empty box that is still
    // enabled, so it clips everything and does not turn clipping off.
    box.width = std::max(0, x1 - x0);
    box.height = std::max(0, y1 - y0);
    return box;
}

void Context3D::validateDraw(const LinkedProgram& program, const IndexBuffer3D& indices, int firstIndex,
                             int count) {
    // This start value means "no limit". It stays when the program reads no attributes, and the
    // index check at the end is then skipped.
    int vertices = 0x7fffffff;
    for (int i = 0; i < MAX_ATTRIBUTES; ++i) {
        if (!(program.attributes & (1u << i))) continue;
        const VertexSlot& slot = mVertexSlots[i];
        if (!slot.buffer)
            throw Error("Context3D.drawTriangles: the program reads va" + std::to_string(i) +
                        ", but no vertex buffer is set for it");
        if (!slot.buffer->id())
            throw Error("Context3D.drawTriangles: the vertex buffer set for va" + std::to_string(i) +
                        " is disposed");
        // The shortest buffer sets the limit: with buffers of 100 and 80 vertices, 79 is the
        // highest index allowed.
        vertices = std::min(vertices, slot.buffer->numVertices());
    }
    for (int i = 0; i < MAX_SAMPLERS; ++i) {
        if (!(program.samplers & (1u << i))) continue;
        const std::shared_ptr<TextureBase>& t = mTextures[i];
        if (!t || t->disposed())
            throw Error("Context3D.drawTriangles: the program samples fs" + std::to_string(i) +
                        ", but no texture is set for it");
        // Sampling a texture while drawing into it is a feedback loop, whose result OpenGL leaves
        // undefined.
        if (t == mRenderTarget)
            throw Error("Context3D.drawTriangles: the texture at fs" + std::to_string(i) +
                        " is also the render target");
        if (samplerFormatOf(t->format()) != program.samplerFormats[i])
            throw Error(std::string("Context3D.drawTriangles: fs") + std::to_string(i) + " reads \"" +
                        samplerFormatName(program.samplerFormats[i]) + "\" data, but its texture is \"" +
                        GpuNames::name(t->format()) + "\"");
    }
    if (!indices.id()) throw Error("Context3D.drawTriangles: the index buffer is disposed");
    // NOTE: not only with error checking: the GPU must never fetch vertices past its
    // buffers. Only a buffer holding such an index at all needs the drawn range scanned.
    if (count > 0 && vertices != 0x7fffffff && indices.largestIndex() >= vertices &&
        indices.maxIndex(firstIndex, count) >= vertices)
        throw RangeError("Context3D.drawTriangles: an index reaches vertex " +
                         std::to_string(indices.maxIndex(firstIndex, count)) +
                         ", but the vertex buffers hold " + std::to_string(vertices));
}

} // namespace platform::display3d
