/*
 * Extends the basic tween with cycles and events by overriding hooks rather than the rendering
 * itself: the base class can ask for the total duration, have the playhead placed in a cycle and
 * have events sent. Position exists in two forms, the total time over all cycles and pauses, and
 * _time inside one cycle, with _cycle linking the two. Tweens are made through the static
 * functions, and the bulk functions work on the root timelines that the tweens share.
 */
#pragma once

#include "platform/events/IEventDispatcher.h"
#include "tween/BasicTween.h"

#include <memory>
#include <vector>

namespace platform::events {
// A forward declaration is enough, as the header only holds a shared_ptr to it.
class EventDispatcher;
}

namespace platform::display {
class DisplayObjectContainer;
}

namespace tween {

// A tween that repeats (endlessly with repeat -1), optionally with a pause
// between cycles and with every other cycle backwards (yoyo), and that
// dispatches TweenEvents to listeners. Its static side creates tweens, staggers
// them over lists of targets and acts on all tweens at once.
class FullTween : public BasicTween, public platform::events::IEventDispatcher {
  public:
    static constexpr double version = 12;

    // The way to make a tween: the constructor is protected because a bare object lacks its
    // settings, repeat values and listeners.
    static FullTweenPtr create(const Value& target, double duration, const Value& vars);

    static FullTweenPtr to(const Value& target, double duration, const Value& vars);
    static FullTweenPtr from(const Value& target, double duration, const Value& vars);
    static FullTweenPtr fromTo(const Value& target, double duration, const Value& fromVars,
                               const Value& toVars);
    static FullTweenPtr set(const Value& target, const Value& vars);
    // The returned tween can be paused or killed like others before the callback is due.
    static FullTweenPtr delayedCall(double delay, const Value& callback, const Value& params = Value::null(),
                                    bool useFrames = false);

    // One tween per target of the list, each `stagger` after the previous one;
    // onCompleteAll runs when the last one of the list completes.
    static std::vector<FullTweenPtr> staggerTo(const Value& targets, double duration, const Value& vars,
                                               double stagger = 0, const Value& onCompleteAll = Value::null(),
                                               const Value& onCompleteAllParams = Value::null());
    // As staggerTo(), with the settings first converted so that the given values are the starting
    // ones.
    static std::vector<FullTweenPtr> staggerFrom(const Value& targets, double duration, const Value& vars,
                                                 double stagger = 0,
                                                 const Value& onCompleteAll = Value::null(),
                                                 const Value& onCompleteAllParams = Value::null());
    static std::vector<FullTweenPtr> staggerFromTo(const Value& targets, double duration,
                                                   const Value& fromVars, const Value& toVars,
                                                   double stagger = 0,
                                                   const Value& onCompleteAll = Value::null(),
                                                   const Value& onCompleteAllParams = Value::null());
    // Second names of the stagger functions.
    static std::vector<FullTweenPtr> allTo(const Value& targets, double duration, const Value& vars,
                                           double stagger = 0, const Value& onCompleteAll = Value::null(),
                                           const Value& onCompleteAllParams = Value::null()) {
        return staggerTo(targets, duration, vars, stagger, onCompleteAll, onCompleteAllParams);
    }
    static std::vector<FullTweenPtr> allFrom(const Value& targets, double duration, const Value& vars,
                                             double stagger = 0, const Value& onCompleteAll = Value::null(),
                                             const Value& onCompleteAllParams = Value::null()) {
        return staggerFrom(targets, duration, vars, stagger, onCompleteAll, onCompleteAllParams);
    }
    static std::vector<FullTweenPtr> allFromTo(const Value& targets, double duration, const Value& fromVars,
                                               const Value& toVars, double stagger = 0,
                                               const Value& onCompleteAll = Value::null(),
                                               const Value& onCompleteAllParams = Value::null()) {
        return staggerFromTo(targets, duration, fromVars, toVars, stagger, onCompleteAll,
                             onCompleteAllParams);
    }

    static void killTweensOf(const Value& target, const Value& vars = Value::null());
    static void killDelayedCallsTo(const Value& func);
    static TweenList getTweensOf(const Value& target);

    // True also for a tween that is due right now but has not been marked active yet.
    static bool isTweening(const Value& target);
    // Nested timelines are searched in either case; the flag only decides whether they appear in
    // the result themselves.
    static std::vector<core::AnimationPtr> getAllTweens(bool includeTimelines = false);
    static std::vector<core::AnimationPtr> _getChildrenOf(const core::SimpleTimelinePtr& timeline,
                                                          bool includeTimelines);
    // With `complete` the chosen entries jump to their end and may fire callbacks; without it they
    // are just disabled. The three flags choose the kinds of entry.
    static void killAll(bool complete = false, bool tweens = true, bool delayedCalls = true,
                        bool timelines = true);
    // Kills the tweens of every classic display object below `parent` (not of
    // `parent` itself); scene-graph objects never match.
    static void killChildTweensOf(const platform::display::DisplayObjectContainer& parent,
                                  bool complete = false);
    static void pauseAll(bool tweens = true, bool delayedCalls = true, bool timelines = true);
    static void resumeAll(bool tweens = true, bool delayedCalls = true, bool timelines = true);
    // Shared by pauseAll() and resumeAll(), which pass all flags themselves; the differing default
    // for delayedCalls matters only to direct calls.
    static void _changePause(bool pause, bool tweens = true, bool delayedCalls = false,
                             bool timelines = true);
    static double globalTimeScale();
    // Returns the scale really applied, which is 0.0001 when given 0 or NaN.
    static double globalTimeScale(double value);

    core::Animation& invalidate() override;
    // Copies new settings into the running tween; with resetDuration it starts
    // over from now with its full duration, its playhead back at the start
    // (onStart runs again at its first frame).
    FullTween& updateTo(const Value& vars, bool resetDuration = false);

    using Animation::totalDuration;
    double totalDuration() override;
    // Keeps the repeat count and the delays and changes the length of one cycle to fit.
    core::Animation& totalDuration(double value) override;
    // Position in the current cycle only. In a backward yoyo cycle it falls, because _time is
    // already mirrored there.
    double progress() const { return _time / _duration; }
    FullTween& progress(double value);
    // Covers all cycles and the pauses between them. Not const, because it may refresh the cached
    // total duration.
    double totalProgress();
    FullTween& totalProgress(double value);
    using Animation::time;
    // Sets the time within the current cycle, not the total time; the cycle number stays as the
    // starting point.
    core::Animation& time(double value, bool suppressEvents = false) override;
    int repeat() const { return _repeat; }
    // Changes this tween but not its vars, so invalidate() goes back to the count in vars.
    FullTween& repeat(int value);
    double repeatDelay() const { return _repeatDelay; }
    FullTween& repeatDelay(double value);
    bool yoyo() const { return _yoyo; }
    FullTween& yoyo(bool value);

    void addEventListener(std::string_view type, const platform::lang::FunctionPtr& listener,
                          bool useCapture = false, int priority = 0, bool useWeakReference = false) override;
    void removeEventListener(std::string_view type, const platform::lang::FunctionPtr& listener,
                             bool useCapture = false) override;
    bool dispatchEvent(const platform::events::EventPtr& event) override;
    bool hasEventListener(std::string_view type) const override;
    bool willTrigger(std::string_view type) const override;
    bool _initDispatcher();

    const platform::lang::ClassInfo& classInfo() const override;
    static platform::lang::ClassInfo& staticClassInfo();

    // Null until the first listener is added; the event functions then return false or do nothing.
    std::shared_ptr<platform::events::EventDispatcher> _dispatcher;
    bool _yoyo = false;
    // Raised when a listener for the change event is added, so that rendering can skip these
    // events otherwise.
    bool _hasUpdateListener = false;
    // Counts from 0, so it reaches _repeat in the last cycle of a tween that ends.
    int _cycle = 0;
    // Pause between two cycles, in the same unit as the duration; none follows the last cycle.
    double _repeatDelay = 0;
    // Runs after the first one: 2 plays three times, 0 once, and -1 without end.
    int _repeat = 0;

    // The class initialisation: activates the standard plugins once.
    static void _classInit();
    static void _resetStatics();

  protected:
    FullTween() = default;
    double _renderTotalDuration() override;
    int _cycleNumber() const override { return _cycle; }
    // Returns true when the last cycle runs backwards and so ends on the start values.
    bool _enterLastCycle() override;
    void _enterFirstCycle() override;
    // Expects _totalTime to be set and derives _cycle and _time from it.
    void _placeInCycle() override;
    bool _hasDispatcher() const override { return _dispatcher != nullptr; }
    bool _wantsChangeEvents() const override { return _hasUpdateListener; }
    void _dispatchTweenEvent(TweenEventKind kind) override;

  private:
    // Reads vars, so these must be in place before the call.
    void _readRepeatSettings();
    static bool _classInitted;
};

} // namespace tween
