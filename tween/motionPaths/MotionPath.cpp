/*
 * Keeps a list of followers and turns changes of progress, position or style into new placements.
 * addFollower puts the newest follower at the head and unlink takes one out; the lookups and bulk
 * changes walk from the head. Setting the path's progress shifts the cached progress of the whole
 * list and leaves placing to update(), whereas distribute and a follower's own setProgress call
 * renderObjectAt for one target at a time.
 */
#include "tween/motionPaths/MotionPath.h"

#include "platform/events/Event.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "tween/motionPaths/PathWrap.h"

#include <numbers>

namespace tween::motionPaths {

using platform::lang::Array;
using platform::lang::NativeObject;

const double MotionPath::RAD2DEG = 180 / std::numbers::pi;
const double MotionPath::DEG2RAD = std::numbers::pi / 180;

MotionPath::MotionPath() {
    // Skips the redraw because a virtual call during construction would reach this class's empty
    // update(), not the derived one.
    lineStyle(1, 6710886, 1, false, "none", Value::null(), Value::null(), 3, true);
    // A member binding: it never keeps the path alive, and dies with it.
    mAddedToStage = platform::lang::Function::bind(this, &MotionPath::onAddedToStage);
    addEventListener(platform::events::Event::ADDED_TO_STAGE, mAddedToStage, false, 0, true);
}

// Followers can outlive the path through pointers held elsewhere, so their raw path pointers have
// to be cleared here.
MotionPath::~MotionPath() {
    removeAllFollowers();
}

platform::lang::ClassInfo& MotionPath::staticClassInfo() {
    static platform::lang::ClassInfo info("tween.motionPaths::MotionPath", &Shape::staticClassInfo());
    return info;
}

void MotionPath::registerClass() {
    auto& info = staticClassInfo();
    using P = MotionPath;
    // The display object's own rows for x, y, rotation, scale, size and
    // visibility call the setters this class overrides, so writes by name
    // redraw the path without rows of its own.
    info.property<P>("progress", &P::progress, &P::setProgress)
        .property<P>("rawProgress", &P::rawProgress, &P::setRawProgress);
    // Each read builds a new array, so editing the result does not add or remove followers.
    info.addProperty("followers", [](const NativeObject& o) {
        std::vector<Value> items;
        for (auto& f : static_cast<const P&>(o).followers())
            items.emplace_back(f);
        return Value(Array::make(std::move(items)));
    });
    info.addProperty("targets", [](const NativeObject& o) {
        return Value(Array::make(static_cast<const P&>(o).targets()));
    });
}

void MotionPath::lineStyle(double thickness, uint32_t color, double alpha, bool pixelHinting,
                           const std::string& scaleMode, const Value& caps, const Value& joints,
                           double miterLimit, bool skipRedraw) {
    _thickness = thickness;
    _color = color;
    _lineAlpha = alpha;
    _pixelHinting = pixelHinting;
    _scaleMode = scaleMode;
    _caps = caps;
    _joints = joints;
    _miterLimit = miterLimit;
    // With skipRedraw the style and this flag are only stored; drawing waits for a later update().
    _redrawLine = true;
    if (!skipRedraw) update();
}

// A follower passed in is returned without a look at its path, so callers that need it to be on
// this one must compare f->path themselves.
PathFollowerPtr MotionPath::getFollower(const Value& target) const {
    if (auto follower = target.asNative<PathFollower>()) return follower;
    for (PathFollower* f = _rootFollower.get(); f; f = f->cachedNext.get())
        if (f->target.looseEquals(target))
            return std::static_pointer_cast<PathFollower>(f->shared_from_this());
    return nullptr;
}

PathFollowerPtr MotionPath::addFollower(const Value& target, double progress, bool autoRotate,
                                        double rotationOffset) {
    Value t = target.isUndefined() ? Value::null() : target;
    PathFollowerPtr f = getFollower(t);
    if (!f) f = std::make_shared<PathFollower>(t);
    // These two settings change even for a follower already on this path, but its target is not
    // placed again here.
    f->autoRotate = autoRotate;
    f->rotationOffset = rotationOffset;
    if (f->path != this) {
        // Linking it here while another path still holds it would tangle that path's list.
        if (f->path) f->path->unlink(f);
        // The old head gets its back pointer first, while _rootFollower still refers to it.
        if (_rootFollower) _rootFollower->cachedPrev = f.get();
        f->cachedNext = _rootFollower;
        _rootFollower = f;
        f->path = this;
        // Has to come after path is set, because a follower without a path stores its progress and
        // places nothing.
        f->setProgress(progress);
    }
    return f;
}

void MotionPath::removeFollower(const Value& target) {
    PathFollowerPtr f = getFollower(target.isUndefined() ? Value::null() : target);
    if (f && f->path == this) unlink(f);
}

// The caller must pass a pointer of its own: a reference to _rootFollower or to some cachedNext
// would be overwritten halfway through.
void MotionPath::unlink(const PathFollowerPtr& f) {
    if (f->cachedNext) f->cachedNext->cachedPrev = f->cachedPrev;
    if (f->cachedPrev)
        f->cachedPrev->cachedNext = f->cachedNext;
    else if (_rootFollower == f)
        _rootFollower = f->cachedNext;
    // Cleared only once the neighbours are joined, as until then this may be the sole owner of the
    // rest of the list.
    f->cachedNext = nullptr;
    f->cachedPrev = nullptr;
    f->path = nullptr;
}

void MotionPath::removeAllFollowers() {
    // Unlinked one by one from the head, so a long list is not freed recursively.
    PathFollowerPtr f = std::move(_rootFollower);
    while (f) {
        PathFollowerPtr next = std::move(f->cachedNext);
        f->cachedPrev = nullptr;
        f->path = nullptr;
        f = std::move(next);
    }
}

void MotionPath::distribute(const Value& targets, double min, double max, bool autoRotate,
                            double rotationOffset) {
    std::vector<Value> list;
    // A value that is neither nullish nor an array leaves the list empty, so nothing is placed.
    if (targets.isNullish()) {
        for (auto& f : followers())
            list.emplace_back(f);
    } else if (targets.isArray()) {
        list = targets.asArray()->items();
    }
    min = _normalize(min);
    max = _normalize(max);
    size_t n = list.size();
    // Both ends are included: three targets from 0 to 1 get a step of 0.5 and sit at 0, 0.5 and 1.
    // A single target sits at min, whatever the step.
    double step = n > 1 ? (max - min) / static_cast<double>(n - 1) : 1;
    // Runs from last to first because addFollower inserts at the head, which leaves new followers
    // in the order of the list.
    for (size_t i = n; i-- > 0;) {
        Value element = list[i].isUndefined() ? Value::null() : list[i];
        PathFollowerPtr f = getFollower(element);
        // The rotation arguments reach new followers only; an existing one is rendered with the
        // settings it already has.
        if (!f) f = addFollower(element, 0, autoRotate, rotationOffset);
        f->cachedProgress = f->cachedRawProgress = min + static_cast<double>(i) * step;
        renderObjectAt(f->target, f->cachedProgress, f->autoRotate, f->rotationOffset);
    }
}

// Unlike PathWrap::lap, a whole number of laps above 1 gives 0 here, so 2 becomes 0 and not 1.
// Below zero, -0.25 becomes -0.25 - (0 - 1) = 0.75.
double MotionPath::_normalize(double num) const {
    if (num > 1) return num - PathWrap::whole(num);
    if (num < 0) return num - (PathWrap::whole(num) - 1);
    return num;
}

void MotionPath::setProgress(double value) {
    double p;
    if (value > 1 || value < 0) {
        _rawProgress = value;
        p = PathWrap::lap(value);
    } else {
        // Keeps the whole laps already counted: a raw progress of 2.3 set to 0.6 becomes 2.6.
        _rawProgress = PathWrap::whole(_rawProgress) + value;
        p = value;
    }
    // The shift is taken between wrapped values. Going from 0.9 to 1.25 gives p = 0.25 and d =
    // -0.65; a follower at 0.5 reaches -0.15 and wraps to 0.85, the same place as moving 0.35
    // forward.
    double d = p - _progress;
    for (PathFollower* f = _rootFollower.get(); f; f = f->cachedNext.get()) {
        f->cachedProgress = PathWrap::lap(f->cachedProgress + d);
        f->cachedRawProgress += d;
    }
    _progress = p;
    update();
}

// The result holds owning pointers, so the list can change while a caller walks it.
std::vector<PathFollowerPtr> MotionPath::followers() const {
    std::vector<PathFollowerPtr> out;
    for (PathFollower* f = _rootFollower.get(); f; f = f->cachedNext.get())
        out.push_back(std::static_pointer_cast<PathFollower>(f->shared_from_this()));
    return out;
}

std::vector<MotionPath::Value> MotionPath::targets() const {
    std::vector<Value> out;
    for (PathFollower* f = _rootFollower.get(); f; f = f->cachedNext.get())
        out.push_back(f->target);
    return out;
}

// Here and in the setters below, the Shape setter runs first so that update() works with the new
// value.
void MotionPath::setX(double v) {
    Shape::setX(v);
    update();
}
void MotionPath::setY(double v) {
    Shape::setY(v);
    update();
}
void MotionPath::setRotation(double v) {
    Shape::setRotation(v);
    update();
}
void MotionPath::setScaleX(double v) {
    Shape::setScaleX(v);
    update();
}
void MotionPath::setScaleY(double v) {
    Shape::setScaleY(v);
    update();
}
void MotionPath::setWidth(double v) {
    Shape::setWidth(v);
    update();
}
void MotionPath::setHeight(double v) {
    Shape::setHeight(v);
    update();
}
void MotionPath::setVisible(bool v) {
    Shape::setVisible(v);
    _redrawLine = true;
    update();
}

} // namespace tween::motionPaths
