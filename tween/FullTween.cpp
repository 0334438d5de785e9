/*
 * Builds repeating tweens, acts on whole groups of them, and converts between total time and the
 * position inside one cycle. The creation functions end in create(), which activates the plugins,
 * constructs the base tween, reads the repeat settings and then attaches the listeners named in
 * the settings. Group functions first collect a list from the two root timelines, then walk it
 * backwards. _duration, _repeat, _repeatDelay, _yoyo and _cycle together define where a total time
 * falls, so the render hooks, progress() and time() must use the same cycle arithmetic. Events go
 * through a dispatcher that exists only once a listener is added.
 */
#include "tween/FullTween.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/EventDispatcher.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Object.h"
#include "platform/utils/Timing.h"
#include "tween/core/PropTween.h"
#include "tween/core/SimpleTimeline.h"
#include "tween/events/TweenEvent.h"
#include "tween/plugins/AutoAlphaPlugin.h"
#include "tween/plugins/BevelFilterPlugin.h"
#include "tween/plugins/BezierThroughPlugin.h"
#include "tween/plugins/BlurFilterPlugin.h"
#include "tween/plugins/ColorMatrixFilterPlugin.h"
#include "tween/plugins/ColorTransformPlugin.h"
#include "tween/plugins/DropShadowFilterPlugin.h"
#include "tween/plugins/EndArrayPlugin.h"
#include "tween/plugins/FrameLabelPlugin.h"
#include "tween/plugins/GlowFilterPlugin.h"
#include "tween/plugins/HexColorsPlugin.h"
#include "tween/plugins/RemoveTintPlugin.h"
#include "tween/plugins/RoundPropsPlugin.h"
#include "tween/plugins/ShortRotationPlugin.h"
#include "tween/plugins/VisiblePlugin.h"
#include "tween/plugins/VolumePlugin.h"

#include <array>
#include <cmath>

namespace tween {

using core::Animation;
using core::AnimationPtr;
using core::PropTween;
using core::SimpleTimeline;
using core::SimpleTimelinePtr;
using events::TweenEvent;
using platform::lang::Array;
using platform::lang::Function;
using platform::lang::Object;
using platform::lang::Value;

// Guards the plugin activation for the whole class; create() and staggerTo() check it through
// _classInit().
bool FullTween::_classInitted = false;

namespace {
// Listener settings and the event types they listen for, in enumeration order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kListenerLookup = {{
    {"onCompleteListener", "complete"},
    {"onUpdateListener", "change"},
    {"onStartListener", "start"},
    {"onRepeatListener", "repeat"},
    {"onReverseCompleteListener", "reverseComplete"},
}};

// Spreads an array into separate arguments, so [1, 2] becomes f(1, 2); with anything else, null
// included, f runs without arguments. The arguments are a local copy, so the callback may change
// the array while it runs.
void callWithList(const Function& f, const Value& params) {
    if (params.isArray()) {
        std::vector<Value> args = params.asArray()->items();
        f.call(args);
    } else {
        f.call();
    }
}

// Cycles count from 0, so under yoyo the odd ones (1, 3, 5) are those that run backwards.
bool isOdd(int cycle) {
    return (cycle & 1) != 0;
}
} // namespace

void FullTween::_classInit() {
    if (_classInitted) return;
    // Set before activating, so a nested call during the activation returns at once instead of
    // starting it again.
    _classInitted = true;
    // The standard set, in its order of activation.
    using plugins::TweenPlugin;
    TweenPlugin::activate({
        TweenPlugin::classOf<plugins::AutoAlphaPlugin>(),
        TweenPlugin::classOf<plugins::EndArrayPlugin>(),
        TweenPlugin::classOf<plugins::FramePlugin>(),
        TweenPlugin::classOf<plugins::RemoveTintPlugin>(),
        TweenPlugin::classOf<plugins::TintPlugin>(),
        TweenPlugin::classOf<plugins::VisiblePlugin>(),
        TweenPlugin::classOf<plugins::VolumePlugin>(),
        TweenPlugin::classOf<plugins::BevelFilterPlugin>(),
        TweenPlugin::classOf<plugins::BezierPlugin>(),
        TweenPlugin::classOf<plugins::BezierThroughPlugin>(),
        TweenPlugin::classOf<plugins::BlurFilterPlugin>(),
        TweenPlugin::classOf<plugins::ColorMatrixFilterPlugin>(),
        TweenPlugin::classOf<plugins::ColorTransformPlugin>(),
        TweenPlugin::classOf<plugins::DropShadowFilterPlugin>(),
        TweenPlugin::classOf<plugins::FrameLabelPlugin>(),
        TweenPlugin::classOf<plugins::GlowFilterPlugin>(),
        TweenPlugin::classOf<plugins::HexColorsPlugin>(),
        TweenPlugin::classOf<plugins::RoundPropsPlugin>(),
        TweenPlugin::classOf<plugins::ShortRotationPlugin>(),
    });
}

// Only clears the guard, so the next create() or staggerTo() runs the activation again; it does
// not deactivate a plugin.
void FullTween::_resetStatics() {
    _classInitted = false;
}

platform::lang::ClassInfo& FullTween::staticClassInfo() {
    // Built on the first call, which also makes sure that the parent's info is there, whatever the
    // order in which the program's statics are initialised.
    static platform::lang::ClassInfo info("tween::FullTween", &BasicTween::staticClassInfo());
    return info;
}

const platform::lang::ClassInfo& FullTween::classInfo() const {
    return staticClassInfo();
}

// The order matters: construction comes first because the repeat settings and listeners are read
// from the tween's own vars, and the listeners come last because they need the finished tween.
FullTweenPtr FullTween::create(const Value& target, double duration, const Value& vars) {
    _classInit();
    // The constructor is protected, so std::make_shared could not reach it; a member function can
    // call new directly.
    FullTweenPtr tween(new FullTween());
    tween->_constructTween(target, duration, vars);
    tween->_readRepeatSettings();
    // Construction ran while _repeat was still 0, so a total duration cached by then would lack
    // the repeats. The flag makes totalDuration() work it out afresh.
    tween->_dirty = true;
    bool anyListener = false;
    // A cheap test for truthy settings. It is looser than _initDispatcher(), which accepts
    // functions only, so _dispatcher can still be null afterwards and is checked again below.
    for (auto& [key, type] : kListenerLookup)
        anyListener = anyListener || tween->vars.get(key).toBoolean();
    if (anyListener) {
        tween->_initDispatcher();
        // The immediate render above ran before the dispatcher existed.
        if (tween->_duration == 0 && tween->_delay == 0 && tween->vars.get("immediateRender").toBoolean() &&
            tween->_dispatcher) {
            // A tween without duration and delay that renders immediately is finished already, so
            // its listeners get the update and the completion now, in that order.
            tween->_dispatcher->dispatchEvent(std::make_shared<TweenEvent>(TweenEvent::UPDATE));
            tween->_dispatcher->dispatchEvent(std::make_shared<TweenEvent>(TweenEvent::COMPLETE));
        }
    }
    return tween;
}

void FullTween::_readRepeatSettings() {
    _yoyo = vars.get("yoyo").looseEquals(Value(true));
    _repeat = vars.get("repeat").toInt32();
    double repeatDelay = vars.get("repeatDelay").toNumber();
    // A delay that converts to NaN counts as no delay; otherwise NaN would spread through the
    // cycle length into each computed time.
    _repeatDelay = (repeatDelay == 0 || std::isnan(repeatDelay)) ? 0 : repeatDelay;
}

FullTweenPtr FullTween::to(const Value& target, double duration, const Value& vars) {
    return create(target, duration, vars);
}

FullTweenPtr FullTween::from(const Value& target, double duration, const Value& vars) {
    return create(target, duration, _fromVars(vars));
}

FullTweenPtr FullTween::fromTo(const Value& target, double duration, const Value& fromVars,
                               const Value& toVars) {
    return create(target, duration, _fromToVars(fromVars, toVars));
}

// Goes through a tween of duration 0 instead of writing to the target directly, so the settings
// are handled as in other tweens.
FullTweenPtr FullTween::set(const Value& target, const Value& vars) {
    return create(target, 0, vars);
}

// The callback doubles as the tween's target. killDelayedCallsTo() finds the call by that, and
// selected() tells delayed calls from other tweens by comparing target and onComplete.
FullTweenPtr FullTween::delayedCall(double delay, const Value& callback, const Value& params,
                                    bool useFrames) {
    return create(callback, 0, _delayedCallVars(delay, callback, params, useFrames));
}

// Start delays grow by `stagger` from the settings' own delay: with delay 1, stagger 0.2 and three
// targets they are 1, 1.2 and 1.4. Targets that are not an array count as an empty list, which
// creates nothing and so never runs onCompleteAll.
std::vector<FullTweenPtr> FullTween::staggerTo(const Value& targets, double duration, const Value& varsArg,
                                               double stagger, const Value& onCompleteAll,
                                               const Value& onCompleteAllParams) {
    _classInit();
    Value vars = _prepVars(varsArg);
    std::vector<Value> list;
    if (targets.isArray()) list = targets.asArray()->items();
    std::vector<FullTweenPtr> result;
    double d = vars.get("delay").toNumber();
    double delay = (d == 0 || std::isnan(d)) ? 0 : d;
    for (size_t i = 0; i < list.size(); ++i) {
        // Each target gets its own settings object, because delay and onComplete are overwritten
        // below and must not leak into the shared settings or a neighbour's tween. The copy is
        // shallow, member by member.
        auto copy = Object::make();
        if (vars.isObject())
            for (auto& [k, v] : vars.asObject()->members())
                copy->set(k, v);
        copy->set("delay", Value(delay));
        // Tied to the last position in the list, not to whichever tween finishes last.
        if (i + 1 == list.size() && !onCompleteAll.isNullish()) {
            // Runs the settings' own onComplete first (read from the shared
            // settings, so "{self}" stays as it is), then the group's.
            copy->set("onComplete", Value(Function::make(0, [vars, onCompleteAll,
                                                             onCompleteAllParams](std::span<const Value>) {
                          // Looked up when the tween completes, not when it is created; the lambda
                          // holds its own Value of the settings, so they outlive this function.
                          Value own = vars.get("onComplete");
                          if (own.isFunction()) callWithList(*own.asFunction(), vars.get("onCompleteParams"));
                          if (onCompleteAll.isFunction())
                              callWithList(*onCompleteAll.asFunction(), onCompleteAllParams);
                          return Value();
                      })));
        }
        result.push_back(create(list[i], duration, Value(copy)));
        delay += stagger;
    }
    return result;
}

std::vector<FullTweenPtr> FullTween::staggerFrom(const Value& targets, double duration, const Value& vars,
                                                 double stagger, const Value& onCompleteAll,
                                                 const Value& onCompleteAllParams) {
    // The settings are converted once for the whole list; staggerTo() then copies the result for
    // each target.
    return staggerTo(targets, duration, _fromVars(vars), stagger, onCompleteAll, onCompleteAllParams);
}

std::vector<FullTweenPtr> FullTween::staggerFromTo(const Value& targets, double duration,
                                                   const Value& fromVars, const Value& toVars, double stagger,
                                                   const Value& onCompleteAll,
                                                   const Value& onCompleteAllParams) {
    return staggerTo(targets, duration, _fromToVars(fromVars, toVars), stagger, onCompleteAll,
                     onCompleteAllParams);
}

void FullTween::killTweensOf(const Value& target, const Value& vars) {
    BasicTween::killTweensOf(target, vars);
}

void FullTween::killDelayedCallsTo(const Value& func) {
    // A delayed call is stored with its function as target, so killing by target reaches it.
    BasicTween::killTweensOf(func);
}

TweenList FullTween::getTweensOf(const Value& target) {
    return BasicTween::getTweensOf(target);
}

// Also counts a tween that is due at this very moment but not yet marked active: with the
// timeline's time at 3, a start time of 3 is enough, provided that the timeline itself is active.
bool FullTween::isTweening(const Value& target) {
    TweenList tweens = getTweensOf(target);
    for (size_t i = tweens.size(); i-- > 0;) {
        auto& t = *tweens[i];
        if (t._active || (t.timeline && t._startTime == t.timeline->_time && t.timeline->_active))
            return true;
    }
    return false;
}

// Entries of the seconds timeline come first, then those of the frames timeline. The list holds
// shared pointers, so an entry stays alive for the caller even when a callback removes it from its
// timeline.
std::vector<AnimationPtr> FullTween::getAllTweens(bool includeTimelines) {
    auto all = _getChildrenOf(_rootTimeline, includeTimelines);
    auto frames = _getChildrenOf(_rootFramesTimeline, includeTimelines);
    all.insert(all.end(), frames.begin(), frames.end());
    return all;
}

// Walks depth first: a nested timeline, if wanted, stands directly before its own children. A null
// timeline, as when the roots do not exist yet, gives an empty list.
std::vector<AnimationPtr> FullTween::_getChildrenOf(const SimpleTimelinePtr& timeline,
                                                    bool includeTimelines) {
    std::vector<AnimationPtr> result;
    if (!timeline) return result;
    for (AnimationPtr child = timeline->_first; child; child = child->_next) {
        if (dynamic_cast<BasicTween*>(child.get())) {
            result.push_back(child);
            continue;
        }
        // Whatever is not a BasicTween is taken to be a SimpleTimeline, which the static cast
        // below relies on; another kind of Animation would break it. Its children are collected
        // even when the timeline itself is left out.
        if (includeTimelines) result.push_back(child);
        auto nested = _getChildrenOf(std::static_pointer_cast<SimpleTimeline>(child), includeTimelines);
        result.insert(result.end(), nested.begin(), nested.end());
    }
    return result;
}

namespace {
// Which entries the group functions act on.
bool selected(const Animation& entry, bool tweens, bool delayedCalls, bool timelines) {
    if (tweens && delayedCalls && timelines) return true;
    auto* tween = dynamic_cast<const BasicTween*>(&entry);
    // Timelines get here only if the caller asked getAllTweens() for them, so they need no further
    // test.
    if (!tween) return true;
    bool delayedCall = tween->target.looseEquals(tween->vars.get("onComplete"));
    return delayedCall ? delayedCalls : tweens;
}
} // namespace

void FullTween::killAll(bool complete, bool tweens, bool delayedCalls, bool timelines) {
    auto all = getAllTweens(timelines);
    // Going backwards reaches the children of a nested timeline before the timeline itself.
    for (size_t i = all.size(); i-- > 0;) {
        auto& entry = *all[i];
        if (!selected(entry, tweens, delayedCalls, timelines)) continue;
        // Completing jumps to the end with events not suppressed, so completion callbacks may run
        // inside this loop; it works on the list taken above.
        if (complete)
            entry.totalTime(entry.totalDuration(), false);
        else
            entry._enabled(false, false);
    }
}

void FullTween::killChildTweensOf(const platform::display::DisplayObjectContainer& parent, bool complete) {
    // The list is taken first: completion callbacks may create or kill tweens.
    auto all = getAllTweens(false);
    for (size_t i = all.size(); i-- > 0;) {
        auto* tween = dynamic_cast<BasicTween*>(all[i].get());
        if (!tween) continue;
        auto object = tween->target.asNative<platform::display::DisplayObject>();
        if (!object) continue;
        bool below = false;
        // The climb starts at the object's parent and stops at the first match or at the top of
        // the tree, so objects at any depth are found.
        for (auto* p = object->parent(); p && !below; p = p->parent())
            below = p == &parent;
        if (!below) continue;
        if (complete)
            tween->totalTime(tween->totalDuration(), false);
        else
            tween->_enabled(false, false);
    }
}

void FullTween::pauseAll(bool tweens, bool delayedCalls, bool timelines) {
    _changePause(true, tweens, delayedCalls, timelines);
}

void FullTween::resumeAll(bool tweens, bool delayedCalls, bool timelines) {
    _changePause(false, tweens, delayedCalls, timelines);
}

void FullTween::_changePause(bool pause, bool tweens, bool delayedCalls, bool timelines) {
    auto all = getAllTweens(timelines);
    for (size_t i = all.size(); i-- > 0;)
        if (selected(*all[i], tweens, delayedCalls, timelines)) all[i]->paused(pause);
}

double FullTween::globalTimeScale() {
    return _rootTimeline ? _rootTimeline->_timeScale : 1;
}

// Changes the speed without a jump by keeping (now - start) * scale the same. At time 10 with
// start 0 and scale 1, a new scale of 2 moves the start to 10 - 10 * 1 / 2 = 5, and (10 - 5) * 2
// is still 10.
double FullTween::globalTimeScale(double value) {
    // The scale is a divisor below, so 0 and NaN are replaced by a tiny speed that is nearly a
    // standstill.
    double v = (value == 0 || std::isnan(value)) ? 0.0001 : value;
    // Creating an empty tween brings the root timelines into being, which the code below
    // dereferences.
    if (!_rootTimeline) BasicTween::create(Value(Object::make()), 0, Value(Object::make()));
    double t = platform::utils::getTimer() / 1000.0;
    auto& seconds = *_rootTimeline;
    seconds._startTime = t - (t - seconds._startTime) * seconds._timeScale / v;
    auto& frames = *_rootFramesTimeline;
    // The same shift for the frames timeline, with the frame counter as its clock instead of
    // seconds.
    frames._startTime = _rootFrame - (_rootFrame - frames._startTime) * frames._timeScale / v;
    seconds._timeScale = frames._timeScale = v;
    return v;
}

double FullTween::_renderTotalDuration() {
    return _dirty ? totalDuration() : _totalDuration;
}

// Returns whether the final cycle runs backwards, in which case the tween ends on its start
// values: true for yoyo with repeat 1, false with repeat 2.
bool FullTween::_enterLastCycle() {
    _cycle = _repeat;
    return _yoyo && isOdd(_cycle);
}

void FullTween::_enterFirstCycle() {
    _cycle = 0;
}

// Splits the total time into _cycle and _time. With duration 2 and repeat delay 1 a cycle takes 3,
// so total 7 gives cycle 2 and time 1. Total 5.5 gives cycle 1 and 2.5, held at 2; under yoyo it
// becomes 2 - 2.5 = -0.5, held at 0.
void FullTween::_placeInCycle() {
    if (_repeat == 0) return;
    double cycleLength = _duration + _repeatDelay;
    // The conversion drops the fraction. At total 6 with cycle length 3 it gives exactly 2, which
    // the next step takes back to 1, so the end of cycle 1 is shown before cycle 2 begins.
    _cycle = Value(_totalTime / cycleLength).toInt32();
    // The very end of a cycle still belongs to it.
    if (_cycle != 0 && _cycle == _totalTime / cycleLength) --_cycle;
    _time = _totalTime - _cycle * cycleLength;
    if (_yoyo && isOdd(_cycle)) _time = _duration - _time;
    // Inside a repeat delay the playhead rests where the cycle ended.
    if (_time > _duration)
        _time = _duration;
    else if (_time < 0)
        _time = 0;
}

void FullTween::_dispatchTweenEvent(TweenEventKind kind) {
    if (!_dispatcher) return;
    // Indexed by the numeric value of TweenEventKind, so the entries must stay in the order of its
    // enumerators.
    static constexpr std::array<const char*, 5> kTypes = {TweenEvent::START, TweenEvent::UPDATE,
                                                          TweenEvent::REPEAT, TweenEvent::COMPLETE,
                                                          TweenEvent::REVERSE_COMPLETE};
    // Keep the dispatcher: a listener may drop the tween's last other owner.
    auto dispatcher = _dispatcher;
    dispatcher->dispatchEvent(std::make_shared<TweenEvent>(kTypes[static_cast<size_t>(kind)]));
}

// Takes the repeat settings from vars again, so values given through repeat(), repeatDelay() or
// yoyo() are replaced by those in vars.
core::Animation& FullTween::invalidate() {
    _readRepeatSettings();
    // Cleared first because _initDispatcher() only ever raises the flag.
    _hasUpdateListener = false;
    _initDispatcher();
    _uncache(true);
    return BasicTween::invalidate();
}

FullTween& FullTween::updateTo(const Value& newVars, bool resetDuration) {
    // Saved first, since the continuation below must use the ratio from before the tween is
    // rendered or initialised again.
    double r = ratio;
    // Only a tween whose start already lies in the past is moved to the present; one still waiting
    // keeps its start time.
    if (resetDuration && timeline && _startTime < _timeline->_time) {
        _startTime = _timeline->_time;
        // The playhead starts over too: left at the end of an earlier run, a
        // first frame that comes after the whole duration would find it already
        // there and render nothing, leaving the target short of its new end.
        _time = _totalTime = 0;
        _cycle = 0;
        _rawPrevTime = -1;
        _uncache(false);
        if (_gc)
            _enabled(true, false);
        else
            _timeline->insert(self(), _startTime - _delay);
    }
    if (newVars.isObject())
        for (auto& [k, v] : newVars.asObject()->members())
            vars.set(k, v);
    if (!_initted) return *this;
    if (resetDuration) {
        _initted = false;
        return *this;
    }
    if (_notifyPluginsOfEnabled && _firstPT && _onPluginEvent)
        _onPluginEvent(plugins::PluginEvent::Disable, *this);
    // At a ratio of exactly 1 (an overshooting ease passes it before the end) no
    // smooth continuation exists: start over from the start values in place.
    if (_time / _duration > 0.998 || r == 1) {
        // Rendering at 0 puts the start values back on the target, and with _initted cleared the
        // render at the old time initialises again from them, now with the new settings.
        double prevTime = _time;
        render(0, true, false);
        _initted = false;
        render(prevTime, true, false);
    } else if (_time > 0) {
        _initted = false;
        _init();
        // Stretches each change so the value does not jump. After _init() s is the current value:
        // at 40 with new end 100 and ratio 0.25, c goes from 60 to 80 and s to 20, so 20 + 80 *
        // 0.25 is still 40 and the end is still 100. A ratio of 1, which would divide by zero, was
        // handled above.
        double k = 1 / (1 - r);
        for (PropTween* pt = _firstPT.get(); pt; pt = pt->_next.get()) {
            double end = pt->s + pt->c;
            pt->c *= k;
            pt->s = end - pt->c;
        }
    }
    return *this;
}

double FullTween::totalDuration() {
    if (_dirty) {
        // Delays lie only between cycles: duration 2, repeat 3 and delay 0.5 give 2 * 4 + 0.5 * 3
        // = 9.5. An endless tween gets a huge finite length, so arithmetic on it stays finite.
        _totalDuration = _repeat == -1 ? 999999999999 : _duration * (_repeat + 1) + _repeatDelay * _repeat;
        _dirty = false;
    }
    return _totalDuration;
}

// The inverse of the getter: 9.5 with repeat 3 and delay 0.5 gives a duration of (9.5 - 1.5) / 4 =
// 2. An endless tween is left unchanged, which also avoids dividing by -1 + 1 = 0.
core::Animation& FullTween::totalDuration(double value) {
    if (_repeat == -1) return *this;
    return duration((value - _repeat * _repeatDelay) / (_repeat + 1));
}

FullTween& FullTween::progress(double value) {
    double x = _duration * value;
    double cycleStart = _cycle * (_duration + _repeatDelay);
    totalTime(_yoyo && isOdd(_cycle) ? (_duration - x) + cycleStart : x + cycleStart, false);
    return *this;
}

double FullTween::totalProgress() {
    return _totalTime / totalDuration();
}

FullTween& FullTween::totalProgress(double value) {
    totalTime(totalDuration() * value, false);
    return *this;
}

core::Animation& FullTween::time(double value, bool suppressEvents) {
    if (_dirty) totalDuration();
    // Capped so that a large value stops at the end of this cycle instead of spilling into the
    // next.
    if (value > _duration) value = _duration;
    double cycleStart = _cycle * (_duration + _repeatDelay);
    if (_yoyo && isOdd(_cycle))
        value = (_duration - value) + cycleStart;
    else if (_repeat != 0)
        value = value + cycleStart;
    return totalTime(value, suppressEvents);
}

FullTween& FullTween::repeat(int value) {
    _repeat = value;
    // The total duration depends on the count, so the cached value must not be used again.
    _uncache(true);
    return *this;
}

FullTween& FullTween::repeatDelay(double value) {
    _repeatDelay = value;
    _uncache(true);
    return *this;
}

// Needs no _uncache(), since the direction of the cycles does not alter the total duration.
FullTween& FullTween::yoyo(bool value) {
    _yoyo = value;
    return *this;
}

// The dispatcher is made on first use with this tween as its target; tweens nobody listens to do
// without one.
void FullTween::addEventListener(std::string_view type, const platform::lang::FunctionPtr& listener,
                                 bool useCapture, int priority, bool useWeakReference) {
    if (!_dispatcher) _dispatcher = std::make_shared<platform::events::EventDispatcher>(this);
    // Rendering asks for this flag through _wantsChangeEvents(), so the frequent change events are
    // sent only when somebody may want them.
    if (type == TweenEvent::UPDATE) _hasUpdateListener = true;
    _dispatcher->addEventListener(type, listener, useCapture, priority, useWeakReference);
}

void FullTween::removeEventListener(std::string_view type, const platform::lang::FunctionPtr& listener,
                                    bool useCapture) {
    if (_dispatcher) _dispatcher->removeEventListener(type, listener, useCapture);
}

bool FullTween::dispatchEvent(const platform::events::EventPtr& event) {
    return _dispatcher ? _dispatcher->dispatchEvent(event) : false;
}

bool FullTween::hasEventListener(std::string_view type) const {
    return _dispatcher ? _dispatcher->hasEventListener(type) : false;
}

bool FullTween::willTrigger(std::string_view type) const {
    return _dispatcher ? _dispatcher->willTrigger(type) : false;
}

// Registers those listener settings that are functions and returns whether there were any. An
// existing dispatcher is reused, so listeners added by hand stay.
bool FullTween::_initDispatcher() {
    bool added = false;
    for (auto& [key, type] : kListenerLookup) {
        Value listener = vars.get(key);
        if (!listener.isFunction()) continue;
        if (!_dispatcher) _dispatcher = std::make_shared<platform::events::EventDispatcher>(this);
        // The last argument makes the reference weak: the tween's vars hold the function, not the
        // dispatcher.
        _dispatcher->addEventListener(type, listener.asFunction(), false, 0, true);
        if (type == TweenEvent::UPDATE) _hasUpdateListener = true;
        added = true;
    }
    return added;
}

} // namespace tween
