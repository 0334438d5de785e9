/*
 * Owns a GPU vertex buffer and copies vertex data into it. Each upload checks its range first,
 * converts the input to floats where needed, and ends in write(), which turns vertex numbers into
 * byte offsets. The context is held weakly, and a null id marks a disposed buffer.
 */
#include "platform/display3D/VertexBuffer3D.h"

#include "platform/display3D/Context3D.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/utils/ByteArray.h"

#include <cstring>

namespace platform::display3d {

VertexBuffer3D::VertexBuffer3D(std::weak_ptr<Context3D> context, BufferId id, int numVertices,
                               int data32PerVertex)
    : mContext(std::move(context)), mId(id), mNumVertices(numVertices), mData32PerVertex(data32PerVertex) {}

VertexBuffer3D::~VertexBuffer3D() {
    dispose();
}

lang::ClassInfo& VertexBuffer3D::staticClassInfo() {
    static lang::ClassInfo info("platform.display3D::VertexBuffer3D", &lang::NativeObject::staticClassInfo());
    return info;
}

void VertexBuffer3D::dispose() {
    if (!mId) return;
    // A buffer of a lost context went with it.
    if (auto c = mContext.lock(); c && !c->disposed()) c->backend().deleteBuffer(mId);
    // Clearing the id, even when the context is gone, lets the destructor call dispose() again
    // without a second delete.
    mId = BufferId{};
}

// `available` counts 32-bit values, not bytes or vertices. In a buffer of 4 vertices with 3 values
// each, start 2 and count 2 just fit (2 + 2 = 4) and need 6 values.
void VertexBuffer3D::checkRange(size_t available, int startVertex, int numVertices) const {
    if (!mId) throw lang::Error("VertexBuffer3D: the buffer is disposed");
    if (startVertex < 0 || numVertices < 0 || startVertex + numVertices > mNumVertices)
        throw lang::RangeError("VertexBuffer3D: vertices " + std::to_string(startVertex) + " to " +
                               std::to_string(startVertex + numVertices - 1) + " are outside the buffer's " +
                               std::to_string(mNumVertices));
    if (available < static_cast<size_t>(numVertices) * mData32PerVertex)
        throw lang::RangeError("VertexBuffer3D: " + std::to_string(numVertices) + " vertices need " +
                               std::to_string(static_cast<size_t>(numVertices) * mData32PerVertex) +
                               " values, but only " + std::to_string(available) + " are given");
}

void VertexBuffer3D::write(const float* values, int startVertex, int numVertices) {
    auto c = mContext.lock();
    if (!c) throw lang::Error("VertexBuffer3D: the context that made this buffer is gone");
    // The backend takes byte offsets: with 3 values per vertex the stride is 12, so vertex 2
    // starts at byte 24.
    const size_t stride = static_cast<size_t>(mData32PerVertex) * sizeof(float);
    c->backend().uploadBuffer(mId, startVertex * stride, values, numVertices * stride);
}

void VertexBuffer3D::uploadFromVector(std::span<const double> data, int startVertex, int numVertices) {
    checkRange(data.size(), startVertex, numVertices);
    // Only the values the vertices need are converted; extra input is ignored.
    const size_t n = static_cast<size_t>(numVertices) * mData32PerVertex;
    mConverted.resize(n);
    for (size_t i = 0; i < n; ++i)
        mConverted[i] = static_cast<float>(data[i]);
    write(mConverted.data(), startVertex, numVertices);
}

// Floats need no conversion, so they go to the backend straight from the caller's memory.
void VertexBuffer3D::uploadFromVector(std::span<const float> data, int startVertex, int numVertices) {
    checkRange(data.size(), startVertex, numVertices);
    write(data.data(), startVertex, numVertices);
}

void VertexBuffer3D::uploadFromByteArray(const utils::ByteArray& data, int byteArrayOffset, int startVertex,
                                         int numVertices) {
    // The sign is tested before the cast, which would turn a negative offset into a large positive
    // one.
    if (byteArrayOffset < 0 || static_cast<uint32_t>(byteArrayOffset) > data.length())
        throw lang::RangeError("VertexBuffer3D.uploadFromByteArray: offset " +
                               std::to_string(byteArrayOffset) + " is outside the byte array");
    // The division drops a trailing partial value: 26 bytes after the offset count as 6 values.
    checkRange((data.length() - byteArrayOffset) / 4, startVertex, numVertices);
    const size_t n = static_cast<size_t>(numVertices) * mData32PerVertex;
    // Copying through the float vector allows an offset that is not a multiple of 4, where reading
    // the bytes as floats in place could be misaligned.
    mConverted.resize(n);
    // The byte array holds little-endian floats, as does every host we build for.
    std::memcpy(mConverted.data(), data.data().data() + byteArrayOffset, n * sizeof(float));
    write(mConverted.data(), startVertex, numVertices);
}

} // namespace platform::display3d
