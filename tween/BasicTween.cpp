/*
 * Moves properties of one target or a list of targets from their current values to given ones.
 * Construction only registers the tween under its targets; start values are read at the first
 * render that does work, when _init builds a linked list of property nodes and settles conflicts
 * with other tweens of the same target. render() turns a time into a ratio and _finishRender()
 * applies it to the nodes and runs the callbacks. The static registry finds the tweens of a target
 * for kills and overwriting. Disabled tweens are marked _gc and leave the registry later, in a
 * periodic sweep.
 */
#include "tween/BasicTween.h"

#include "platform/display/Shape.h"
#include "platform/events/Event.h"
#include "platform/lang/Array.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "tween/core/PropTween.h"
#include "tween/core/PropertyRef.h"
#include "tween/core/SimpleTimeline.h"
#include "tween/core/TweenValue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tween {

using core::NameSet;
using core::PropertyRef;
using core::PropLookup;
using core::PropTween;
using core::PropTweenPtr;
using core::TweenValue;
using platform::lang::Array;
using platform::lang::Object;
using platform::lang::Value;
using plugins::PluginEvent;

// _init takes this ease when the settings name none, so a replacement reaches tweens that have not
// started yet.
easing::EasePtr BasicTween::defaultEase = std::make_shared<easing::Ease>(nullptr, nullptr, 1, 1);
std::string BasicTween::defaultOverwrite = "auto";
std::map<std::string, plugins::TweenPlugin::PluginClass, std::less<>> BasicTween::_plugins;
bool (*BasicTween::_onPluginEvent)(PluginEvent, BasicTween&) = nullptr;
// Keyed by the target's identity. The tweens of a target share one list, and each also holds it in
// _siblings, so changes to the list are seen by them all.
std::unordered_map<const void*, BasicTween::RegistryEntry> BasicTween::_tweenLookup;
platform::lang::FunctionPtr BasicTween::_dumpGarbageListener;

namespace {
// Each tween holds its target's list in the registry and its parent timeline,
// and both hold the tween: left to the end of those statics, the tweens still
// running when the process ends (their targets and callbacks with them) would
// never be freed. Made once the first tween and the ticker exist, so after
// every static it touches, and ended before them.
void releaseTweensAtExit() {
    struct Release {
        ~Release() {
            core::Animation::_resetRoots();
            BasicTween::_resetStatics();
        }
    };
    static Release release;
}

// Spare property nodes a tween keeps: enough for the tweens started over and over.
constexpr size_t MAX_SPARE_PROP_TWEENS = 8;
// Setting names that must not be taken for properties of the target. The array size has to match
// the list: spare entries would be empty names and make an empty key reserved.
constexpr std::array<std::string_view, 35> kReserved = {"ease",
                                                        "delay",
                                                        "overwrite",
                                                        "onComplete",
                                                        "onCompleteParams",
                                                        "onCompleteScope",
                                                        "useFrames",
                                                        "runBackwards",
                                                        "startAt",
                                                        "onUpdate",
                                                        "onUpdateParams",
                                                        "onUpdateScope",
                                                        "onStart",
                                                        "onStartParams",
                                                        "onStartScope",
                                                        "onReverseComplete",
                                                        "onReverseCompleteParams",
                                                        "onReverseCompleteScope",
                                                        "onRepeat",
                                                        "onRepeatParams",
                                                        "onRepeatScope",
                                                        "easeParams",
                                                        "yoyo",
                                                        "onCompleteListener",
                                                        "onUpdateListener",
                                                        "onStartListener",
                                                        "onReverseCompleteListener",
                                                        "onRepeatListener",
                                                        "orientToBezier",
                                                        "immediateRender",
                                                        "repeat",
                                                        "repeatDelay",
                                                        "data",
                                                        "paused",
                                                        "reversed"};

// The target is a list of tweenable objects: an array whose first element is an object or null.
bool isTargetList(const Value& v) {
    // An empty array, or one that starts with a number or a string, counts as a single target
    // itself.
    if (!v.isArray() || v.asArray()->length() == 0) return false;
    Value first = v.asArray()->get(0);
    return first.isNull() || first.isObject() || first.isArray() || first.isNative() || first.isByteArray();
}

// Gives settings that can be read without checks: missing ones become an empty object, and a
// wrapper marked _isGSVars is replaced by the settings inside it.
Value plainVars(const Value& vars) {
    Value v = vars.toBoolean() ? vars : Value(Object::make());
    if (v.get("_isGSVars").toBoolean()) {
        Value inner = v.get("vars");
        return inner.isUndefined() ? Value::null() : inner;
    }
    return v;
}
} // namespace

bool BasicTween::isReserved(std::string_view key) {
    return std::find(kReserved.begin(), kReserved.end(), key) != kReserved.end();
}

// Numbers pass through unchanged, null means no overwriting, and undefined takes defaultOverwrite.
// Anything else is looked up by its text, which is why "true" and "false" are in the table; an
// unknown name gives 0.
int BasicTween::overwriteMode(const Value& setting) {
    static const std::array<std::pair<std::string_view, int>, 8> table = {{{"none", 0},
                                                                           {"all", 1},
                                                                           {"auto", 2},
                                                                           {"concurrent", 3},
                                                                           {"allOnStart", 4},
                                                                           {"preexisting", 5},
                                                                           {"true", 1},
                                                                           {"false", 0}}};
    if (TweenValue::isNumber(setting)) return setting.toInt32();
    if (setting.isNull()) return 0;
    std::string name = setting.isUndefined() ? defaultOverwrite : setting.toString();
    for (auto& [n, mode] : table)
        if (n == name) return mode;
    return 0;
}

// The ratio is not a number until _constructTween sets it to 0.
BasicTween::BasicTween() : ratio(std::numeric_limits<double>::quiet_NaN()) {}

platform::lang::ClassInfo& BasicTween::staticClassInfo() {
    static platform::lang::ClassInfo info("tween::BasicTween", &Animation::staticClassInfo());
    return info;
}

const platform::lang::ClassInfo& BasicTween::classInfo() const {
    return staticClassInfo();
}

// The shared pointer must own the tween before _constructTween runs, because that step puts the
// tween itself into the registry lists.
BasicTweenPtr BasicTween::create(const Value& target, double duration, const Value& vars) {
    BasicTweenPtr tween(new BasicTween());
    tween->_constructTween(target, duration, vars);
    return tween;
}

void BasicTween::_constructTween(const Value& targetArg, double duration, const Value& varsArg) {
    // Checked before the animation is put into a root: a tween that failed to
    // construct must not go on to play (and call its callbacks) without a target.
    if (targetArg.isNullish()) {
        throw platform::lang::Error("Cannot tween a null object. Duration: " + Value(duration).toString() +
                                    ", data: " + plainVars(varsArg).get("data").toString());
    }
    _construct(duration, varsArg);
    // The first tween installs the sweep that drops disabled tweens. The static member also serves
    // as the flag that this is done; _resetStatics clears it, so the next tween installs a new
    // one.
    if (!_dumpGarbageListener) {
        _dumpGarbageListener = platform::lang::Function::make(1, [](std::span<const Value>) {
            _dumpGarbage();
            return Value();
        });
        ticker()->addEventListener(platform::events::Event::ENTER_FRAME, _dumpGarbageListener, false, -1,
                                   true);
        releaseTweensAtExit();
    }
    ratio = 0;
    target = targetArg;
    _ease = defaultEase;
    _overwrite = overwriteMode(vars.get("overwrite"));
    auto me = selfTween();
    if (isTargetList(targetArg)) {
        // From here on, index i means the same target in _targets, _propLookup and _siblings; a
        // single target uses index 0.
        _targets = targetArg.asArray()->items();
        size_t count = _targets->size();
        _propLookup.assign(count, PropLookup());
        _siblings.assign(count, nullptr);
        for (size_t i = count; i-- > 0;) {
            _siblings[i] = _register((*_targets)[i], me, false);
            // Mode 1 stops the other tweens at once, without waiting for this one to start. The
            // higher modes wait for _initProps. A list of size 1 holds only this tween, so there
            // is nothing to stop.
            if (_overwrite == 1 && _siblings[i]->size() > 1)
                _applyOverwrite((*_targets)[i], *this, nullptr, 1, _siblings[i]);
        }
    } else {
        _propLookup.assign(1, PropLookup());
        auto it = _tweenLookup.find(targetArg.identity());
        // A target seen for the first time gets a list with just this tween, so no overwriting is
        // needed on this path.
        if (it == _tweenLookup.end() || !it->second.list) {
            auto list = std::make_shared<TweenList>(TweenList{me});
            _tweenLookup[targetArg.identity()] = RegistryEntry{targetArg, list};
            _siblings.assign(1, list);
        } else {
            _siblings.assign(1, it->second.list);
            _siblings[0]->push_back(me);
            if (_overwrite == 1) _applyOverwrite(targetArg, *this, nullptr, 1, _siblings[0]);
        }
    }
    // A zero-length tween without a delay renders at once unless immediateRender is explicitly
    // false; leaving it unset is not the same as false. The time passed is the negative delay:
    // with a delay of 2 the tween is rendered at -2, which writes its start values now while the
    // delay still has to pass.
    if (vars.get("immediateRender").toBoolean() ||
        (duration == 0 && _delay == 0 && !vars.get("immediateRender").looseEquals(Value(false))))
        render(-_delay, false, true);
}

BasicTweenPtr BasicTween::to(const Value& target, double duration, const Value& vars) {
    return create(target, duration, vars);
}

BasicTweenPtr BasicTween::from(const Value& target, double duration, const Value& vars) {
    return create(target, duration, _fromVars(vars));
}

BasicTweenPtr BasicTween::fromTo(const Value& target, double duration, const Value& fromVars,
                                 const Value& toVars) {
    return create(target, duration, _fromToVars(fromVars, toVars));
}

// With no delay the values are written before this returns, unless immediateRender is false.
BasicTweenPtr BasicTween::set(const Value& target, const Value& vars) {
    return create(target, 0, vars);
}

// The callback is also the target, so the registry can find the call again in
// killDelayedCallsTo().
BasicTweenPtr BasicTween::delayedCall(double delay, const Value& callback, const Value& params,
                                      bool useFrames) {
    return create(callback, 0, _delayedCallVars(delay, callback, params, useFrames));
}

// runBackwards makes _init swap the two ends. Rendering at once is the default here, so the target
// jumps to its "from" values even while a delay runs.
Value BasicTween::_fromVars(const Value& varsArg) {
    Value vars = _prepVars(varsArg, true);
    vars.set("runBackwards", Value(true));
    return vars;
}

// The "from" settings travel as startAt, which _init applies just before it reads the start
// values. An immediateRender given there is copied to the main tween, since nothing applies
// startAt until that tween renders.
Value BasicTween::_fromToVars(const Value& fromArg, const Value& toArg) {
    Value toVars = _prepVars(toArg);
    Value fromVars = _prepVars(fromArg);
    toVars.set("startAt", fromVars);
    if (fromVars.get("immediateRender").toBoolean()) toVars.set("immediateRender", Value(true));
    return toVars;
}

// The callback is set for both directions, so it also runs when a reversed timeline passes it.
// immediateRender is false because a delay of 0 would otherwise run the callback inside create().
// Overwriting is off so that several calls to one function can wait side by side.
Value BasicTween::_delayedCallVars(double delay, const Value& callback, const Value& params, bool useFrames) {
    return Value(Object::make({{"delay", Value(delay)},
                               {"onComplete", callback},
                               {"onCompleteParams", params},
                               {"onReverseComplete", callback},
                               {"onReverseCompleteParams", params},
                               {"immediateRender", Value(false)},
                               {"useFrames", Value(useFrames)},
                               {"overwrite", Value(0)}}));
}

// Unwraps _isGSVars settings, and fills in immediateRender only where the caller gave no value, so
// an explicit false is kept.
Value BasicTween::_prepVars(Value vars, bool immediateRender) {
    if (vars.get("_isGSVars").toBoolean()) vars = vars.get("vars");
    if (immediateRender && !vars.has("immediateRender")) vars.set("immediateRender", Value(true));
    return vars;
}

// Prepares the first render: applies startAt, picks the ease, builds the property nodes for each
// target and turns them round for a "from" tween. It also runs again after invalidate(), so old
// nodes and lookups are cleared first.
void BasicTween::_init() {
    Value startAt = vars.get("startAt");
    // The start values are in place even when one of their callbacks fails; the
    // error is passed on once this tween is prepared, not instead of it.
    std::exception_ptr startAtFailure;
    if (startAt.toBoolean()) {
        // Overwriting is off so that this helper does not kill the tween being prepared, which has
        // the same target. Rendering at once puts the values in place before _initProps reads
        // them.
        startAt.set("overwrite", Value(0));
        startAt.set("immediateRender", Value(true));
        try {
            create(target, 0, startAt);
        } catch (...) {
            startAtFailure = std::current_exception();
        }
    }
    Value ease = vars.get("ease");
    Value easeParams = vars.get("easeParams");
    // An ease object is used as it is or configured with easeParams; a function is wrapped in a
    // new Ease; anything else gives the default.
    if (auto e = ease.asNative<easing::Ease>()) {
        _ease = easeParams.isArray() ? e->configWith(easeParams.asArray()->items()) : e;
    } else if (ease.isFunction()) {
        std::vector<Value> extra;
        if (easeParams.isArray()) extra = easeParams.asArray()->items();
        _ease = std::make_shared<easing::Ease>(ease.asFunction(), easeParams.isArray() ? &extra : nullptr);
    } else {
        _ease = defaultEase;
    }
    // Copied into the tween so that render() can work out the plain power eases without a call
    // through the ease object.
    _easeType = _ease->_type;
    _easePower = _ease->_power;
    // The lookups go first: a node they still shared would fail the sole-owner test in
    // recyclePropTweens() and could not be reused.
    for (PropLookup& lookup : _propLookup)
        lookup.clear();
    recyclePropTweens();
    bool initPlugins = false;
    for (size_t i = targetCount(); i-- > 0;) {
        // Properties killed before the start were recorded by _killTarget; they are passed on so
        // that _initProps removes them again.
        OverwrittenProps* overwritten =
            _overwrittenProps && (*_overwrittenProps)[i] ? &*(*_overwrittenProps)[i] : nullptr;
        if (_initProps(targetAt(i), _propLookup[i], _siblings[i], overwritten)) initPlugins = true;
    }
    if (initPlugins && _onPluginEvent) _onPluginEvent(PluginEvent::InitAllProps, *this);
    // Kills have left nothing to animate, so the tween is taken out. A function target has no
    // property nodes even when intact, and disabling it here would lose a delayed call.
    if (_overwrittenProps && !_firstPT && !target.isFunction()) _enabled(false, false);
    if (vars.get("runBackwards").toBoolean()) {
        // Example: the target is at 10 and the "from" value is 100. The node was built with s 10
        // and c 90, and becomes s 100 and c -90, so it runs from 100 back to 10.
        for (PropTween* pt = _firstPT.get(); pt; pt = pt->_next.get()) {
            pt->s += pt->c;
            pt->c = -pt->c;
        }
    }
    Value onUpdate = vars.get("onUpdate");
    _onUpdate = onUpdate.isFunction() ? onUpdate.asFunction() : nullptr;
    // Set only once all is built: _finishRender() takes a false value after an error to mean that
    // the tween cannot run. A startAt error is rethrown after this line, so that tween still
    // plays.
    _initted = true;
    if (startAtFailure) std::rethrow_exception(startAtFailure);
}

// Builds the nodes of one target, then removes what was killed earlier and settles overwriting.
// The result is not success: it tells _init whether a plugin needs the InitAllProps event.
bool BasicTween::_initProps(const Value& tgt, PropLookup& propLookup, const SiblingList& siblings,
                            OverwrittenProps* overwrittenProps) {
    if (tgt.isNullish()) return false;
    bool initPlugins = false;
    // A copy of the members: plugins may read or change the settings while they start.
    // Its room is kept for the next start (taken out while in use, in case a
    // plugin starts this tween again meanwhile).
    std::vector<std::pair<std::string, Value>> members = std::move(mMembersScratch);
    members.clear();
    if (vars.isObject()) members = vars.asObject()->members();
    for (auto& [p, value] : members) {
        // "{self}" in the argument lists is put in place when the callbacks are called.
        if (isReserved(p)) continue;
        // A plugin that started earlier may have taken the key over (and deleted it).
        if (!vars.asObject()->has(p)) continue;
        // A plugin registered under the key gets it first. If its _onInitTween refuses, the key is
        // treated as a plain property below.
        auto pluginClass = _plugins.find(p);
        if (pluginClass != _plugins.end()) {
            auto plugin = pluginClass->second.create();
            if (plugin->_onInitTween(tgt, value, *this)) {
                // The plugin's node runs from 0 to 1 and is driven through setRatio, so the plugin
                // receives the progress and does its own writing. Passing _firstPT links the rest
                // of the list behind the new node.
                _firstPT = std::make_shared<PropTween>(Value(plugin), "setRatio", 0, 1, p, true, _firstPT,
                                                       plugin->_priority);
                // One plugin node can stand under several property names, so a kill of any of them
                // finds it.
                for (size_t i = plugin->_overwriteProps.size(); i-- > 0;)
                    propLookup.set(plugin->_overwriteProps[i], _firstPT);
                if (plugin->_priority != 0 || plugin->answers(PluginEvent::InitAllProps)) initPlugins = true;
                if (plugin->answers(PluginEvent::Enable) || plugin->answers(PluginEvent::Disable))
                    _notifyPluginsOfEnabled = true;
                continue;
            }
        }
        // The start value is read now, not at construction, so the tween continues from wherever
        // the target is when it begins.
        Value start = PropertyRef::readStart(tgt, p);
        double s = start.toNumber();
        _firstPT = newPropTween(tgt, p, s, TweenValue::change(s, value));
        propLookup.set(p, _firstPT);
    }
    mMembersScratch = std::move(members);
    // Naming the record as the source keeps _killTarget from writing the same names into it again.
    // It returns true only when a plugin reports a change; the properties are then set up anew.
    if (overwrittenProps) {
        NameSet names = overwrittenProps->names;
        KillVars kv{overwrittenProps->all ? nullptr : &names, false, overwrittenProps};
        if (_killTarget(kv, tgt)) return _initProps(tgt, propLookup, siblings, overwrittenProps);
    }
    // Modes above 1 are settled here because only now is it known which properties this tween
    // drives. After a reported change its own nodes are killed, with its lookup as the source so
    // that the kill is not recorded, and built again from the target's present values.
    if (_overwrite > 1 && _firstPT && siblings && siblings->size() > 1 &&
        _applyOverwrite(tgt, *this, &propLookup, _overwrite, siblings)) {
        NameSet names = propLookup.names();
        _killTarget(KillVars{&names, false, &propLookup}, tgt);
        return _initProps(tgt, propLookup, siblings, overwrittenProps);
    }
    return initPlugins;
}

// One render for plain and repeating tweens: the cycle hooks are no-ops here.
void BasicTween::render(double t, bool suppressEvents, bool force) {
    // The total includes repeats where a subclass adds them, while _duration is one cycle; for a
    // plain tween they are the same.
    double totalDur = _renderTotalDuration();
    double duration = _duration;
    double prevTotal = _totalTime;
    int prevCycle = _cycleNumber();
    RenderStep step{_time, false, false, -1, false, force};
    // A zero-length tween comes here for any time from 0 up, since its total is 0.
    if (t >= totalDur) {
        _totalTime = totalDur;
        // True when the last cycle ends at the start values, so the tween finishes with time and
        // ratio 0 instead of 1.
        bool atStart = _enterLastCycle();
        _time = atStart ? 0 : duration;
        // Unless the ease computes its own ends, the exact 0 or 1 is used, so the final values
        // carry no rounding error.
        ratio = _ease->_calcEnd ? _ease->getRatio(atStart ? 0 : 1) : (atStart ? 0 : 1);
        if (!_reversed) {
            step.complete = true;
            step.callback = static_cast<int>(Callback::Complete);
        }
        if (duration == 0) {
            // The time of a zero-length tween stays 0, so the change test in _finishRender()
            // cannot tell that it was reached. The raw time can: going from -0.1 to 0.2 forces the
            // render, and going on to 0.3 does not.
            if ((t == 0 || _rawPrevTime < 0) && _rawPrevTime != t) step.force = true;
            _rawPrevTime = t;
        }
    } else if (t <= 0) {
        _totalTime = _time = 0;
        _enterFirstCycle();
        ratio = _ease->_calcEnd ? _ease->getRatio(0) : 0;
        // Reports the return to the start only if the tween had moved away from it. It counts as
        // complete only when the tween itself is reversed; otherwise a parent is merely running
        // backwards and may come forward again.
        if (prevTotal != 0 || (duration == 0 && _rawPrevTime > 0)) {
            step.callback = static_cast<int>(Callback::ReverseComplete);
            step.complete = _reversed;
        }
        if (t < 0) {
            _active = false;
            if (duration == 0) {
                if (_rawPrevTime >= 0) step.force = true;
                _rawPrevTime = t;
            }
        } else if (!_initted) {
            // The first render at exactly 0 changes no time and would be skipped, leaving the
            // tween unprepared.
            step.force = true;
        }
    } else {
        _totalTime = _time = t;
        _placeInCycle();
        // The duration is above 0 here, since t lies between 0 and the total. After 0.5 s of a 2 s
        // cycle, x is 0.25.
        double x = _time / duration;
        ratio = _easeType ? easing::Ease::powerRatio(_easeType, _easePower, x) : _ease->getRatio(x);
    }
    // A zero-length tween keeps a total time of 0, so it is let through by its duration; otherwise
    // its onStart would not run.
    step.started = prevTotal == 0 && (_totalTime != 0 || duration == 0);
    step.cycleChanged = _cycleNumber() != prevCycle;
    _finishRender(step, suppressEvents);
}

void BasicTween::_finishRender(const RenderStep& step, bool suppressEvents) {
    // The time has not moved and nothing forces a render, so there are no writes and no callbacks.
    if (_time == step.prevTime && !step.force) return;
    // Keeps this tween for the render: a callback may drop its last owner.
    auto keep = selfTween();

    // A callback that throws must not leave the tween half rendered: the rest of
    // the render runs, and the first error is rethrown at the end.
    std::exception_ptr failure;
    // Keeps the first error for the caller; later ones are reported at once, as only one can be
    // rethrown.
    auto guarded = [&](auto&& fn) {
        try {
            fn();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
            else
                _reportUncaught(std::current_exception());
        }
    };

    if (!_initted) {
        // If the error came only from startAt, _initted is true and the render goes on. Any other
        // error leaves it false.
        guarded([&] { _init(); });
        if (!_initted) {
            // The target could not be read: taken out, rather than failing again
            // on every frame and never finishing.
            _enabled(false, false);
            std::rethrow_exception(failure);
        }
        // render() worked out the ratio before _init had chosen the ease, so it is done again for
        // a time inside the tween. At a completed end or at 0 the earlier value stands.
        if (!step.complete && _time != 0) ratio = _ease->getRatio(_time / _duration);
    }
    if (!_active && !_paused) _active = true;

    if (step.started && !suppressEvents) {
        if (vars.get("onStart").toBoolean()) guarded([&] { _callback(Callback::Start); });
        if (_hasDispatcher()) guarded([&] { _dispatchTweenEvent(TweenEventKind::Start); });
    }
    // The walk holds a shared pointer, so a node unlinked by the setter it calls stays alive until
    // that call returns.
    for (PropTweenPtr pt = _firstPT; pt; pt = pt->_next)
        guarded([&] { pt->apply(ratio); });
    if (_onUpdate && !suppressEvents) {
        // A local copy, because the callback may call invalidate(), which clears _onUpdate while
        // the function is running.
        auto onUpdate = _onUpdate;
        guarded([&] { _callFunction(*onUpdate, vars.get("onUpdateParams")); });
    }
    if (_wantsChangeEvents() && !suppressEvents)
        guarded([&] { _dispatchTweenEvent(TweenEventKind::Change); });
    // An earlier callback in this render may have killed the tween; it then reports no repeat and
    // no completion.
    if (step.cycleChanged && !suppressEvents && !_gc) {
        guarded([&] { _callback(Callback::Repeat); });
        if (_hasDispatcher()) guarded([&] { _dispatchTweenEvent(TweenEventKind::Repeat); });
    }
    if (step.callback >= 0 && !_gc) {
        // The tween is taken out before its completion callback runs, so a callback that restarts
        // it is not undone afterwards. These state changes happen even when events are suppressed.
        if (step.complete) {
            if (_timeline && _timeline->autoRemoveChildren) _enabled(false, false);
            _active = false;
        }
        if (!suppressEvents) {
            auto which = static_cast<Callback>(step.callback);
            guarded([&] { _callback(which); });
            if (_hasDispatcher())
                guarded([&] {
                    _dispatchTweenEvent(which == Callback::Complete ? TweenEventKind::Complete
                                                                    : TweenEventKind::ReverseComplete);
                });
        }
    }
    if (failure) std::rethrow_exception(failure);
}

// Empties the property list and keeps some nodes for the next start. A node is kept only if
// nothing else holds it, it drives no plugin and the store has room; the others are released.
void BasicTween::recyclePropTweens() {
    // Unlinked one by one, front first, so no node keeps another alive.
    while (_firstPT) {
        core::PropTweenPtr node = std::move(_firstPT);
        _firstPT = std::move(node->_next);
        if (_firstPT) _firstPT->_prev = nullptr;
        node->_prev = nullptr;
        if (node.use_count() == 1 && !node->pg && mSparePropTweens.size() < MAX_SPARE_PROP_TWEENS)
            mSparePropTweens.push_back(std::move(node));
    }
}

// Makes a node at the front of the list, from the spare store if possible. The caller must store
// the result in _firstPT, or the list loses its new head.
core::PropTweenPtr BasicTween::newPropTween(const Value& target, std::string_view property, double start,
                                            double change) {
    while (!mSparePropTweens.empty()) {
        core::PropTweenPtr node = std::move(mSparePropTweens.back());
        mSparePropTweens.pop_back();
        // Someone may have taken a hold of it since (a kill's lookup table).
        if (node.use_count() != 1) continue;
        node->reuse(target, property, start, change, _firstPT);
        return node;
    }
    return std::make_shared<PropTween>(target, std::string(property), start, change, std::string(property),
                                       false, _firstPT);
}

// Forgets the start values, so the next render that does work runs _init again from the target's
// values at that time. Recorded kills are forgotten too, so killed properties come back. The tween
// keeps its place in the registry.
core::Animation& BasicTween::invalidate() {
    // Sent while the nodes still exist, so the plugins can be reached through them.
    if (_notifyPluginsOfEnabled && _onPluginEvent) _onPluginEvent(PluginEvent::Disable, *this);
    _propLookup.assign(targetCount(), PropLookup());
    recyclePropTweens();
    _overwrittenProps.reset();
    _onUpdate = nullptr;
    _notifyPluginsOfEnabled = _active = _initted = false;
    return *this;
}

// Returns what the plugin hook answers, not whether the state changed; without interested plugins
// it is false.
bool BasicTween::_enabled(bool enabled, bool ignoreTimeline) {
    // A disabled tween may already have been swept from the registry, so it is registered again.
    // If it has not been swept, the scrub removes the older entry. This comes before the base
    // call, while _gc still shows the old state.
    if (enabled && _gc) {
        auto me = selfTween();
        for (size_t i = targetCount(); i-- > 0;)
            _siblings[i] = _register(targetAt(i), me, true);
    }
    Animation::_enabled(enabled, ignoreTimeline);
    if (_notifyPluginsOfEnabled && _firstPT && _onPluginEvent)
        return _onPluginEvent(enabled ? PluginEvent::Enable : PluginEvent::Disable, *this);
    return false;
}

// Stops the whole tween when neither properties nor a different target narrow the kill; the text
// "all" counts as no restriction. Otherwise the named properties are removed, for one target or
// for several. The result is true only when a plugin reports a change, even if plain properties
// were killed.
bool BasicTween::_kill(const Value& varsArg, const Value& targetArg) {
    Value killVars = varsArg;
    if (killVars.isString() && killVars.asString() == "all") killVars = Value::null();
    if (killVars.isNullish() && (targetArg.isNullish() || targetArg.strictEquals(target)))
        return _enabled(false, false);
    NameSet names;
    KillVars kv;
    if (!killVars.isNullish()) {
        names = NameSet::keysOf(killVars);
        kv.names = &names;
        kv.tempKill = killVars.get("_tempKill").strictEquals(Value(true));
    }
    if (targetArg.isNullish()) {
        if (!_targets) return _killTarget(kv, target);
        // The kill stands to the left of || in these loops so that it runs for each target; the
        // other way round it would stop after the first change.
        bool changed = false;
        for (size_t i = _targets->size(); i-- > 0;)
            changed = _killTarget(kv, (*_targets)[i]) || changed;
        return changed;
    }
    if (isTargetList(targetArg)) {
        bool changed = false;
        const auto& items = targetArg.asArray()->items();
        for (size_t i = items.size(); i-- > 0;)
            changed = _killTarget(kv, items[i]) || changed;
        return changed;
    }
    return _killTarget(kv, targetArg);
}

// Removes properties of one target from this tween and remembers them for a later _init. It may
// run before the start, when the lookup is still empty and only the record has an effect.
bool BasicTween::_killTarget(const KillVars& kv, const Value& tgt) {
    size_t index = 0;
    if (_targets) {
        size_t i = _targets->size();
        // Searches from the back. A match leaves i at its index; with no match the last decrement
        // wraps i round to the largest value, which the next line tests.
        while (i-- > 0 && !(*_targets)[i].strictEquals(tgt)) {
        }
        if (i == static_cast<size_t>(-1)) return false;
        index = i;
    } else if (!tgt.strictEquals(target)) {
        return false;
    }
    if (!_overwrittenProps) _overwrittenProps.emplace(targetCount());
    auto& slot = (*_overwrittenProps)[index];
    // No names means everything: the slot is marked as a whole and its single names are dropped.
    if (!kv.names)
        slot = OverwrittenProps{true, {}};
    else if (!slot)
        slot = OverwrittenProps{};
    PropLookup& lookup = _propLookup[index];
    NameSet all;
    const NameSet* killNames = kv.names;
    if (!killNames) {
        all = lookup.names();
        killNames = &all;
    }
    // Nothing is recorded when the names come from this slot or from the tween's own lookup, when
    // the slot already covers everything, or for a temporary kill, whose properties return at the
    // next _init.
    bool record = kv.source != &*slot && !slot->all && kv.source != &lookup && !kv.tempKill;
    bool changed = false;
    // A copy: removing names from the lookup below must not disturb the walk.
    std::vector<std::string> walk = killNames->names();
    for (auto& p : walk) {
        if (PropTweenPtr pt = lookup.get(p)) {
            // A plain node goes at once. A plugin node may drive several properties, so it stays
            // until its _overwriteProps list is empty.
            bool unlink = !pt->pg;
            if (pt->pg) {
                auto* plugin = pt->plugin();
                if (plugin && plugin->_kill(*killNames)) changed = true;
                unlink = !plugin || plugin->_overwriteProps.empty();
            }
            if (unlink) {
                if (pt->_prev)
                    pt->_prev->_next = pt->_next;
                else if (pt == _firstPT)
                    _firstPT = pt->_next;
                if (pt->_next) pt->_next->_prev = pt->_prev;
                // The links are cleared because a plugin node can turn up again under another
                // name; with no neighbours and not at the head, unlinking it twice does nothing.
                pt->_next = nullptr;
                pt->_prev = nullptr;
            }
            lookup.remove(p);
        }
        // Recorded even if no node was found, which is how a kill before the start takes effect.
        if (record) slot->names.add(p);
    }
    return changed;
}

// Finds or makes the list of a target and, given a tween, appends it. Without a tween it is a
// plain lookup, yet an unknown target still gets an empty entry, which the next sweep removes.
SiblingList BasicTween::_register(const Value& tgt, const BasicTweenPtr& tween, bool scrub) {
    auto& entry = _tweenLookup[tgt.identity()];
    if (!entry.list) {
        entry.key = tgt;
        entry.list = std::make_shared<TweenList>();
    }
    SiblingList list = entry.list;
    if (tween) {
        list->push_back(tween);
        if (scrub) {
            // Starts below the entry just appended, so that one stays last and older copies go.
            for (size_t i = list->size() - 1; i-- > 0;)
                if ((*list)[i] == tween) list->erase(list->begin() + static_cast<ptrdiff_t>(i));
        }
    }
    return list;
}

// For an array of objects, collects the tweens of each element without duplicates; an array
// starting with a string or number is looked up as a target itself. Disabled tweens still waiting
// for the sweep are left out.
TweenList BasicTween::getTweensOf(const Value& tgt) {
    TweenList result;
    if (tgt.isArray() && tgt.asArray()->length() > 0 && !tgt.asArray()->get(0).isString() &&
        !TweenValue::isNumber(tgt.asArray()->get(0))) {
        const auto& items = tgt.asArray()->items();
        for (size_t i = items.size(); i-- > 0;)
            for (auto& t : getTweensOf(items[i]))
                if (std::find(result.begin(), result.end(), t) == result.end()) result.push_back(t);
        return result;
    }
    for (auto& t : *_register(tgt))
        if (!t->_gc) result.push_back(t);
    return result;
}

// Works on the copied list from getTweensOf(), so kills that change the registry do not disturb
// the loop.
void BasicTween::killTweensOf(const Value& tgt, const Value& killVars) {
    TweenList tweens = getTweensOf(tgt);
    for (size_t i = tweens.size(); i-- > 0;)
        tweens[i]->_kill(killVars, tgt);
}

void BasicTween::killDelayedCallsTo(const Value& func) {
    killTweensOf(func);
}

// Settles which other tweens of the target must give way to this one. Modes 1, 4 and 5 stop tweens
// whatever their timing; the others look only at tweens running when this one starts. As with
// _enabled, the result reports plugin changes, not whether a tween was stopped.
bool BasicTween::_applyOverwrite(const Value& tgt, BasicTween& tween, const PropLookup* props, int mode,
                                 const SiblingList& siblingsPtr) {
    if (!siblingsPtr) return false;
    // A copy: disabling a tween may re-register others into the same list.
    TweenList siblings = *siblingsPtr;
    bool changed = false;
    if (mode == 1 || mode >= 4) {
        for (auto& s : siblings) {
            // The list is in order of registration, so mode 5 stops the tweens registered before
            // this one and ends on reaching it.
            if (s.get() != &tween) {
                if (!s->_gc && s->_enabled(false, false)) changed = true;
            } else if (mode == 5) {
                break;
            }
        }
        return changed;
    }
    // The tiny margins here absorb rounding, so tweens placed end to end do not count as
    // overlapping.
    double startTime = tween._startTime + 0.0000000001;
    double globalStart = std::numeric_limits<double>::quiet_NaN();
    TweenList overlaps;
    for (size_t i = siblings.size(); i-- > 0;) {
        auto& s = siblings[i];
        if (s.get() == &tween || s->_gc || s->_paused) continue;
        // Start times compare directly only within one timeline; otherwise both are first
        // converted by _checkOverlap. Within one, a sibling that starts at 1 and lasts 2 is still
        // running when this tween starts at 2. One that starts at the same moment is spared if it
        // has not begun or if this tween has no length.
        if (s->_timeline != tween._timeline) {
            if (globalStart == 0 || std::isnan(globalStart)) globalStart = _checkOverlap(tween, 0);
            if (_checkOverlap(*s, globalStart) == 0) overlaps.push_back(s);
        } else if (s->_startTime <= startTime &&
                   s->_startTime + s->totalDuration() / s->_timeScale + 0.0000000001 > startTime &&
                   !((tween._duration == 0 || !s->_initted) && startTime - s->_startTime <= 0.0000000002)) {
            overlaps.push_back(s);
        }
    }
    // The overlaps were gathered newest first, so going backwards handles the oldest first.
    for (size_t i = overlaps.size(); i-- > 0;) {
        auto& s = overlaps[i];
        // Mode 2 takes away only the properties both tweens drive: against a tween of x and y, a
        // new tween of x leaves y running.
        if (mode == 2 && props) {
            NameSet names = props->names();
            if (s->_killTarget(KillVars{&names, false, props}, tgt)) changed = true;
        }
        // Other modes stop the whole tween; mode 2 does so only when no property is left. A tween
        // that has not started has no nodes yet either, so _initted must be checked as well.
        if (mode != 2 || (!s->_firstPT && s->_initted)) {
            if (s->_enabled(false, false)) changed = true;
        }
    }
    return changed;
}

// Compares a tween's span, scaled by its parent, with a moment. 0 means it is running then, a
// positive result that it starts later, a negative one that it is over. A span from 1 to 3 gives 0
// at moment 2 and about -1 at 4. With reference 0, a later start time comes back as it is. A tween
// not yet prepared that starts at the moment itself gets a tiny positive value, so it does not
// count as overlapping.
double BasicTween::_checkOverlap(core::Animation& tween, double reference) {
    double parentScale = tween._timeline ? tween._timeline->_timeScale : 1;
    double globalStart = tween._startTime / parentScale;
    if (globalStart > reference) return globalStart - reference;
    if (!tween._initted && globalStart - reference < 0.0000000002) return 0.0000000001;
    double end = globalStart + tween.totalDuration() / tween._timeScale / parentScale;
    return end > reference ? 0 : end - reference - 0.0000000001;
}

// Runs on each frame event but works only on every 60th root frame, so disabled tweens can stay
// listed for a while; readers of the registry must test _gc.
void BasicTween::_dumpGarbage() {
    if (std::fmod(_rootFrame, 60) != 0) return;
    // What the pass drops is released only after it: a target or tween that dies
    // here may run code that reaches back into the registry.
    TweenList droppedTweens;
    std::vector<RegistryEntry> droppedEntries;
    for (auto it = _tweenLookup.begin(); it != _tweenLookup.end();) {
        auto& list = *it->second.list;
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i]->_gc) {
                droppedTweens.push_back(std::move(list[i]));
                list.erase(list.begin() + static_cast<ptrdiff_t>(i));
            }
        }
        // The entry goes with its last tween, so the registry does not hold on to a target that
        // nothing animates. erase() returns the next position, so the loop must not advance as
        // well.
        if (list.empty()) {
            droppedEntries.push_back(std::move(it->second));
            it = _tweenLookup.erase(it);
        } else {
            ++it;
        }
    }
}

// Brings the static state back to its starting values, so tweens can be made again afterwards.
// Plugins have to be registered anew.
void BasicTween::_resetStatics() {
    // Moved out first: releasing tweens may run destructors that look at the registry.
    auto lookup = std::move(_tweenLookup);
    _tweenLookup.clear();
    // Each tween holds its target's list, which holds the tween: the lists are
    // emptied so that the tweens can go.
    std::vector<TweenList> tweens;
    for (auto& [key, entry] : lookup) {
        if (entry.list) {
            tweens.push_back(std::move(*entry.list));
            // A tween can still reach this list through _siblings, so it is left properly empty
            // rather than just moved from.
            entry.list->clear();
        }
    }
    lookup.clear();
    // The tweens are released here, after the registry and its lists are empty, so a destructor
    // that looks there finds nothing half removed.
    tweens.clear();
    _plugins.clear();
    _onPluginEvent = nullptr;
    _dumpGarbageListener.reset();
    defaultEase = std::make_shared<easing::Ease>(nullptr, nullptr, 1, 1);
    defaultOverwrite = "auto";
}

} // namespace tween
