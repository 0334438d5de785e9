/*
 * Holds a follower's own progress and exposes its fields by name. setProgress keeps a wrapped
 * value for placing and a raw one that counts laps, then asks the path to place this target alone.
 */
#include "tween/motionPaths/PathFollower.h"

#include "platform/lang/ClassInfo.h"
#include "tween/motionPaths/MotionPath.h"
#include "tween/motionPaths/PathWrap.h"

namespace tween::motionPaths {

platform::lang::ClassInfo& PathFollower::staticClassInfo() {
    static platform::lang::ClassInfo info("tween.motionPaths::PathFollower",
                                          &NativeObject::staticClassInfo());
    return info;
}

void PathFollower::registerClass() {
    auto& info = staticClassInfo();
    using F = PathFollower;
    info.property<F>("progress", &F::progress, &F::setProgress)
        .property<F>("rawProgress", &F::rawProgress, &F::setRawProgress);
    info.addProperty("target", [](const NativeObject& o) { return static_cast<const F&>(o).target; });
    // Gives null for a follower on no path, and also for a path no shared_ptr owns, where lock()
    // returns an empty pointer instead of throwing.
    info.addProperty("path", [](const NativeObject& o) {
        MotionPath* path = static_cast<const F&>(o).path;
        auto owner = path ? path->weak_from_this().lock() : nullptr;
        return owner ? Value(owner) : Value::null();
    });
    // Writing this or rotationOffset by name only stores the value; the target turns at its next
    // placement.
    info.addProperty(
        "autoRotate", [](const NativeObject& o) { return Value(static_cast<const F&>(o).autoRotate); },
        [](NativeObject& o, const Value& v) { static_cast<F&>(o).autoRotate = v.toBoolean(); });
    info.addProperty(
        "rotationOffset",
        [](const NativeObject& o) { return Value(static_cast<const F&>(o).rotationOffset); },
        [](NativeObject& o, const Value& v) { static_cast<F&>(o).rotationOffset = v.toNumber(); });
}

void PathFollower::setProgress(double value) {
    if (value > 1 || value < 0) {
        cachedRawProgress = value;
        cachedProgress = PathWrap::lap(value);
    } else {
        cachedProgress = value;
        // A value within 0..1 replaces just the fraction: raw 3.2 set to 0.5 becomes 3.5.
        cachedRawProgress = PathWrap::whole(cachedRawProgress) + value;
    }
    if (path) path->renderObjectAt(target, cachedProgress, autoRotate, rotationOffset);
}

} // namespace tween::motionPaths
