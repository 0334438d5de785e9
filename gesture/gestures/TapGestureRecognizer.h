#pragma once

#include "gesture/gestures/GestureRecognizerPlugin.h"
#include "platform/geom/Point.h"

#include <cstdint>

namespace gesture::gestures {

// A tap: recognised on the release of a touch that is still possible. In bounds
// mode the finger may wander up to a margin outside the target's stage bounds
// (and come back); in point mode it may move a set distance from its first
// contact. An optional long-press limit makes a held press impossible.
class TapGestureRecognizer : public GestureRecognizerPlugin {
  public:
    explicit TapGestureRecognizer(int priority = 0, bool requireGestureRecognizerToFail = false);
    ~TapGestureRecognizer() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    // Gives the class its factory; the circuit class list calls it.
    static void registerClass();

    bool _onInitGesture(const data::GesturePtr& callback, const platform::lang::ObjectPtr& config,
                        GestureManager* g) override;
    bool checkGesture(const TouchList& touches) override;
    void stopTimers() override;

    uint32_t _max_drag_dist = 80;
    bool _pointMode = false;
    uint32_t long_failed = 0;
    double _pointDis = 10;
    platform::geom::Point firstP;
    uint32_t clearT = 0;

  private:
    void onLongPress();
};

} // namespace gesture::gestures
