/*
 * Describes one key event as plain values: two codes, a location and three modifier flags. Nothing
 * ties them together, so setting keyCode leaves charCode as it was. A sender that reuses one event
 * has to set them again before each dispatch, since the dispatcher resets only the event's flags
 * for being dispatched.
 */
#pragma once

#include "platform/events/Event.h"

#include <cstdint>

namespace platform::events {

// A key press or release on the native stage, with the runtime's key codes.
class KeyboardEvent : public Event {
  public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    // Bubbles by default. Numbers that are not given are 0, and modifiers count as not held.
    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false,
                           uint32_t charCode = 0, uint32_t keyCode = 0, uint32_t keyLocation = 0,
                           bool ctrlKey = false, bool altKey = false, bool shiftKey = false);

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    uint32_t charCode() const { return mCharCode; }
    void setCharCode(uint32_t v) { mCharCode = v; }
    uint32_t keyCode() const { return mKeyCode; }
    void setKeyCode(uint32_t v) { mKeyCode = v; }
    uint32_t keyLocation() const { return mKeyLocation; }
    void setKeyLocation(uint32_t v) { mKeyLocation = v; }
    bool ctrlKey() const { return mCtrlKey; }
    void setCtrlKey(bool v) { mCtrlKey = v; }
    bool altKey() const { return mAltKey; }
    void setAltKey(bool v) { mAltKey = v; }
    bool shiftKey() const { return mShiftKey; }
    void setShiftKey(bool v) { mShiftKey = v; }

    // Keeps the KeyboardEvent type and fields when the dispatcher clones an event that is already
    // being dispatched.
    EventPtr clone() const override;
    std::string toString() const override;

  private:
    uint32_t mCharCode;
    uint32_t mKeyCode;
    uint32_t mKeyLocation;
    bool mCtrlKey;
    bool mAltKey;
    bool mShiftKey;
};

} // namespace platform::events
