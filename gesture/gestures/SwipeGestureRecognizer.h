#pragma once

#include "gesture/gestures/GestureRecognizerPlugin.h"

namespace gesture::gestures {

// A flick, judged on release by the last movement sample alone: more than 5
// units across, or more than 5 units up or down when the last two samples were
// under 0.1 s apart.
class SwipeGestureRecognizer : public GestureRecognizerPlugin {
  public:
    explicit SwipeGestureRecognizer(int priority = 0, bool requireGestureRecognizerToFail = false);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    // Gives the class its factory; the circuit class list calls it.
    static void registerClass();

    bool checkGesture(const TouchList& touches) override;
    // Reports with a fresh event carrying the last sample's movement and interval.
    void executeGesturRecognizedCallback() override;

    double _point_max = 5;
    double _interval_max = 0.1;
    double _dx;
    double _dy;
    double _interval = 0;
    double _preTimeStamp = 0;
};

} // namespace gesture::gestures
