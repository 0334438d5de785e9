#pragma once

#include "tween/core/Animation.h"

namespace tween::core {

// An animation that renders its children, held in a doubly linked list, each
// at its own local time. The engine's two roots are SimpleTimelines.
class SimpleTimeline : public Animation {
  public:
    static SimpleTimelinePtr create(const Value& vars = Value::null());

    SimpleTimeline& insert(const AnimationPtr& tween, double time = 0);
    SimpleTimeline& _remove(Animation& tween, bool skipDisable = false);
    void render(double time, bool suppressEvents = false, bool force = false) override;
    double rawTime() const { return _totalTime; }

    const platform::lang::ClassInfo& classInfo() const override;
    static platform::lang::ClassInfo& staticClassInfo();

    AnimationPtr _first;
    bool autoRemoveChildren = false;
    // NOTE: not owning; the last child is owned through its predecessor or _first.
    Animation* _last = nullptr;
    bool smoothChildTiming = false;
    bool _sortChildren = false;

  protected:
    SimpleTimeline() = default;
};

} // namespace tween::core
