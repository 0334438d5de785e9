/*
 * Holds a mouse event's two positions, modifier and button state and wheel distance as plain
 * values. The sender fills them through the constructor and setters before dispatching, and
 * listeners read them directly or by name. The constructor takes only the local position, so a
 * sender whose stage position differs has to call setStageX and setStageY as well.
 */
#pragma once

#include "platform/events/Event.h"

#include <limits>

namespace platform::events {

// A mouse event of the native stage. The native stage sits at the window's
// origin, so whoever makes the event sets both the local and the stage position.
class MouseEvent : public Event {
  public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* ROLL_OVER = "rollOver";

    // A position that is not given is NaN, not 0, so it can be told from a real point at the
    // origin. NaN compares unequal even to itself, so test for it with std::isnan. The stage
    // position is then NaN too.
    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        double localX = std::numeric_limits<double>::quiet_NaN(),
                        double localY = std::numeric_limits<double>::quiet_NaN(), bool ctrlKey = false,
                        bool altKey = false, bool shiftKey = false, bool buttonDown = false,
                        int32_t delta = 0);

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    double localX() const { return mLocalX; }
    // Changes only the local position; mStageX keeps its value.
    void setLocalX(double v) { mLocalX = v; }
    double localY() const { return mLocalY; }
    void setLocalY(double v) { mLocalY = v; }
    double stageX() const { return mStageX; }
    void setStageX(double v) { mStageX = v; }
    double stageY() const { return mStageY; }
    void setStageY(double v) { mStageY = v; }
    bool buttonDown() const { return mButtonDown; }
    void setButtonDown(bool v) { mButtonDown = v; }
    // Wheel lines; positive scrolls up.
    int32_t delta() const { return mDelta; }
    void setDelta(int32_t v) { mDelta = v; }
    bool ctrlKey() const { return mCtrlKey; }
    void setCtrlKey(bool v) { mCtrlKey = v; }
    bool altKey() const { return mAltKey; }
    void setAltKey(bool v) { mAltKey = v; }
    bool shiftKey() const { return mShiftKey; }
    void setShiftKey(bool v) { mShiftKey = v; }

    // Copies both positions as they stand, without seeding the stage position from the local one
    // again.
    EventPtr clone() const override;
    std::string toString() const override;

  private:
    double mLocalX;
    double mLocalY;
    double mStageX;
    double mStageY;
    bool mCtrlKey;
    bool mAltKey;
    bool mShiftKey;
    bool mButtonDown;
    int32_t mDelta;
};

} // namespace platform::events
