#pragma once

#include "tween/Forward.h"
#include "tween/core/Animation.h"
#include "tween/core/NameSet.h"
#include "tween/core/PropLookup.h"
#include "tween/easing/Ease.h"
#include "tween/plugins/TweenPlugin.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tween {

// Properties that other tweens took away before a tween was prepared.
struct OverwrittenProps {
    bool all = false;
    core::NameSet names;
};

// A tween of numeric properties of one target (or of each object of a list),
// from the values found when it is prepared to the end values in its settings.
// The static side keeps the registry of tweens by target and the overwrite rules.
class BasicTween : public core::Animation {
  public:
    static constexpr double version = 12;

    // The constructor: creates, registers and possibly renders a tween. Throws
    // Error for a null or undefined target.
    static BasicTweenPtr create(const Value& target, double duration, const Value& vars);

    static BasicTweenPtr to(const Value& target, double duration, const Value& vars);
    static BasicTweenPtr from(const Value& target, double duration, const Value& vars);
    static BasicTweenPtr fromTo(const Value& target, double duration, const Value& fromVars,
                                const Value& toVars);
    static BasicTweenPtr set(const Value& target, const Value& vars);
    static BasicTweenPtr delayedCall(double delay, const Value& callback, const Value& params = Value::null(),
                                     bool useFrames = false);
    static Value _prepVars(Value vars, bool immediateRender = false);
    // The settings that from, fromTo and delayedCall hand to the constructor
    // (from and fromTo change the caller's objects, as the functions do).
    static Value _fromVars(const Value& vars);
    static Value _fromToVars(const Value& fromVars, const Value& toVars);
    static Value _delayedCallVars(double delay, const Value& callback, const Value& params, bool useFrames);

    static TweenList getTweensOf(const Value& target);
    static void killTweensOf(const Value& target, const Value& vars = Value::null());
    static void killDelayedCallsTo(const Value& func);
    static SiblingList _register(const Value& target, const BasicTweenPtr& tween = nullptr,
                                 bool scrub = false);
    static bool _applyOverwrite(const Value& target, BasicTween& tween, const core::PropLookup* props,
                                int mode, const SiblingList& siblings);
    static double _checkOverlap(core::Animation& tween, double reference);
    // The registry's garbage pass, acting on every 60th frame.
    static void _dumpGarbage();

    void render(double time, bool suppressEvents = false, bool force = false) override;
    core::Animation& invalidate() override;
    bool _enabled(bool enabled, bool ignoreTimeline = false) override;
    bool _kill(const Value& vars = Value::null(), const Value& target = Value::null()) override;
    void _init();
    bool _initProps(const Value& target, core::PropLookup& propLookup, const SiblingList& siblings,
                    OverwrittenProps* overwrittenProps);

    std::shared_ptr<BasicTween> selfTween() {
        return std::static_pointer_cast<BasicTween>(shared_from_this());
    }
    // The number of targets (1 for a single target) and each of them.
    size_t targetCount() const { return _targets ? _targets->size() : 1; }
    const Value& targetAt(size_t i) const { return _targets ? (*_targets)[i] : target; }

    const platform::lang::ClassInfo& classInfo() const override;
    static platform::lang::ClassInfo& staticClassInfo();

    // A copy of the target list when the target is a list of objects.
    std::optional<std::vector<Value>> _targets;
    double ratio;
    int _overwrite = 0;
    easing::EasePtr _ease;
    // By target index (one entry for a single target).
    std::vector<SiblingList> _siblings;
    Value target;
    // By target index; unset until a kill records something.
    std::optional<std::vector<std::optional<OverwrittenProps>>> _overwrittenProps;
    std::vector<core::PropLookup> _propLookup;
    int _easeType = 0;
    bool _notifyPluginsOfEnabled = false;
    core::PropTweenPtr _firstPT;
    int _easePower = 0;

    static easing::EasePtr defaultEase;
    static std::string defaultOverwrite;
    static std::map<std::string, plugins::TweenPlugin::PluginClass, std::less<>> _plugins;
    static bool (*_onPluginEvent)(plugins::PluginEvent, BasicTween&);
    static bool isReserved(std::string_view key);
    static int overwriteMode(const Value& setting);

    // Forgets every tween and registration (shutdown, and tests).
    static void _resetStatics();

  protected:
    BasicTween();
    // The construction steps of a tween, run once the object is owned.
    void _constructTween(const Value& target, double duration, const Value& vars);

    // What one render decided before the shared steps run.
    struct RenderStep {
        double prevTime;
        bool started;
        bool complete;
        int callback; // -1 none, else a Callback
        bool cycleChanged;
        bool force;
    };
    // Render steps from "nothing moved" on: preparation, properties, callbacks.
    void _finishRender(const RenderStep& step, bool suppressEvents);
    // Cycle hooks of repeating tweens; a plain tween plays one cycle.
    virtual double _renderTotalDuration() { return _duration; }
    virtual int _cycleNumber() const { return 0; }
    // Enters the last cycle; returns whether that cycle ends at its start (yoyo).
    virtual bool _enterLastCycle() { return false; }
    virtual void _enterFirstCycle() {}
    // Turns _time, set to the total time, into the time within its cycle.
    virtual void _placeInCycle() {}
    // Event hooks of tweens that dispatch events; plain tweens have none.
    enum class TweenEventKind { Start, Change, Repeat, Complete, ReverseComplete };
    virtual bool _hasDispatcher() const { return false; }
    virtual bool _wantsChangeEvents() const { return false; }
    virtual void _dispatchTweenEvent(TweenEventKind) {}

    // The names a kill takes away: all (names null), or a set, with whether they
    // are recorded as overwritten and which table of this tween they came from.
    struct KillVars {
        const core::NameSet* names = nullptr;
        bool tempKill = false;
        const void* source = nullptr;
    };
    bool _killTarget(const KillVars& kv, const Value& target);

  private:
    // Property nodes of an earlier start that nobody else holds, taken again
    // by the next start: a tween started over on every reading (a needle
    // following the circuit) then allocates nothing.
    void recyclePropTweens();
    core::PropTweenPtr newPropTween(const Value& target, std::string_view property, double start,
                                    double change);
    std::vector<core::PropTweenPtr> mSparePropTweens;
    // The settings' members as _initProps walks them, kept for the next start.
    std::vector<std::pair<std::string, Value>> mMembersScratch;

    struct RegistryEntry {
        Value key;
        SiblingList list;
    };
    static std::unordered_map<const void*, RegistryEntry> _tweenLookup;
    // The garbage pass as the ticker's listener, made by the first tween.
    static platform::lang::FunctionPtr _dumpGarbageListener;
};

} // namespace tween
