#pragma once

#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"

#include <memory>

namespace tween::motionPaths {

class MotionPath;

// One target placed on a motion path, with its own progress. Followers form a
// doubly linked list held by their path: the path owns the head and each
// follower owns the next (older) one.
class PathFollower : public platform::lang::NativeObject {
  public:
    using Value = platform::lang::Value;

    explicit PathFollower(const Value& target, bool autoRotate = false, double rotationOffset = 0)
        : target(target), autoRotate(autoRotate), rotationOffset(rotationOffset) {}

    static platform::lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    double progress() const { return cachedProgress; }
    // Wraps into 0..1 (a whole lap above 1 gives 1) and places the target when on a path.
    void setProgress(double value);
    double rawProgress() const { return cachedRawProgress; }
    void setRawProgress(double value) { setProgress(value); }

    // NOTE: not owning; the path clears it when it lets the follower go or dies.
    MotionPath* path = nullptr;
    double cachedProgress = 0;
    Value target;
    double cachedRawProgress = 0;
    std::shared_ptr<PathFollower> cachedNext;
    bool autoRotate;
    double rotationOffset;
    // NOTE: not owning; the previous follower owns this one.
    PathFollower* cachedPrev = nullptr;
};

using PathFollowerPtr = std::shared_ptr<PathFollower>;

} // namespace tween::motionPaths
