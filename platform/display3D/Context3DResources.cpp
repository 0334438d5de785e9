// Context3D: the objects it makes, and the cache of linked programs.
#include "platform/display3D/Context3D.h"

#include "platform/display3D/GpuNames.h"
#include "platform/display3D/IndexBuffer3D.h"
#include "platform/display3D/LinkedProgram.h"
#include "platform/display3D/Program3D.h"
#include "platform/display3D/RectangleTexture.h"
#include "platform/display3D/Texture.h"
#include "platform/display3D/VertexBuffer3D.h"
#include "platform/lang/Error.h"

#include <algorithm>

using platform::lang::ArgumentError;
using platform::lang::Error;
using platform::lang::RangeError;

namespace platform::display3d {

namespace {

// Folds bytes into a running hash. The start value is a parameter so that one call can continue
// from the result of another.
uint64_t fnv1a(uint64_t h, std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Accepts exactly the two names of Context3DBufferUsage; `call` only names the public method in
// the error.
bool isDynamic(std::string_view usage, const char* call) {
    if (usage == "staticDraw") return false;
    if (usage == "dynamicDraw") return true;
    throw ArgumentError(std::string("Context3D.") + call + ": unknown buffer usage \"" + std::string(usage) +
                        "\"");
}

} // namespace

// The backend is held weakly, so a program that outlives it has nothing left to delete. An id of 0
// means there is no GPU program.
LinkedProgram::~LinkedProgram() {
    if (auto b = backend.lock(); b && id) b->deleteProgram(id);
}

// Makes only the Program3D object, tied to this context. GPU programs are made in linkProgram.
std::shared_ptr<Program3D> Context3D::createProgram() {
    if (mRecording) record("createProgram", {});
    checkAlive();
    return std::make_shared<Program3D>(self());
}

// Returns the linked program for a pair of bytecodes, reusing a live one when the same bytes were
// linked before. Callers share ownership, while the cache holds weak pointers, so the GPU program
// is deleted when its last user lets go.
std::shared_ptr<LinkedProgram> Context3D::linkProgram(std::span<const uint8_t> vertex,
                                                      std::span<const uint8_t> fragment) {
    checkAlive();
    // Both programs are checked before anything is looked up or made.
    const AgalProgram vp = AgalProgram::decode(vertex, AgalProgram::Type::Vertex);
    const AgalProgram fp = AgalProgram::decode(fragment, AgalProgram::Type::Fragment);

    // The XOR between the two passes marks where the vertex code ends. Without it the hash would
    // depend only on the joined bytes, and moving the boundary between the programs would not
    // change it.
    const uint64_t hash = fnv1a(fnv1a(0xcbf29ce484222325ull, vertex) ^ 0x9e3779b97f4a7c15ull, fragment);
    // Creates an empty bucket on a miss; the new program is added to it at the end.
    auto& bucket = mProgramCache[hash];
    // Expired entries go first, which is why the loop below can use the result of lock() without a
    // null check.
    std::erase_if(bucket, [](const std::weak_ptr<LinkedProgram>& w) { return w.expired(); });
    for (const auto& w : bucket) {
        auto linked = w.lock();
        // Equal hashes do not prove equal code, so the full bytes of both programs are compared.
        // That is why LinkedProgram keeps copies of them.
        if (std::equal(vertex.begin(), vertex.end(), linked->vertexCode.begin(), linked->vertexCode.end()) &&
            std::equal(fragment.begin(), fragment.end(), linked->fragmentCode.begin(),
                       linked->fragmentCode.end()))
            return linked;
    }

    const GlslSources sources = GlslTranslator::translate(vp, fp);
    auto linked = std::make_shared<LinkedProgram>();
    linked->id = mBackend->createProgram(sources);
    linked->backend = mBackend;
    linked->vertexCode.assign(vertex.begin(), vertex.end());
    linked->fragmentCode.assign(fragment.begin(), fragment.end());
    linked->vertexConstants = sources.vertexConstants;
    linked->fragmentConstants = sources.fragmentConstants;
    // Bit masks that drawTriangles and validateDraw walk: bit i stands for va i in the vertex
    // program, or for fs i in the fragment program.
    linked->attributes = vp.attributesUsed();
    linked->samplers = fp.samplersUsed();
    for (int i = 0; i < MAX_SAMPLERS; ++i) {
        // Samplers for which the program has no state keep the default entries.
        if (const AgalSampler* s = fp.samplerState(i)) {
            linked->samplerStates[i] =
                SamplerState{s->linear(), static_cast<uint8_t>(s->mipmap()), s->repeat()};
            linked->samplerFormats[i] = static_cast<uint8_t>(s->format());
        }
    }
    bucket.push_back(linked);
    return linked;
}

// Every argument is checked before the backend is asked for a buffer, so a call refused for its
// arguments leaves no GPU object behind.
std::shared_ptr<VertexBuffer3D> Context3D::createVertexBuffer(int numVertices, int data32PerVertex,
                                                              std::string_view bufferUsage) {
    if (mRecording) record("createVertexBuffer", {numVertices, data32PerVertex, bufferUsage});
    checkAlive();
    const bool dynamic = isDynamic(bufferUsage, "createVertexBuffer");
    // 65536 vertices are as many as 16-bit indices can address, 0 to 65535.
    if (numVertices <= 0 || numVertices > 65536)
        throw RangeError("Context3D.createVertexBuffer: " + std::to_string(numVertices) +
                         " vertices is outside 1 to 65536");
    if (data32PerVertex <= 0 || data32PerVertex > 64)
        throw RangeError("Context3D.createVertexBuffer: " + std::to_string(data32PerVertex) +
                         " values a vertex is outside 1 to 64");
    // The first argument is false for vertex data and true for index data. The count is widened to
    // size_t before multiplying; 4 vertices of 5 values take 80 bytes.
    const BufferId id = mBackend->createBuffer(
        false, static_cast<size_t>(numVertices) * data32PerVertex * sizeof(float), dynamic);
    return std::make_shared<VertexBuffer3D>(self(), id, numVertices, data32PerVertex);
}

std::shared_ptr<IndexBuffer3D> Context3D::createIndexBuffer(int numIndices, std::string_view bufferUsage) {
    if (mRecording) record("createIndexBuffer", {numIndices, bufferUsage});
    checkAlive();
    const bool dynamic = isDynamic(bufferUsage, "createIndexBuffer");
    // The upper limit of 1073741823 keeps the size in bytes, at two bytes an index, within a
    // signed 32-bit number.
    if (numIndices <= 0 || numIndices > 0x7fffffff / 2)
        throw RangeError("Context3D.createIndexBuffer: " + std::to_string(numIndices) +
                         " indices is not a valid count");
    const BufferId id =
        mBackend->createBuffer(true, static_cast<size_t>(numIndices) * sizeof(uint16_t), dynamic);
    return std::make_shared<IndexBuffer3D>(self(), id, numIndices);
}

// Both sides must be powers of two within the backend's limit, though they may differ from each
// other.
std::shared_ptr<Texture> Context3D::createTexture(int width, int height, std::string_view format,
                                                  bool optimizeForRenderToTexture, int streamingLevels) {
    if (mRecording)
        record("createTexture", {width, height, format, optimizeForRenderToTexture, streamingLevels});
    checkAlive();
    const TextureFormat f =
        GpuNames::require(GpuNames::textureFormat(format), "createTexture", "texture format", format);
    const int max = mBackend->maxTextureSize();
    // A power of two has a single bit set, so v & (v - 1) clears it: 64 gives 0, but 96 gives 64.
    // Zero would pass that test, hence the check for v > 0.
    auto pot = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    if (!pot(width) || !pot(height) || width > max || height > max)
        throw ArgumentError("Context3D.createTexture: " + std::to_string(width) + " x " +
                            std::to_string(height) + " is not a power-of-two size up to " +
                            std::to_string(max));
    const TextureDesc desc{width, height, f, optimizeForRenderToTexture, false};
    return std::make_shared<Texture>(self(), mBackend->createTexture(desc), desc);
}

// Takes any size from 1 to the backend's limit, without the power-of-two rule of createTexture,
// but no compressed formats.
std::shared_ptr<RectangleTexture> Context3D::createRectangleTexture(int width, int height,
                                                                    std::string_view format,
                                                                    bool optimizeForRenderToTexture) {
    if (mRecording) record("createRectangleTexture", {width, height, format, optimizeForRenderToTexture});
    checkAlive();
    const TextureFormat f = GpuNames::require(GpuNames::textureFormat(format), "createRectangleTexture",
                                              "texture format", format);
    if (f == TextureFormat::Compressed || f == TextureFormat::CompressedAlpha)
        throw ArgumentError("Context3D.createRectangleTexture: a rectangle texture cannot be compressed");
    const int max = mBackend->maxTextureSize();
    if (width <= 0 || height <= 0 || width > max || height > max)
        throw ArgumentError("Context3D.createRectangleTexture: " + std::to_string(width) + " x " +
                            std::to_string(height) + " is outside 1 to " + std::to_string(max));
    // The final true marks a rectangle texture; createTexture passes false there.
    const TextureDesc desc{width, height, f, optimizeForRenderToTexture, true};
    return std::make_shared<RectangleTexture>(self(), mBackend->createTexture(desc), desc);
}

} // namespace platform::display3d
