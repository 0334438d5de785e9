/*
 * Keeps a CPU copy of 16-bit indices in step with a GPU buffer. Both public upload overloads end
 * in one template that checks the range, the source length and every value before it changes the
 * copy, then sends just the changed part to the backend. The context is held weakly, so a buffer
 * can outlive it; uploading then throws, while disposing just forgets the handle.
 */
#include "platform/display3D/IndexBuffer3D.h"

#include "platform/display3D/Context3D.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"

#include <algorithm>

namespace platform::display3d {

// The copy starts as all zeros, which agrees with mLargest starting at 0.
IndexBuffer3D::IndexBuffer3D(std::weak_ptr<Context3D> context, BufferId id, int numIndices)
    : mContext(std::move(context)), mId(id), mIndices(static_cast<size_t>(numIndices), 0) {}

IndexBuffer3D::~IndexBuffer3D() {
    dispose();
}

lang::ClassInfo& IndexBuffer3D::staticClassInfo() {
    static lang::ClassInfo info("platform.display3D::IndexBuffer3D", &lang::NativeObject::staticClassInfo());
    return info;
}

void IndexBuffer3D::dispose() {
    // Makes a second call harmless, which matters because the destructor calls dispose again after
    // an explicit one.
    if (!mId) return;
    if (auto c = mContext.lock(); c && !c->disposed()) c->backend().deleteBuffer(mId);
    mId = BufferId{};
}

uint16_t IndexBuffer3D::maxIndex(int first, int count) const {
    // The range is not checked here: first and first + count must lie within the buffer. A count
    // of zero or less gives 0.
    const auto begin = mIndices.begin() + first;
    return count > 0 ? *std::max_element(begin, begin + count) : 0;
}

template <typename T> void IndexBuffer3D::upload(std::span<const T> data, int startOffset, int count) {
    if (!mId) throw lang::Error("IndexBuffer3D: the buffer is disposed");
    // With 6 indices, offset 4 and count 3 reach 7 and are refused as "4 to 6"; offset 4 and count
    // 2 just fit.
    if (startOffset < 0 || count < 0 || startOffset + count > numIndices())
        throw lang::RangeError("IndexBuffer3D: indices " + std::to_string(startOffset) + " to " +
                               std::to_string(startOffset + count - 1) + " are outside the buffer's " +
                               std::to_string(numIndices()));
    if (data.size() < static_cast<size_t>(count))
        throw lang::RangeError("IndexBuffer3D: " + std::to_string(count) + " indices asked for, but only " +
                               std::to_string(data.size()) + " are given");
    for (int i = 0; i < count; ++i) {
        // Widening to 64 bits lets one test serve both element types: a signed -1 stays negative,
        // and an unsigned 4294967295 stays above 0xffff. Checking all values before storing any
        // means a bad index leaves the copy untouched.
        if (static_cast<int64_t>(data[i]) < 0 || static_cast<int64_t>(data[i]) > 0xffff)
            throw lang::RangeError("IndexBuffer3D: index " + std::to_string(data[i]) +
                                   " does not fit 16 bits");
    }
    auto c = mContext.lock();
    if (!c) throw lang::Error("IndexBuffer3D: the context that made this buffer is gone");
    for (int i = 0; i < count; ++i) {
        mIndices[startOffset + i] = static_cast<uint16_t>(data[i]);
        mLargest = std::max(mLargest, mIndices[startOffset + i]);
    }
    // The backend takes bytes, so offset 4 and count 2 become byte offset 8 and length 4.
    c->backend().uploadBuffer(mId, startOffset * sizeof(uint16_t), mIndices.data() + startOffset,
                              count * sizeof(uint16_t));
}

void IndexBuffer3D::uploadFromVector(std::span<const uint32_t> data, int startOffset, int count) {
    upload(data, startOffset, count);
}
void IndexBuffer3D::uploadFromVector(std::span<const int32_t> data, int startOffset, int count) {
    upload(data, startOffset, count);
}

} // namespace platform::display3d
