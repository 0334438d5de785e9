/*
 * Carries one touch point: its id, position, contact size and pressure, on top of what Event
 * holds. The constructor fills everything, deriving the stage position from the local one, and the
 * setters then change one field each without checking or adjusting the others. Code that moves a
 * touch must therefore update local and stage positions itself.
 */
#pragma once

#include "platform/events/Event.h"

#include <limits>

namespace platform::events {

// A touch point of the native stage (not the scene graph's touch event).
class TouchEvent : public Event {
  public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_OUT = "touchOut";
    static constexpr const char* TOUCH_OVER = "touchOver";
    static constexpr const char* TOUCH_ROLL_OUT = "touchRollOut";
    static constexpr const char* TOUCH_ROLL_OVER = "touchRollOver";
    static constexpr const char* TOUCH_TAP = "touchTap";

    // NaN marks a measure that was not given, which keeps it apart from a real 0. NaN compares
    // unequal even to itself, so test for it with std::isnan, not with ==. Unlike TimerEvent, this
    // event bubbles by default.
    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        int32_t touchPointID = 0, bool isPrimaryTouchPoint = false,
                        double localX = std::numeric_limits<double>::quiet_NaN(),
                        double localY = std::numeric_limits<double>::quiet_NaN(),
                        double sizeX = std::numeric_limits<double>::quiet_NaN(),
                        double sizeY = std::numeric_limits<double>::quiet_NaN(),
                        double pressure = std::numeric_limits<double>::quiet_NaN());

    static lang::ClassInfo& staticClassInfo();
    // Fills the by-name table; called once by the layer's class list.
    static void registerClass();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    int32_t touchPointID() const { return mTouchPointID; }
    void setTouchPointID(int32_t v) { mTouchPointID = v; }
    bool isPrimaryTouchPoint() const { return mPrimary; }
    void setIsPrimaryTouchPoint(bool v) { mPrimary = v; }
    double localX() const { return mLocalX; }
    // Leaves mStageX as it was: after construction with localX 10, setLocalX(15) gives localX 15
    // and stageX still 10.
    void setLocalX(double v) { mLocalX = v; }
    double localY() const { return mLocalY; }
    void setLocalY(double v) { mLocalY = v; }
    double stageX() const { return mStageX; }
    void setStageX(double v) { mStageX = v; }
    double stageY() const { return mStageY; }
    void setStageY(double v) { mStageY = v; }
    double sizeX() const { return mSizeX; }
    void setSizeX(double v) { mSizeX = v; }
    double sizeY() const { return mSizeY; }
    void setSizeY(double v) { mSizeY = v; }
    double pressure() const { return mPressure; }
    void setPressure(double v) { mPressure = v; }

    EventPtr clone() const override;
    std::string toString() const override;

  private:
    int32_t mTouchPointID;
    bool mPrimary;
    double mLocalX;
    double mLocalY;
    // Held apart from the local pair so that a target's own coordinates and the stage's can
    // differ.
    double mStageX;
    double mStageY;
    double mSizeX;
    double mSizeY;
    double mPressure;
};

} // namespace platform::events
