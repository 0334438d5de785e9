#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"
#include "tween/core/Forward.h"

#include <exception>
#include <string_view>

namespace platform::display {
class Shape;
}
namespace platform::events {
class Event;
}

namespace tween::core {

// Everything that plays over time: a playhead, a duration, a delay, a time
// scale, paused and reversed states, the settings object and its callbacks.
// Animations live in the doubly linked child list of a SimpleTimeline; the two
// roots (seconds and frames) are advanced by the ticker once per frame.
//
// The property-like operations read when called without an argument and write
// (returning the animation for chaining) when called with one.
//
// Instances are always owned by std::shared_ptr: construction inserts the new
// animation into a root timeline, so it is done by the factories of the
// subclasses after the object exists (see _construct).
class Animation : public platform::lang::NativeObject {
  public:
    using Value = platform::lang::Value;

    static constexpr double version = 12;

    ~Animation() override;

    Animation& play();
    Animation& play(const Value& from, bool suppressEvents = true);
    Animation& pause();
    Animation& pause(const Value& atTime, bool suppressEvents = true);
    Animation& resume();
    Animation& resume(const Value& from, bool suppressEvents = true);
    Animation& seek(const Value& time, bool suppressEvents = true);
    // With includeDelay the delay runs again before the animation starts over.
    Animation& restart(bool includeDelay = false, bool suppressEvents = true);
    Animation& reverse();
    Animation& reverse(const Value& from, bool suppressEvents = true);
    Animation& kill(const Value& vars = Value::null(), const Value& target = Value::null());

    double delay() const { return _delay; }
    Animation& delay(double v);
    double startTime() const { return _startTime; }
    Animation& startTime(double v);
    double duration();
    Animation& duration(double v);
    virtual double totalDuration();
    virtual Animation& totalDuration(double v);
    double time() const { return _time; }
    virtual Animation& time(double v, bool suppressEvents = false);
    double totalTime() const { return _totalTime; }
    Animation& totalTime(double t, bool suppressEvents = false);
    double timeScale() const { return _timeScale; }
    Animation& timeScale(double v);
    bool reversed() const { return _reversed; }
    Animation& reversed(bool v);
    bool paused() const { return _paused; }
    Animation& paused(bool v);

    // The setting named by type ("onComplete", ...).
    Value eventCallback(std::string_view type) const;
    // A null callback deletes the setting. Types that do not begin with "on" change nothing.
    Animation& eventCallback(std::string_view type, const Value& callback,
                             const Value& params = Value::null());

    virtual void render(double time, bool suppressEvents = false, bool force = false);
    virtual Animation& invalidate();
    virtual bool _enabled(bool enabled, bool ignoreTimeline = false);
    virtual bool _kill(const Value& vars = Value::null(), const Value& target = Value::null());
    Animation& _uncache(bool includeSelf);

    // The ticker's frame listener: renders both roots, then dispatches "tick".
    static void _updateRoot();
    // The hidden display object whose "enterFrame" drives the engine and which
    // dispatches "tick" after every frame update.
    static const std::shared_ptr<platform::display::Shape>& ticker();

    std::shared_ptr<Animation> self() { return std::static_pointer_cast<Animation>(shared_from_this()); }

    const platform::lang::ClassInfo& classInfo() const override;
    static platform::lang::ClassInfo& staticClassInfo();

    // Engine state shared with the timeline, the tweens and the registry.
    double _delay;
    // NOTE: not owning; valid only while this animation is in a child list.
    Animation* _prev = nullptr;
    bool _reversed = false;
    bool _active = false;
    // Kept after removal so a disabled animation can go back into the same parent.
    std::shared_ptr<SimpleTimeline> _timeline;
    double _rawPrevTime;
    Value data;
    Value vars;
    double _totalTime;
    double _time;
    // The parent while this animation is in its child list, else null.
    SimpleTimeline* timeline = nullptr;
    bool _initted = false;
    bool _paused = false;
    double _startTime;
    bool _dirty = false;
    // Owning, and left as it was on removal: a timeline walk that reached a
    // removed child goes on from it.
    std::shared_ptr<Animation> _next;
    platform::lang::FunctionPtr _onUpdate;
    double _pauseTime;
    double _duration;
    double _totalDuration;
    bool _gc = false;
    double _timeScale;

    static SimpleTimelinePtr _rootTimeline;
    static SimpleTimelinePtr _rootFramesTimeline;
    static double _rootFrame;
    static std::shared_ptr<platform::events::Event> _tickEvent;

    // Drops the ticker, both roots and every animation in them (shutdown, and tests).
    static void _resetRoots();
    // Sends an error that a callback let escape during a frame to the runtime's
    // uncaught-error path.
    static void _reportUncaught(std::exception_ptr error);

  protected:
    Animation();
    // The construction steps of an animation; needs shared ownership to exist.
    void _construct(double duration, const Value& vars);
    // totalTime without counting negative times back from the end.
    Animation& _seat(double t, bool suppressEvents);
    enum class Callback { Start, Update, Complete, ReverseComplete, Repeat };
    // Calls the callback setting with its "...Params" setting as the argument
    // list; "{self}" elements stand for this animation. Returns whether one ran.
    bool _callback(Callback which);
    void _callFunction(const platform::lang::Function& f, const Value& params);
};

} // namespace tween::core
