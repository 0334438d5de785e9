#pragma once

#include "platform/events/EventPhase.h"
#include "platform/events/Forward.h"
#include "platform/lang/NativeObject.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform::events {

// The runtime's event. Events are shared objects so that listeners receive them
// as a Value; a listener may keep one after the dispatch.
//
// Copying an event (what clone() does) copies what it says, never where it is in
// a dispatch: the copy has no target, phase or stop flags.
class Event : public lang::NativeObject {
  public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CONTEXT3D_CREATE = "context3DCreate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* EXITING = "exiting";
    static constexpr const char* FULLSCREEN = "fullScreen";
    static constexpr const char* INIT = "init";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";
    static constexpr const char* OPEN = "open";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* RENDER = "render";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* SELECT = "select";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    static constexpr const char* TEXTURE_READY = "textureReady";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    Event(const Event& other);
    Event& operator=(const Event&) = delete;

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    const std::string& type() const { return mType; }
    bool bubbles() const { return mBubbles; }
    bool cancelable() const { return mCancelable; }
    uint32_t eventPhase() const { return mEventPhase; }
    // The object the event was dispatched to, and the one whose listeners are
    // running; null before dispatch or once that object has been destroyed.
    lang::NativeObject* target() const;
    lang::NativeObject* currentTarget() const;

    // A new event of the same class and contents, ready to be dispatched.
    virtual EventPtr clone() const;

    // No further dispatcher on the path receives the event; the current one
    // finishes its listeners.
    void stopPropagation() { mStopped = true; }
    // Not even the remaining listeners of the current dispatcher are called.
    void stopImmediatePropagation() { mStopped = mStoppedImmediately = true; }
    // Takes effect only on a cancelable event.
    void preventDefault();
    bool isDefaultPrevented() const { return mDefaultPrevented; }

    // "[Event type="enterFrame" bubbles=false cancelable=false eventPhase=2]"
    std::string toString() const override;

  protected:
    // The runtime's helper for toString(): the class name, then each named member
    // read through the class table, strings in quotes.
    std::string formatToString(std::string_view className,
                               std::initializer_list<std::string_view> names) const;

  private:
    friend class EventDispatcher;

    struct Ref {
        lang::NativeObject* object = nullptr;
        std::weak_ptr<void> life;
        void set(lang::NativeObject* o);
        lang::NativeObject* get() const { return object && !life.expired() ? object : nullptr; }
    };

    std::string mType;
    bool mBubbles;
    bool mCancelable;
    // A new event reads as being at its target, as the runtime reports it.
    uint32_t mEventPhase = EventPhase::AT_TARGET;
    Ref mTarget;
    Ref mCurrentTarget;
    bool mStopped = false;
    bool mStoppedImmediately = false;
    bool mDefaultPrevented = false;
    // Set while a dispatcher is delivering this event.
    bool mDispatching = false;
};

} // namespace platform::events
