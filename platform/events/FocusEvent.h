/*
 * Defines an event that holds a related object, a Shift flag and a key code next to Event's own
 * fields. The values come in through the constructor or the setters and are read through the
 * getters or by name. A clone carries the same values.
 */
#pragma once

#include "platform/events/Event.h"

namespace platform::events {

class FocusEvent : public Event {
  public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
    static constexpr const char* KEY_FOCUS_CHANGE = "keyFocusChange";
    static constexpr const char* MOUSE_FOCUS_CHANGE = "mouseFocusChange";

    // Only the type is required. Bubbling is on by default here, unlike in ProgressEvent and
    // StatusEvent.
    explicit FocusEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        lang::NativePtr relatedObject = nullptr, bool shiftKey = false, uint32_t keyCode = 0)
        : Event(std::move(type), bubbles, cancelable), mRelatedObject(std::move(relatedObject)),
          mShiftKey(shiftKey), mKeyCode(keyCode) {}

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    // The object focus comes from or goes to, or null.
    const lang::NativePtr& relatedObject() const { return mRelatedObject; }
    void setRelatedObject(lang::NativePtr v) { mRelatedObject = std::move(v); }
    bool shiftKey() const { return mShiftKey; }
    void setShiftKey(bool v) { mShiftKey = v; }
    uint32_t keyCode() const { return mKeyCode; }
    void setKeyCode(uint32_t v) { mKeyCode = v; }

    // Overridden so that a copy stays a FocusEvent with its fields; the pointer is copied, not the
    // related object.
    EventPtr clone() const override { return std::make_shared<FocusEvent>(*this); }
    std::string toString() const override;

  private:
    lang::NativePtr mRelatedObject;
    bool mShiftKey;
    uint32_t mKeyCode;
};

} // namespace platform::events
