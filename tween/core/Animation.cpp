/*
 * Keeps the playhead arithmetic of everything that plays on a timeline. A ticker frame runs
 * _updateRoot, which renders one root by the clock in seconds and the other by a frame count.
 * Seeking and reversing come together in _seat, which moves _startTime so that the parent's clock
 * and the local playhead agree, then renders if the playhead moved. _construct has to run once a
 * shared_ptr owns the object, because it inserts self() into a root. After a removal `timeline` is
 * null, while `_timeline` still holds the parent to go back to.
 */
#include "tween/core/Animation.h"

#include "platform/Runtime.h"
#include "platform/display/Shape.h"
#include "platform/events/Event.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"
#include "platform/utils/Timing.h"
#include "tween/core/SimpleTimeline.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace tween::core {

using platform::lang::Object;
using platform::lang::Value;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Names of the callback settings and of their argument lists, by Callback.
constexpr std::array<std::string_view, 5> kCallbackNames = {"onStart", "onUpdate", "onComplete",
                                                            "onReverseComplete", "onRepeat"};
constexpr std::array<std::string_view, 5> kParamsNames = {
    "onStartParams", "onUpdateParams", "onCompleteParams", "onReverseCompleteParams", "onRepeatParams"};
} // namespace

SimpleTimelinePtr Animation::_rootTimeline;
SimpleTimelinePtr Animation::_rootFramesTimeline;
// -1 means that no roots have been made; _construct relies on it to tell a root from an ordinary
// first animation.
double Animation::_rootFrame = -1;
std::shared_ptr<platform::events::Event> Animation::_tickEvent =
    std::make_shared<platform::events::Event>("tick");

namespace {
std::shared_ptr<platform::display::Shape>& tickerSlot() {
    static std::shared_ptr<platform::display::Shape> shape;
    return shape;
}
// Registered weakly on the ticker, so something must own it.
platform::lang::FunctionPtr& updateRootListener() {
    static platform::lang::FunctionPtr listener;
    return listener;
}
} // namespace

// Made on first use, and again on the first use after _resetRoots, so listeners on the earlier
// ticker are not carried over.
const std::shared_ptr<platform::display::Shape>& Animation::ticker() {
    if (!tickerSlot()) tickerSlot() = std::make_shared<platform::display::Shape>();
    return tickerSlot();
}

void Animation::_reportUncaught(std::exception_ptr error) {
    platform::Runtime::current().reportUncaught(error);
}

// _construct fills in most of these. NaN in _pauseTime means "not paused": paused(true) puts a
// number there, and timeScale(v) tests for it.
Animation::Animation()
    : _delay(kNaN), _rawPrevTime(kNaN), _totalTime(kNaN), _time(kNaN), _startTime(kNaN), _pauseTime(kNaN),
      _duration(kNaN), _totalDuration(kNaN), _timeScale(kNaN) {}

// A removed child keeps its successor alive; long runs of such children would
// otherwise be released recursively, one stack frame per child.
Animation::~Animation() {
    // A use count of 1 means that only this loop holds the node, so its successor is moved out
    // before the node dies. A node that is also held elsewhere ends the walk and keeps the rest of
    // the chain.
    auto next = std::move(_next);
    while (next && next.use_count() == 1)
        next = std::move(next->_next);
}

platform::lang::ClassInfo& Animation::staticClassInfo() {
    static platform::lang::ClassInfo info("tween.core::Animation", &NativeObject::staticClassInfo());
    return info;
}

const platform::lang::ClassInfo& Animation::classInfo() const {
    return staticClassInfo();
}

void Animation::_construct(double duration, const Value& varsArg) {
    vars = varsArg.toBoolean() ? varsArg : Value(Object::make());
    // Settings marked _isGSVars are a wrapper: the plain settings inside take their place, or null
    // when there are none.
    if (vars.get("_isGSVars").toBoolean()) {
        Value plain = vars.get("vars");
        vars = plain.isUndefined() ? Value::null() : plain;
    }
    _duration = _totalDuration = (duration == 0 || std::isnan(duration)) ? 0 : duration;
    double d = vars.get("delay").toNumber();
    _delay = (d == 0 || std::isnan(d)) ? 0 : d;
    _timeScale = 1;
    _totalTime = _time = 0;
    data = vars.get("data");
    _rawPrevTime = -1;

    // The first animation makes both roots. Setting _rootFrame to 0 beforehand lets the nested
    // _construct calls of the roots return here instead of making roots again.
    if (!_rootTimeline) {
        if (_rootFrame != -1) return; // this is one of the roots being made
        _rootFrame = 0;
        // The frames root is made while _rootTimeline is still null; in the other order it would
        // be inserted into the seconds root as a child.
        _rootFramesTimeline = SimpleTimeline::create();
        _rootTimeline = SimpleTimeline::create();
        // _updateRoot subtracts this, so root time counts from here: made at 2500 ms, the root
        // stands at 0.5 when the timer reads 3000.
        _rootTimeline->_startTime = platform::utils::getTimer() / 1000.0;
        _rootFramesTimeline->_startTime = 0;
        _rootTimeline->_active = _rootFramesTimeline->_active = true;
        updateRootListener() = platform::lang::Function::make(1, [](std::span<const Value>) {
            _updateRoot();
            return Value();
        });
        ticker()->addEventListener(platform::events::Event::ENTER_FRAME, updateRootListener(), false, 0,
                                   true);
    }
    auto& parent = vars.get("useFrames").toBoolean() ? _rootFramesTimeline : _rootTimeline;
    // The time handed to insert leaves out the delay, as it does in startTime and _enabled.
    parent->insert(self(), parent->_time);
    // Set directly, so nothing is seated or rendered yet. The pause goes through its setter, which
    // needs the parent to read the pause time from and so must follow insert.
    _reversed = vars.get("reversed").looseEquals(Value(true));
    if (vars.get("paused").toBoolean()) paused(true);
}

void Animation::_resetRoots() {
    for (auto* root : {_rootTimeline.get(), _rootFramesTimeline.get()}) {
        if (!root) continue;
        // Unlink one by one: children point back at the root.
        while (auto child = root->_first) {
            // `child` keeps the node alive while the root moves on. With _next cleared, a child
            // still held elsewhere no longer keeps its successors alive.
            root->_first = child->_next;
            child->_next.reset();
            child->_prev = nullptr;
            child->timeline = nullptr;
            // The kept parent handle would otherwise hold the old root, and
            // through it this child, for ever.
            child->_timeline.reset();
        }
        root->_last = nullptr;
    }
    _rootTimeline.reset();
    _rootFramesTimeline.reset();
    // Without this the next _construct would take itself for a root and return before making new
    // ones.
    _rootFrame = -1;
    tickerSlot().reset();
    updateRootListener().reset();
}

Animation& Animation::play() {
    return reversed(false).paused(false);
}

// When paused, the seek is measured against _pauseTime; play then shifts _startTime by the length
// of the pause, so the sought position holds.
Animation& Animation::play(const Value& from, bool suppressEvents) {
    seek(from, suppressEvents);
    return play();
}

Animation& Animation::pause() {
    return paused(true);
}

Animation& Animation::pause(const Value& atTime, bool suppressEvents) {
    seek(atTime, suppressEvents);
    return paused(true);
}

Animation& Animation::resume() {
    return paused(false);
}

Animation& Animation::resume(const Value& from, bool suppressEvents) {
    seek(from, suppressEvents);
    return paused(false);
}

Animation& Animation::seek(const Value& time, bool suppressEvents) {
    return totalTime(time.toNumber(), suppressEvents);
}

Animation& Animation::restart(bool includeDelay, bool suppressEvents) {
    reversed(false).paused(false);
    if (!includeDelay) return totalTime(0, suppressEvents);
    // The playhead goes the delay's length before the start (in local time), so
    // that the delay runs again; a negative time given to totalTime would count
    // back from the end instead.
    return _seat(-_delay * _timeScale, suppressEvents);
}

Animation& Animation::reverse() {
    return reversed(true).paused(false);
}

Animation& Animation::reverse(const Value& from, bool suppressEvents) {
    // A falsy `from`, 0 included, means the end, so the animation plays back over its whole
    // length.
    if (from.toBoolean())
        seek(from, suppressEvents);
    else
        seek(Value(totalDuration()), suppressEvents);
    return reverse();
}

Animation& Animation::kill(const Value& vars, const Value& target) {
    _kill(vars, target);
    return *this;
}

Animation& Animation::delay(double v) {
    // The start moves by the change in delay: start 3 with delay 1 becomes 4.5 when the delay is
    // set to 2.5. _delay is assigned afterwards because startTime subtracts the old value.
    if (_timeline && _timeline->smoothChildTiming) startTime(_startTime + v - _delay);
    _delay = v;
    return *this;
}

Animation& Animation::startTime(double v) {
    if (v != _startTime) {
        _startTime = v;
        if (timeline && timeline->_sortChildren) timeline->insert(self(), v - _delay);
    }
    return *this;
}

// Leaves the total fresh rather than only marked fresh: clearing the mark
// without recomputing would let a repeating tween keep a one-cycle total.
double Animation::duration() {
    totalDuration();
    return _duration;
}

Animation& Animation::duration(double v) {
    _duration = _totalDuration = v;
    _uncache(true);
    // Seating the same total time again fits _startTime to the new length. A playhead now past the
    // end is pulled back, for example from 4 to 3 when the total becomes 3.
    if (_timeline && _timeline->smoothChildTiming && _active && v != 0) totalTime(_totalTime, true);
    return *this;
}

double Animation::totalDuration() {
    _dirty = false;
    return _totalDuration;
}

Animation& Animation::totalDuration(double v) {
    _dirty = false;
    return duration(v);
}

Animation& Animation::time(double v, bool suppressEvents) {
    if (_dirty) totalDuration();
    if (v > _duration) v = _duration;
    return totalTime(v, suppressEvents);
}

Animation& Animation::totalTime(double t, bool suppressEvents) {
    if (!_timeline) return *this;
    // Negative times count back from the end: -1 with a total of 5 means 4. One beyond the whole
    // length stays negative, as -7 gives -2.
    if (t < 0) t += totalDuration();
    return _seat(t, suppressEvents);
}

Animation& Animation::_seat(double t, bool suppressEvents) {
    if (!_timeline) return *this;
    if (_timeline->smoothChildTiming) {
        if (_dirty) totalDuration();
        if (t > _totalDuration) t = _totalDuration;
        double base = _paused ? _pauseTime : _timeline->_time;
        // Solves for the start that puts the playhead at t now. With the parent at 10, scale 2 and
        // t 3, the start is 10 - 3/2 = 8.5; reversed with a total of 5 it is 10 - (5 - 3)/2 = 9. A
        // paused animation is measured from the moment it was paused.
        _startTime = base - (_reversed ? _totalDuration - t : t) / _timeScale;
        // A dirty parent is taken to have its ancestors marked already, so the walk up is skipped.
        if (!_timeline->_dirty) _uncache(false);
        // Under an inactive parent, the ancestors below the root are seated again at their own
        // time, which refits their starts and enables disabled ones. The root has no _timeline, so
        // the loop stops there.
        if (!_timeline->_active) {
            for (SimpleTimeline* tl = _timeline.get(); tl && tl->_timeline; tl = tl->_timeline.get())
                tl->totalTime(tl->_totalTime, true);
        }
    }
    // Seeking a disabled animation puts it back in its parent's list before it renders.
    if (_gc) _enabled(true, false);
    if (_totalTime != t) render(t, suppressEvents, false);
    return *this;
}

Animation& Animation::timeScale(double v) {
    // The scale is a divisor here and in _seat, so 0 and NaN become a tiny positive number.
    if (v == 0 || std::isnan(v)) v = 0.000001;
    if (_timeline && _timeline->smoothChildTiming) {
        double base = !std::isnan(_pauseTime) ? _pauseTime : _timeline->_totalTime;
        // Keeps the playhead still while the speed changes: at parent time 10 with start 4, going
        // from scale 1 to 2 gives 10 - 6 * 1 / 2 = 7, and (10 - 7) * 2 is still 6.
        _startTime = base - (base - _startTime) * _timeScale / v;
    }
    _timeScale = v;
    return _uncache(false);
}

Animation& Animation::reversed(bool v) {
    if (v != _reversed) {
        _reversed = v;
        // The total time stays the same, but _seat measures it from the other end, so _startTime
        // changes.
        totalTime(_totalTime, true);
    }
    return *this;
}

Animation& Animation::paused(bool v) {
    if (v != _paused && _timeline) {
        if (!v && _timeline->smoothChildTiming) {
            // The start moves by the length of the pause: paused at 4 and resumed at 9, it shifts
            // by 5 and no progress is lost.
            _startTime += _timeline->rawTime() - _pauseTime;
            _uncache(false);
        }
        _pauseTime = v ? _timeline->rawTime() : kNaN;
        _paused = v;
        // Active only strictly between the ends: at 0 or at the total the flag is false, even when
        // not paused.
        _active = !v && _totalTime > 0 && _totalTime < _totalDuration;
    }
    if (_gc && !v) _enabled(true, false);
    return *this;
}

Value Animation::eventCallback(std::string_view type) const {
    return vars.get(type);
}

Animation& Animation::eventCallback(std::string_view type, const Value& callback, const Value& params) {
    if (type.substr(0, 2) != "on") return *this;
    if (callback.isNullish()) {
        if (vars.isObject())
            vars.asObject()->remove(type);
        else
            vars.set(type, Value());
    } else {
        vars.set(type, callback);
        // The list is kept as given: "{self}" is put in place at each call (see
        // _callFunction), so the caller's array is never changed and the tween
        // does not hold itself through its own settings.
        vars.set(std::string(type) + "Params", params);
    }
    // _onUpdate is a ready copy of this setting and must change with it; a value that is not a
    // function clears it.
    if (type == "onUpdate") _onUpdate = callback.isFunction() ? callback.asFunction() : nullptr;
    return *this;
}

void Animation::render(double, bool, bool) {}

Animation& Animation::invalidate() {
    return *this;
}

// _gc is the opposite of enabled. `timeline` tells whether the animation is in a list now, so
// enabling or disabling twice neither inserts nor removes again. With ignoreTimeline only the
// flags change.
bool Animation::_enabled(bool enabled, bool ignoreTimeline) {
    _gc = !enabled;
    _active = enabled && !_paused && _totalTime > 0 && _totalTime < _totalDuration;
    if (!ignoreTimeline) {
        if (enabled && !timeline)
            _timeline->insert(self(), _startTime - _delay);
        else if (!enabled && timeline)
            _timeline->_remove(*this, true);
    }
    return false;
}

// Ignores both arguments and disables the whole animation.
bool Animation::_kill(const Value&, const Value&) {
    return _enabled(false, false);
}

Animation& Animation::_uncache(bool includeSelf) {
    // Follows `timeline`, not the kept `_timeline`, so a removed animation does not mark its
    // former parent dirty.
    Animation* a = includeSelf ? this : timeline;
    while (a) {
        a->_dirty = true;
        a = a->timeline;
    }
    return *this;
}

void Animation::_updateRoot() {
    if (!_rootTimeline) return;
    _rootFrame += 1;
    // Keep the roots for the frame: a callback may reset the engine.
    SimpleTimelinePtr seconds = _rootTimeline;
    SimpleTimelinePtr frames = _rootFramesTimeline;
    // Root time is computed afresh from the clock instead of added up per frame, so slow frames
    // cause no drift.
    seconds->render((platform::utils::getTimer() / 1000.0 - seconds->_startTime) * seconds->_timeScale, false,
                    false);
    frames->render((_rootFrame - frames->_startTime) * frames->_timeScale, false, false);
    // A failing "tick" listener must not cut the frame short: the garbage pass
    // and the stage's later listeners (the scene's render) still run.
    try {
        ticker()->dispatchEvent(_tickEvent);
    } catch (...) {
        _reportUncaught(std::current_exception());
    }
}

bool Animation::_callback(Callback which) {
    auto i = static_cast<size_t>(which);
    Value cb = vars.get(kCallbackNames[i]);
    if (!cb.isFunction()) return false;
    _callFunction(*cb.asFunction(), vars.get(kParamsNames[i]));
    return true;
}

void Animation::_callFunction(const platform::lang::Function& f, const Value& params) {
    if (!params.isArray() || params.asArray()->length() == 0) {
        f.call();
        return;
    }
    // A copy: the callee may change the list while it runs. Short lists stay on the stack.
    const auto& items = params.asArray()->items();
    static const Value selfMark("{self}");
    std::array<Value, 8> small;
    std::vector<Value> large;
    std::span<Value> args;
    // Up to 8 arguments use the array; 9 or more go to the vector.
    if (items.size() <= small.size()) {
        args = std::span<Value>(small.data(), items.size());
    } else {
        large.resize(items.size());
        args = large;
    }
    // The list ["{self}", 5] becomes a call with this animation and 5, while the stored list keeps
    // its marker.
    for (size_t k = 0; k < items.size(); ++k)
        args[k] = items[k].strictEquals(selfMark) ? Value(self()) : items[k];
    f.call(args);
}

} // namespace tween::core
