/*
 * Holds one touch's state and turns it into local positions, hit answers and event routes. Setting
 * a target walks up the parents once and caches them as weak links; isTouching, dispatchEvent and
 * bubbleChain then work from that cache, not from the tree. Positions are kept in global
 * coordinates and converted on request, with NaN standing for a position not set yet. A touch can
 * be reset or overwritten in place, which lets its owner reuse the object.
 */
#include "scene/events/Touch.h"

#include "platform/geom/Matrix.h"
#include "platform/lang/ClassInfo.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"
#include "scene/utils/FormatString.h"
#include "scene/utils/MatrixUtil.h"

#include <cmath>
#include <limits>

namespace scene::events {

using display::DisplayObject;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::lang::ClassInfo;
using platform::lang::Value;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Shared by every touch's location queries.
Matrix& helperMatrix() {
    // Each query overwrites this matrix, so its content counts only between the two calls in
    // locate, and location queries must not run on several threads at once.
    static Matrix matrix;
    return matrix;
}

// The matrix is asked of base() and not of the space itself, because the coordinates are global
// and the conversion leads from there into the space.
Point& locate(const DisplayObject& space, double x, double y, Point& resultPoint) {
    space.base()->getTransformationMatrix(&space, helperMatrix());
    return utils::MatrixUtil::transformCoords(helperMatrix(), x, y, resultPoint);
}

} // namespace

std::shared_ptr<EventDispatcher> Touch::ChainLink::lock() const {
    auto owner = life.lock();
    if (!owner) return nullptr;
    // Shares ownership with the locked object but points at its EventDispatcher part. The raw
    // address may be used only after the lock has succeeded.
    return std::shared_ptr<EventDispatcher>(std::move(owner), object);
}

Touch::Touch(int32_t id) {
    reinitialize(id);
}

ClassInfo& Touch::staticClassInfo() {
    static ClassInfo info("scene.events::Touch", &NativeObject::staticClassInfo());
    return info;
}

void Touch::registerClass() {
    using T = Touch;
    staticClassInfo()
        .property<T>("id", &T::id)
        .property<T>("previousGlobalX", &T::previousGlobalX)
        .property<T>("previousGlobalY", &T::previousGlobalY)
        .property<T>("globalX", &T::globalX, &T::setGlobalX)
        .property<T>("globalY", &T::globalY, &T::setGlobalY)
        .property<T>("tapCount", &T::tapCount, &T::setTapCount)
        .property<T>("timestamp", &T::timestamp, &T::setTimestamp)
        .property<T>("pressure", &T::pressure, &T::setPressure)
        .property<T>("width", &T::width, &T::setWidth)
        .property<T>("height", &T::height, &T::setHeight);
    staticClassInfo()
        .addProperty(
            "phase",
            [](const platform::lang::NativeObject& o) { return Value(static_cast<const T&>(o).phase()); },
            [](platform::lang::NativeObject& o, const Value& v) {
                static_cast<T&>(o).setPhase(v.toString());
            })
        .addProperty(
            "target",
            [](const platform::lang::NativeObject& o) {
                auto target = static_cast<const T&>(o).target();
                return target ? Value(std::move(target)) : Value::null();
            },
            [](platform::lang::NativeObject& o, const Value& v) {
                static_cast<T&>(o).setTarget(v.asNative<DisplayObject>().get());
            });
}

void Touch::reinitialize(int32_t id) {
    mID = id;
    // NaN tells the position setters that there is no old value to move into the previous
    // position.
    mGlobalX = mGlobalY = NaN;
    mPreviousGlobalX = mPreviousGlobalY = NaN;
    mTapCount = 0;
    mPhase.assign(TouchPhase::HOVER);
    mTarget = nullptr;
    mTargetLife.reset();
    mTimestamp = NaN;
    mPressure = 1.0;
    mWidth = 1.0;
    mHeight = 1.0;
    mBubbleChain.clear();
}

void Touch::copyFrom(const Touch& source) {
    mID = source.mID;
    // The positions are copied field by field, since the setters would shift them: for a source
    // that went from 10 to 15, setGlobalX(15) on a fresh copy would give 15 as the previous value
    // too.
    mGlobalX = source.mGlobalX;
    mGlobalY = source.mGlobalY;
    mPreviousGlobalX = source.mPreviousGlobalX;
    mPreviousGlobalY = source.mPreviousGlobalY;
    mPhase = source.mPhase;
    mTapCount = source.mTapCount;
    mTimestamp = source.mTimestamp;
    mPressure = source.mPressure;
    mWidth = source.mWidth;
    mHeight = source.mHeight;
    // Through the setter, so the copy's chain is computed from the tree as it is now.
    setTarget(source.targetPointer());
}

// If this touch's target has died, the copy gets no target and an empty chain, while this touch
// keeps the links to the former ancestors.
TouchPtr Touch::clone() const {
    auto copy = std::make_shared<Touch>(mID);
    copy->copyFrom(*this);
    return copy;
}

// On a fresh touch, setting 10 gives previous 10 and current 10; then 15 gives previous 10 and
// current 15. Setting 15 again makes both 15, so a repeated position reads as no movement.
void Touch::setGlobalX(double value) {
    mPreviousGlobalX = std::isnan(mGlobalX) ? value : mGlobalX;
    mGlobalX = value;
}

void Touch::setGlobalY(double value) {
    mPreviousGlobalY = std::isnan(mGlobalY) ? value : mGlobalY;
    mGlobalY = value;
}

display::DisplayObjectPtr Touch::target() const {
    auto owner = mTargetLife.lock();
    if (!owner) return nullptr;
    return display::DisplayObjectPtr(std::move(owner), mTarget);
}

DisplayObject* Touch::targetPointer() const {
    // The weak reference is asked first because mTarget keeps its address after the object is
    // gone.
    return mTargetLife.expired() ? nullptr : mTarget;
}

void Touch::setTarget(DisplayObject* value) {
    // A dead target is never "the same", even when a new object took its address.
    if (value == mTarget && (!value || !mTargetLife.expired())) return;
    mTarget = value;
    mBubbleChain.clear();
    if (!value) {
        mTargetLife.reset();
        return;
    }
    // The object must already be owned by a shared_ptr; otherwise this reference is empty and the
    // target counts as dead from the start.
    mTargetLife = value->weak_from_this();
    // The order is target first, topmost ancestor last. Event dispatch relies on it, and so does
    // the touch processor, which takes the first link for the target.
    for (DisplayObject* element = value; element; element = element->parent())
        mBubbleChain.push_back({element, element->weak_from_this()});
}

Point& Touch::getLocation(const DisplayObject& space, Point& resultPoint) const {
    return locate(space, mGlobalX, mGlobalY, resultPoint);
}

Point Touch::getLocation(const DisplayObject& space) const {
    Point result;
    return getLocation(space, result);
}

Point& Touch::getPreviousLocation(const DisplayObject& space, Point& resultPoint) const {
    return locate(space, mPreviousGlobalX, mPreviousGlobalY, resultPoint);
}

Point Touch::getPreviousLocation(const DisplayObject& space) const {
    Point result;
    return getPreviousLocation(space, result);
}

// resultPoint serves both conversions, so the current location is saved before the previous one
// overwrites it: (30, 40) after (20, 45) gives (10, -5). Both use the space's present
// transformation, so a move of the space itself does not show.
Point& Touch::getMovement(const DisplayObject& space, Point& resultPoint) const {
    getLocation(space, resultPoint);
    const double x = resultPoint.x;
    const double y = resultPoint.y;
    getPreviousLocation(space, resultPoint);
    resultPoint.setTo(x - resultPoint.x, y - resultPoint.y);
    return resultPoint;
}

Point Touch::getMovement(const DisplayObject& space) const {
    Point result;
    return getMovement(space, result);
}

bool Touch::isTouching(const DisplayObject* target) const {
    if (!target) return false;
    for (const auto& link : mBubbleChain)
        if (link.object == target && !link.life.expired()) return true;
    return false;
}

std::string Touch::toString() const {
    return utils::formatString("Touch {0}: globalX={1}, globalY={2}, phase={3}", mID, mGlobalX, mGlobalY,
                               mPhase);
}

void Touch::dispatchEvent(TouchEvent& event) const {
    // A target that died mid-gesture is skipped; its former ancestors still follow
    // the gesture to its end.
    event.dispatch(mBubbleChain);
}

// The returned pointers keep the objects alive. Dead links are left out, so the first entry need
// not be the target.
std::vector<std::shared_ptr<EventDispatcher>> Touch::bubbleChain() const {
    std::vector<std::shared_ptr<EventDispatcher>> chain;
    chain.reserve(mBubbleChain.size());
    for (const auto& link : mBubbleChain)
        if (auto object = link.lock()) chain.push_back(std::move(object));
    return chain;
}

} // namespace scene::events
