#include "platform/lang/Function.h"

#include <algorithm>
#include <array>
#include <vector>

namespace platform::lang {

bool Function::sameAs(const Function& other) const {
    if (this == &other) return true;
    return mBound && other.mBound && mTarget == other.mTarget && mMember == other.mMember;
}

bool Function::same(const FunctionPtr& a, const FunctionPtr& b) {
    if (!a || !b) return a == b;
    return a->sameAs(*b);
}

bool Function::alive() const {
    if (!mBound) return true;
    if (mLife.expired()) return false;
    if (!mNativeTarget) return true;
    // The life token ends only with the base destructor. An object that shared
    // pointers owned and that has lost its last owner is being destroyed, and its
    // derived members may already be gone: it counts as dead from that moment.
    std::weak_ptr<NativeObject> self = mNativeTarget->weak_from_this();
    const std::weak_ptr<NativeObject> never;
    bool everShared = self.owner_before(never) || never.owner_before(self);
    return !(everShared && self.expired());
}

Value Function::call(std::span<const Value> args) const {
    if (!mBound) return mBody(args);
    if (!alive()) return Value();
    if (!mNativeTarget) return mBody(args);
    // Keep the target alive for the call: the listener may drop the last owner.
    std::shared_ptr<NativeObject> keep = mNativeTarget->weak_from_this().lock();
    return mBody(args);
}

Value Function::callWithArity(std::span<const Value> args) const {
    if (args.size() == static_cast<size_t>(mLength)) return call(args);
    if (args.size() > static_cast<size_t>(mLength))
        return call(args.first(static_cast<size_t>(std::max(mLength, 0))));
    // Listeners declare few parameters; pad on the stack so dispatch allocates nothing.
    constexpr size_t kInline = 8;
    if (static_cast<size_t>(mLength) <= kInline) {
        std::array<Value, kInline> padded;
        std::copy(args.begin(), args.end(), padded.begin());
        return call(std::span<const Value>(padded.data(), static_cast<size_t>(mLength)));
    }
    std::vector<Value> padded(args.begin(), args.end());
    padded.resize(static_cast<size_t>(mLength));
    return call(padded);
}

} // namespace platform::lang
