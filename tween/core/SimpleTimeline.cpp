/*
 * Keeps a timeline's children linked and passes each frame's time down to those that are due.
 * insert detaches a child from its previous timeline, if it has one, and links it here; _remove
 * unlinks it again, and render walks the list from _first. Ownership runs forward through _first
 * and _next while _prev and _last are plain pointers, so both directions have to be updated
 * together.
 */
#include "tween/core/SimpleTimeline.h"

#include "platform/lang/ClassInfo.h"

#include <cmath>

namespace tween::core {

SimpleTimelinePtr SimpleTimeline::create(const Value& vars) {
    SimpleTimelinePtr tl(new SimpleTimeline());
    tl->_construct(0, vars);
    tl->autoRemoveChildren = tl->smoothChildTiming = true;
    return tl;
}

platform::lang::ClassInfo& SimpleTimeline::staticClassInfo() {
    static platform::lang::ClassInfo info("tween.core::SimpleTimeline", &Animation::staticClassInfo());
    return info;
}

const platform::lang::ClassInfo& SimpleTimeline::classInfo() const {
    return staticClassInfo();
}

SimpleTimeline& SimpleTimeline::insert(const AnimationPtr& tweenPtr, double time) {
    AnimationPtr keep = tweenPtr; // the removal below may drop another owner
    Animation& tween = *keep;
    if (std::isnan(time)) time = 0;
    // The child's delay shifts its start: inserted at 2 with a delay of 0.5, it starts at 2.5.
    tween._startTime = time + tween._delay;
    // This has to run before _timeline is replaced below, since it asks whether the paused child
    // comes from another timeline.
    if (tween._paused && tween._timeline.get() != this)
        tween._pauseTime = tween._startTime + (rawTime() - tween._startTime) / tween._timeScale;
    // The child is only moving, so the old list lets go of it without disabling it.
    if (tween.timeline) tween.timeline->_remove(tween, true);
    tween.timeline = this;
    tween._timeline = std::static_pointer_cast<SimpleTimeline>(shared_from_this());
    if (tween._gc) tween._enabled(true, true);
    Animation* prev = _last;
    if (_sortChildren) {
        // The comparison is strict, so a child with an equal start time goes after those already
        // there.
        while (prev && prev->_startTime > tween._startTime)
            prev = prev->_prev;
    }
    if (prev) {
        tween._next = prev->_next;
        prev->_next = keep;
    } else {
        tween._next = _first;
        _first = keep;
    }
    if (tween._next)
        tween._next->_prev = &tween;
    else
        _last = &tween;
    tween._prev = prev;
    if (timeline) _uncache(true);
    return *this;
}

SimpleTimeline& SimpleTimeline::_remove(Animation& tween, bool skipDisable) {
    if (tween.timeline != this) return *this;
    // Unlinking drops this list's hold on the child.
    AnimationPtr keep = tween.self();
    if (!skipDisable) tween._enabled(false, true);
    tween.timeline = nullptr;
    if (tween._prev)
        tween._prev->_next = tween._next;
    else if (_first.get() == &tween)
        _first = tween._next;
    if (tween._next)
        tween._next->_prev = tween._prev;
    else if (_last == &tween)
        _last = tween._prev;
    if (timeline) _uncache(true);
    return *this;
}

void SimpleTimeline::render(double time, bool suppressEvents, bool) {
    _totalTime = _time = _rawPrevTime = time;
    AnimationPtr tween = _first;
    while (tween) {
        // Read before the render: the child may remove itself or be moved by a callback.
        AnimationPtr next = tween->_next;
        if (tween->_active || (time >= tween->_startTime && !tween->_paused)) {
            // With start 2, scale 2 and time 5 the local time is 6; a reversed child of total
            // duration 10 gets 4 instead.
            double local = (time - tween->_startTime) * tween->_timeScale;
            if (tween->_reversed)
                local = (tween->_dirty ? tween->totalDuration() : tween->_totalDuration) - local;
            // A throwing callback costs only its own tween this frame; the rest render.
            try {
                tween->render(local, suppressEvents, false);
            } catch (...) {
                _reportUncaught(std::current_exception());
            }
        }
        tween = std::move(next);
    }
}

} // namespace tween::core
