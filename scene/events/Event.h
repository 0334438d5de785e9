#pragma once

#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"
#include "scene/events/Forward.h"

#include <memory>
#include <string>
#include <string_view>

namespace scene::events {

// An event of the scene graph: a type, a bubbling flag, optional data and, during
// a dispatch, its target and current target. Events that live for one dispatch
// only come from a process-wide pool (fromPool/toPool), so dispatchEventWith and
// broadcasts allocate nothing once the pool has warmed up.
//
// Events are owned by std::shared_ptr: listeners receive the event as a Value.
// Target and current target are not owned; an event kept past its target's death
// reports a null target.
class Event : public platform::lang::NativeObject {
  public:
    static constexpr std::string_view ADDED = "added";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view REMOVED = "removed";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view TRIGGERED = "triggered";
    static constexpr std::string_view FLATTEN = "flatten";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view CONTEXT3D_CREATE = "context3DCreate";
    static constexpr std::string_view ROOT_CREATED = "rootCreated";
    static constexpr std::string_view REMOVE_FROM_JUGGLER = "removeFromJuggler";
    static constexpr std::string_view TEXTURES_RESTORED = "texturesRestored";
    static constexpr std::string_view CHANGE = "change";
    static constexpr std::string_view CANCEL = "cancel";
    static constexpr std::string_view SCROLL = "scroll";
    static constexpr std::string_view OPEN = "open";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view SELECT = "select";

    explicit Event(std::string_view type, bool bubbles = false,
                   platform::lang::Value data = platform::lang::Value::null());
    static EventPtr create(std::string_view type, bool bubbles = false,
                           platform::lang::Value data = platform::lang::Value::null()) {
        return std::make_shared<Event>(type, bubbles, std::move(data));
    }

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Only the current dispatcher's remaining listeners run after this.
    void stopPropagation() { mStopsPropagation = true; }
    // No further listener runs at all.
    void stopImmediatePropagation() {
        mStopsPropagation = true;
        mStopsImmediatePropagation = true;
    }
    // "[ClassName type="..." bubbles=true|false]"
    std::string toString() const override;

    bool bubbles() const { return mBubbles; }
    const std::string& type() const { return mType; }
    const platform::lang::Value& data() const { return mData; }
    std::shared_ptr<EventDispatcher> target() const;
    std::shared_ptr<EventDispatcher> currentTarget() const;
    // Identity checks without taking ownership.
    EventDispatcher* targetPointer() const { return mTarget.expired() ? nullptr : mTargetRaw; }
    EventDispatcher* currentTargetPointer() const {
        return mCurrentTarget.expired() ? nullptr : mCurrentTargetRaw;
    }

    // Package-internal: set by dispatchers.
    void setTarget(EventDispatcher* value);
    void setCurrentTarget(EventDispatcher* value);
    void setData(platform::lang::Value value) { mData = std::move(value); }
    bool stopsPropagation() const { return mStopsPropagation; }
    bool stopsImmediatePropagation() const { return mStopsImmediatePropagation; }

    // Internal to the scene graph: reuse of events.
    Event& reset(std::string_view type, bool bubbles = false,
                 platform::lang::Value data = platform::lang::Value::null());
    static EventPtr fromPool(std::string_view type, bool bubbles = false,
                             platform::lang::Value data = platform::lang::Value::null());
    // Takes back an event made by fromPool; it loses its data and targets.
    static void toPool(EventPtr event);
    static size_t poolSize();

    // An event taken from the pool for one scope and given back when it ends, also
    // when a listener throws.
    class Pooled {
      public:
        Pooled(std::string_view type, bool bubbles, platform::lang::Value data)
            : mEvent(fromPool(type, bubbles, std::move(data))) {}
        ~Pooled() { toPool(std::move(mEvent)); }
        Pooled(const Pooled&) = delete;
        Pooled& operator=(const Pooled&) = delete;
        const EventPtr& event() const { return mEvent; }

      private:
        EventPtr mEvent;
    };

  private:
    EventDispatcher* mTargetRaw = nullptr;
    std::weak_ptr<platform::lang::NativeObject> mTarget;
    EventDispatcher* mCurrentTargetRaw = nullptr;
    std::weak_ptr<platform::lang::NativeObject> mCurrentTarget;
    std::string mType;
    bool mBubbles;
    bool mStopsPropagation = false;
    bool mStopsImmediatePropagation = false;
    platform::lang::Value mData;
};

} // namespace scene::events
