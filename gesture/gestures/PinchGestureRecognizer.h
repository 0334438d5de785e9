#pragma once

#include "gesture/gestures/GestureRecognizerPlugin.h"
#include "platform/geom/Point.h"

#include <limits>
#include <memory>

namespace gesture::gestures {

// Two fingers moving apart or together: each update reports the movement of
// their midpoint and the ratio of the finger distance to that of the previous
// update, so the total zoom is the product of the reported factors.
class PinchGestureRecognizer : public GestureRecognizerPlugin {
  public:
    explicit PinchGestureRecognizer(int priority = 0, bool requireGestureRecognizerToFail = false);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    // Gives the class its factory; the circuit class list calls it.
    static void registerClass();

    bool checkGesture(const TouchList& touches) override;
    bool updateValue(const TouchList& touches) override;

    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    double _x1 = NaN, _y1 = NaN, _x2 = NaN, _y2 = NaN;
    // A centre x of 0 means that no pinch is running.
    double _cx = 0, _cy = 0;
    double _offsetX = 0, _offsetY = 0;
    std::shared_ptr<platform::geom::Point> _localLocation;
    double _d1X = NaN, _d1Y = NaN;
    double _d2X = NaN, _d2Y = NaN;

  private:
    void reportChange(double scale);
};

} // namespace gesture::gestures
