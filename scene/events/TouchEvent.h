#pragma once

#include "scene/display/Forward.h"
#include "scene/events/Event.h"
#include "scene/events/Touch.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace scene::events {

// The one event through which touches reach display objects: it carries every
// touch that exists in the pass, and a listener asks it for those that concern it.
// Its touch list is the touch processor's live list (shared, not copied), so an
// event kept after its pass shows whatever that list holds later.
//
// The event remembers every object it reached, so dispatching it along the
// chains of several touches reaches no object twice.
class TouchEvent : public Event {
  public:
    using TouchList = std::vector<TouchPtr>;
    // No phase given: any phase matches.
    using Phase = std::optional<std::string_view>;

    static constexpr std::string_view TOUCH = "touch";

    TouchEvent(std::string_view type, std::shared_ptr<const TouchList> touches, bool shiftKey = false,
               bool ctrlKey = false, bool bubbles = true);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Appends (without clearing `result`) the touches on `target` or its
    // descendants, in event order, of `phase` when one is given.
    TouchList& getTouches(const display::DisplayObject* target, Phase phase, TouchList& result) const;
    TouchList getTouches(const display::DisplayObject* target, Phase phase = std::nullopt) const;
    // The first such touch (of `id` unless it is negative), or null.
    TouchPtr getTouch(const display::DisplayObject* target, Phase phase = std::nullopt,
                      int32_t id = -1) const;
    // True while a touch on `target` is in any phase but "ended" (hover included).
    bool interactsWith(const display::DisplayObject* target) const;

    // The latest time stamp of the carried touches; -1 without touches.
    double timestamp() const { return mTimestamp; }
    // A copy of the event's touches.
    TouchList touches() const;
    bool shiftKey() const { return mShiftKey; }
    bool ctrlKey() const { return mCtrlKey; }

    // Package-internal: runs the listeners of each object of `chain` not yet
    // reached (only the first object unless the event bubbles) with the event's
    // target set to the chain's first object, and restores the target after.
    void dispatch(std::span<const Touch::ChainLink> chain);
    // Package-internal: readies a used event for another pass, as if it were new.
    void renew(bool shiftKey, bool ctrlKey);

  private:
    void computeTimestamp();

    std::shared_ptr<const TouchList> mTouches;
    bool mShiftKey;
    bool mCtrlKey;
    double mTimestamp = -1.0;
    // Compared by address only: every chain of a pass is fixed before its first
    // listener runs, so no object made during the pass can be met.
    std::vector<const EventDispatcher*> mVisitedObjects;
};

} // namespace scene::events
