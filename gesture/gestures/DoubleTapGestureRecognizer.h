#pragma once

#include "gesture/gestures/GestureRecognizerPlugin.h"

#include <cstdint>
#include <memory>

namespace platform::utils {
class Timer;
}

namespace gesture::gestures {

// Two releases close together: the second within 300 ms of the first and less
// than 80 units from it on each axis. When no second release comes in time the
// timer declares the double tap failed, which releases a gesture waiting for it.
class DoubleTapGestureRecognizer : public GestureRecognizerPlugin {
  public:
    explicit DoubleTapGestureRecognizer(int priority = 0, bool requireGestureRecognizerToFail = false);
    ~DoubleTapGestureRecognizer() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    // Gives the class its factory; the circuit class list calls it.
    static void registerClass();

    bool checkGesture(const TouchList& touches) override;
    void stopTimers() override;
    // The timer fired: no second release within the interval.
    void onCheck();

    double _interval = 300;
    double _max_dist = 80;
    bool _hasOccupied = false;
    std::shared_ptr<platform::utils::Timer> _t;
    uint32_t _count = 0;
    bool _validate = false;
    double _sx = 0;
    double _sy = 0;
};

} // namespace gesture::gestures
