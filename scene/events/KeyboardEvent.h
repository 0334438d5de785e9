#pragma once

#include "scene/events/Event.h"

#include <cstdint>

namespace scene::events {

// A key press or release, broadcast to the display tree. It never bubbles and its
// data is the key code.
class KeyboardEvent : public Event {
  public:
    static constexpr std::string_view KEY_UP = "keyUp";
    static constexpr std::string_view KEY_DOWN = "keyDown";

    explicit KeyboardEvent(std::string_view type, uint32_t charCode = 0, uint32_t keyCode = 0,
                           uint32_t keyLocation = 0, bool ctrlKey = false, bool altKey = false,
                           bool shiftKey = false)
        : Event(type, false, platform::lang::Value(keyCode)), mCharCode(charCode), mKeyCode(keyCode),
          mKeyLocation(keyLocation), mAltKey(altKey), mCtrlKey(ctrlKey), mShiftKey(shiftKey) {}

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Only recorded here; the driver hands a set flag on to the native event.
    void preventDefault() { mIsDefaultPrevented = true; }
    bool isDefaultPrevented() const { return mIsDefaultPrevented; }

    uint32_t charCode() const { return mCharCode; }
    uint32_t keyCode() const { return mKeyCode; }
    uint32_t keyLocation() const { return mKeyLocation; }
    bool altKey() const { return mAltKey; }
    bool ctrlKey() const { return mCtrlKey; }
    bool shiftKey() const { return mShiftKey; }

  private:
    uint32_t mCharCode;
    uint32_t mKeyCode;
    uint32_t mKeyLocation;
    bool mAltKey;
    bool mCtrlKey;
    bool mShiftKey;
    bool mIsDefaultPrevented = false;
};

} // namespace scene::events
