#pragma once

#include "gesture/gestures/GestureRecognizerPlugin.h"

namespace gesture::gestures {

// A drag: begins with the touch's first movement and reports every movement
// since the touch's previous sample, the last one in the same event as its end.
class PanGestureRecognizer : public GestureRecognizerPlugin {
  public:
    explicit PanGestureRecognizer(int priority = 0, bool requireGestureRecognizerToFail = false);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    // Gives the class its factory; the circuit class list calls it.
    static void registerClass();

    bool checkGesture(const TouchList& touches) override;
    bool updateValue(const TouchList& touches) override;

    bool _hasBegan = false;
    // Where the touch began; kept for whoever inspects the recogniser.
    double _sX;
    double _sY;
};

} // namespace gesture::gestures
