#pragma once

#include "platform/lang/Array.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Value.h"
#include "scene/animation/DelayedCall.h"
#include "scene/animation/Forward.h"
#include "scene/animation/IAnimatable.h"
#include "scene/events/Forward.h"

#include <cstdint>
#include <vector>

namespace scene::animation {

// Hands the passed time to an ordered list of animatables once per frame; the
// driver advances its main juggler, and jugglers nest. It also makes pooled,
// self-removing delayed calls and tweens. Objects that dispatch
// "removeFromJuggler" (finished tweens and delayed calls) leave it; a finished
// tween's next tween is added in their place.
//
// The juggler owns what it holds. Objects may add and remove objects, themselves
// included, while a pass runs: removal empties an entry, and the pass closes the
// gaps in place, so a pass allocates nothing.
class Juggler : public platform::lang::NativeObject, public IAnimatable {
  public:
    Juggler();
    ~Juggler() override;

    // Appends an object not yet held.
    void add(IAnimatablePtr object);
    // False right after remove, though the list keeps its length until the next pass.
    bool contains(const IAnimatable* object) const;
    bool contains(const IAnimatablePtr& object) const { return contains(object.get()); }
    // Nothing happens for null or an object not held.
    void remove(IAnimatable* object);
    void remove(const IAnimatablePtr& object) { remove(object.get()); }
    // Every tween whose target is `target` (the same object); nothing for null.
    void removeTweens(const platform::lang::Value& target);
    bool containsTweens(const platform::lang::Value& target) const;
    // Takes out every object; pooled ones are not returned to their pools.
    void purge();

    // Runs `call` once with `args` after `delay` seconds; null without a call.
    DelayedCallPtr delayCall(platform::lang::FunctionPtr call, double delay,
                             DelayedCall::ArgList args = nullptr);
    template <typename... A>
    requires(sizeof...(A) > 0) DelayedCallPtr
        delayCall(platform::lang::FunctionPtr call, double delay, A&&... rest) {
        return delayCall(std::move(call), delay, argList(std::forward<A>(rest)...));
    }
    // Runs `call` every `interval` seconds, `repeatCount` times in all (0: without end).
    DelayedCallPtr repeatCall(platform::lang::FunctionPtr call, double interval, int32_t repeatCount = 0,
                              DelayedCall::ArgList args = nullptr);
    template <typename... A>
    requires(sizeof...(A) > 0) DelayedCallPtr
        repeatCall(platform::lang::FunctionPtr call, double interval, int32_t repeatCount, A&&... rest) {
        return repeatCall(std::move(call), interval, repeatCount, argList(std::forward<A>(rest)...));
    }
    // A pooled tween of `target` over `time` seconds, added already. Each key of
    // the bag sets the tween's member of that name, or else animates the target's
    // property towards the value (a number; anything else counts as 0). A key that
    // neither has raises ArgumentError "Invalid property: " plus the key.
    TweenPtr tween(const platform::lang::Value& target, double time, const platform::lang::Value& properties);

    // NOTE: the objects' work runs inside; an error from one ends the pass there.
    void advanceTime(double time) override;
    double elapsedTime() const { return mElapsedTime; }

  protected:
    // The live list, empty entries included.
    const std::vector<IAnimatablePtr>& objects() const { return mObjects; }

  private:
    template <typename... A> static DelayedCall::ArgList argList(A&&... rest) {
        return platform::lang::Array::make({platform::lang::Value(std::forward<A>(rest))...});
    }
    DelayedCallPtr addPooledDelayedCall(platform::lang::FunctionPtr call, double delay, int32_t repeatCount,
                                        DelayedCall::ArgList args);
    void onRemove(const events::EventPtr& event);

    std::vector<IAnimatablePtr> mObjects;
    double mElapsedTime = 0.0;
    platform::lang::FunctionPtr mOnRemove;
};

} // namespace scene::animation
