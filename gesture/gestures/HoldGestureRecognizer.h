#pragma once

#include "gesture/gestures/GestureRecognizerPlugin.h"
#include "platform/geom/Point.h"

#include <memory>

namespace platform::utils {
class Timer;
}

namespace gesture::gestures {

// A press held still: recognised by its timer, while the finger is still down,
// when the touch has stayed within 10 units of where it began. The chain pass
// never recognises it.
class HoldGestureRecognizer : public GestureRecognizerPlugin {
  public:
    static constexpr double TOLERANCE = 10;

    explicit HoldGestureRecognizer(int priority = 0, bool requireGestureRecognizerToFail = false);
    ~HoldGestureRecognizer() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    // Gives the class its factory; the circuit class list calls it.
    static void registerClass();

    bool _onInitGesture(const data::GesturePtr& callback, const platform::lang::ObjectPtr& config,
                        GestureManager* g) override;
    bool checkGesture(const TouchList& touches) override;
    void stopTimers() override;
    // The timer fired: the touch has been held long enough.
    void onHoldGestureValidate();

    double _timeThreshold = 1000;
    // Made at the first press, with the delay of that moment.
    std::shared_ptr<platform::utils::Timer> _timer;
    bool _validate = false;
    platform::geom::Point mp;
};

} // namespace gesture::gestures
