#pragma once

#include "platform/geom/Point.h"
#include "platform/lang/NativeObject.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scene::events {

// One finger on the screen, or the mouse pointer (id 0), as the scene graph sees
// it: a position in stage coordinates with the one before the last change, a
// phase, the object that was hit and the chain of its ancestors, a tap count, a
// time stamp and the contact's pressure and size. Only the touch processor makes
// and changes touches; listeners read them from touch events.
//
// The target and its bubble chain are held weakly: a touch never keeps a display
// object alive. A target that dies mid-gesture receives nothing more, while its
// former ancestors still receive the touch and find it with getTouch.
class Touch : public platform::lang::NativeObject {
  public:
    // An object of the bubble chain, identified by its address while it lives.
    struct ChainLink {
        EventDispatcher* object = nullptr;
        std::weak_ptr<platform::lang::NativeObject> life;

        std::shared_ptr<EventDispatcher> lock() const;
    };

    explicit Touch(int32_t id);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // The current position in the space of `space`.
    platform::geom::Point& getLocation(const display::DisplayObject& space,
                                       platform::geom::Point& resultPoint) const;
    platform::geom::Point getLocation(const display::DisplayObject& space) const;
    platform::geom::Point& getPreviousLocation(const display::DisplayObject& space,
                                               platform::geom::Point& resultPoint) const;
    platform::geom::Point getPreviousLocation(const display::DisplayObject& space) const;
    // Current minus previous location, both in `space`.
    platform::geom::Point& getMovement(const display::DisplayObject& space,
                                       platform::geom::Point& resultPoint) const;
    platform::geom::Point getMovement(const display::DisplayObject& space) const;

    // True when `target` is the touch's target or was one of its ancestors at the
    // moment the target was set.
    bool isTouching(const display::DisplayObject* target) const;
    // "Touch {id}: globalX={x}, globalY={y}, phase={phase}"
    std::string toString() const override;
    // An independent copy with a bubble chain of its own, computed now.
    TouchPtr clone() const;

    int32_t id() const { return mID; }
    double previousGlobalX() const { return mPreviousGlobalX; }
    double previousGlobalY() const { return mPreviousGlobalY; }
    double globalX() const { return mGlobalX; }
    // The old value becomes the previous one; a fresh touch's previous position is its first.
    void setGlobalX(double value);
    double globalY() const { return mGlobalY; }
    void setGlobalY(double value);
    int32_t tapCount() const { return mTapCount; }
    void setTapCount(int32_t value) { mTapCount = value; }
    const std::string& phase() const { return mPhase; }
    void setPhase(std::string_view value) { mPhase.assign(value); }
    // Null when there is none or it has died.
    display::DisplayObjectPtr target() const;
    // The target's address for identity checks, null when there is none or it has died.
    display::DisplayObject* targetPointer() const;
    // Rebuilds the bubble chain from the tree as it is now; the chain is not
    // refreshed when the tree changes later. Setting the live target again does nothing.
    void setTarget(display::DisplayObject* value);
    double timestamp() const { return mTimestamp; }
    void setTimestamp(double value) { mTimestamp = value; }
    double pressure() const { return mPressure; }
    void setPressure(double value) { mPressure = value; }
    double width() const { return mWidth; }
    void setWidth(double value) { mWidth = value; }
    double height() const { return mHeight; }
    void setHeight(double value) { mHeight = value; }

    // Package-internal: sends `event` along the live part of the bubble chain;
    // nothing without a target.
    void dispatchEvent(TouchEvent& event) const;
    // Package-internal: a copy of the chain's live objects.
    std::vector<std::shared_ptr<EventDispatcher>> bubbleChain() const;
    // Package-internal: the cached chain itself.
    const std::vector<ChainLink>& chainLinks() const { return mBubbleChain; }
    // Package-internal: makes this touch a fresh one of `id` (the processor reuses
    // touches that nobody else holds), or a copy of `source`.
    void reinitialize(int32_t id);
    void copyFrom(const Touch& source);

  private:
    int32_t mID;
    double mGlobalX;
    double mGlobalY;
    double mPreviousGlobalX;
    double mPreviousGlobalY;
    int32_t mTapCount;
    std::string mPhase;
    display::DisplayObject* mTarget = nullptr;
    std::weak_ptr<platform::lang::NativeObject> mTargetLife;
    double mTimestamp;
    double mPressure;
    double mWidth;
    double mHeight;
    std::vector<ChainLink> mBubbleChain;
};

} // namespace scene::events
