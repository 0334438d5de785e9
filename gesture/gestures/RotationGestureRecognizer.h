#pragma once

#include "gesture/gestures/GestureRecognizerPlugin.h"
#include "platform/geom/Point.h"

#include <limits>
#include <memory>

namespace gesture::gestures {

// Two fingers turning: each update reports the angle by which the first finger
// turned around a centre on the segment between the fingers' previous
// positions, nearer the finger that moved less. Clockwise on the screen is
// positive; the change is not brought into a half-turn range.
class RotationGestureRecognizer : public GestureRecognizerPlugin {
  public:
    explicit RotationGestureRecognizer(int priority = 0, bool requireGestureRecognizerToFail = false);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    // Gives the class its factory; the circuit class list calls it.
    static void registerClass();

    bool checkGesture(const TouchList& touches) override;
    bool updateValue(const TouchList& touches) override;

    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    bool _hasBegan = false;
    double _x1 = NaN, _y1 = NaN, _x2 = NaN, _y2 = NaN;
    double _x3 = NaN, _y3 = NaN, _x4 = NaN, _y4 = NaN;
    double _cx = 0, _cy = 0;
    double _offsetX = 0, _offsetY = 0;
    std::shared_ptr<platform::geom::Point> _localLocation;
    // 0 means that the angle is not measured yet.
    double _angle1 = NaN;
    double _angle2 = NaN;
};

} // namespace gesture::gestures
