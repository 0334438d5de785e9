#pragma once

#include "platform/display3D/GpuTypes.h"
#include "platform/lang/NativeObject.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::display3d {

class Context3D;

// 16-bit vertex indices on the GPU. A copy is kept so that a draw can be checked
// against the vertex buffers it reads.
class IndexBuffer3D : public lang::NativeObject {
  public:
    IndexBuffer3D(std::weak_ptr<Context3D> context, BufferId id, int numIndices);
    ~IndexBuffer3D() override;

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    int numIndices() const { return static_cast<int>(mIndices.size()); }
    BufferId id() const { return mId; }
    // The largest index among `count` indices from `first` on.
    uint16_t maxIndex(int first, int count) const;
    // No index in the buffer is larger (the largest ever uploaded, so an upload
    // costs no more than its own indices).
    uint16_t largestIndex() const { return mLargest; }

    void uploadFromVector(std::span<const uint32_t> data, int startOffset, int count);
    void uploadFromVector(std::span<const int32_t> data, int startOffset, int count);
    void dispose();

  private:
    template <typename T> void upload(std::span<const T> data, int startOffset, int count);

    std::weak_ptr<Context3D> mContext;
    BufferId mId;
    std::vector<uint16_t> mIndices;
    uint16_t mLargest = 0;
};

} // namespace platform::display3d
