#pragma once

#include "platform/display3D/GpuTypes.h"
#include "platform/lang/NativeObject.h"

#include <memory>
#include <span>
#include <vector>

namespace platform::utils {
class ByteArray;
}

namespace platform::display3d {

class Context3D;

// Vertices of `data32PerVertex` 32-bit values each, on the GPU.
class VertexBuffer3D : public lang::NativeObject {
  public:
    VertexBuffer3D(std::weak_ptr<Context3D> context, BufferId id, int numVertices, int data32PerVertex);
    ~VertexBuffer3D() override;

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    int numVertices() const { return mNumVertices; }
    int data32PerVertex() const { return mData32PerVertex; }
    BufferId id() const { return mId; }

    // Writes `numVertices` vertices from `startVertex` on, taken from `data`.
    void uploadFromVector(std::span<const double> data, int startVertex, int numVertices);
    void uploadFromVector(std::span<const float> data, int startVertex, int numVertices);
    // Little-endian 32-bit floats from `byteArrayOffset`.
    void uploadFromByteArray(const utils::ByteArray& data, int byteArrayOffset, int startVertex,
                             int numVertices);
    void dispose();

  private:
    void checkRange(size_t available, int startVertex, int numVertices) const;
    void write(const float* values, int startVertex, int numVertices);

    std::weak_ptr<Context3D> mContext;
    BufferId mId;
    int mNumVertices;
    int mData32PerVertex;
    std::vector<float> mConverted; // reused: no allocation per upload
};

} // namespace platform::display3d
