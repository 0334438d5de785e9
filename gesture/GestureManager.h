#pragma once

#include "gesture/Forward.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "scene/display/Forward.h"
#include "scene/events/TouchEvent.h"

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gesture {

// Watches the touches on one display object and runs each touch event through a
// chain of recognisers, one per described gesture. It arbitrates between them
// (exclusive or simultaneous recognition, one gesture waiting for another to
// fail) and moves a gesture in progress to the head of the chain so it is served
// first.
//
// Ownership: the class-wide registry (filled by add) owns the managers of a
// target and holds the target weakly, so an entry goes with its target; a manager
// holds its target weakly too. The target's "touch" listener does not own the
// manager. removeAll drops the registry entry, stops every recogniser's timers
// and marks the managers removed: a late report to a removed manager does nothing.
class GestureManager : public platform::lang::NativeObject {
  public:
    using TouchList = scene::events::TouchEvent::TouchList;
    using PluginFactory = std::function<gestures::GestureRecognizerPluginPtr()>;

    // Makes a manager and files it under its target.
    static GestureManagerPtr add(const scene::display::DisplayObjectPtr& target,
                                 const platform::lang::ObjectPtr& vars = nullptr,
                                 bool allowSimultaneous = false);
    // Removes every "touch" listener of the target (also those no manager added),
    // stops its managers' timers and forgets them.
    static void removeAll(const scene::display::DisplayObjectPtr& target);
    // The managers filed under `target`, in order of attachment.
    static std::vector<GestureManagerPtr> managersOf(const scene::display::DisplayObject* target);
    // The recogniser kinds, in the order of the gesture kinds' table.
    static const std::vector<std::pair<std::string, PluginFactory>>& _gesturePlugins();

    GestureManager(const scene::display::DisplayObjectPtr& target,
                   const platform::lang::ObjectPtr& vars = nullptr, bool allowSimultaneous = false);
    ~GestureManager() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Attaches the gestures of a further record (no fail links; `vars` unchanged).
    // With `replaceExist` true nothing happens: what replacing means is undecided.
    void add(const platform::lang::ObjectPtr& vars, bool replaceExist = false);
    // Unlinks every node of that kind; the node map keeps its entry.
    bool remove(std::string_view gestureType);
    // A recogniser whose verdict comes from a timer reports here.
    void gestureRecognizerStateChange(std::string_view name, bool value);
    const TouchList& getTouches() const { return _ts; }
    // The first touch of the latest touch event, or null before the first.
    scene::events::TouchPtr getTouch() const { return _ts.empty() ? nullptr : _ts.front(); }
    bool allowSimultaneous() const { return _allowSimultaneous; }
    void setAllowSimultaneous(bool value) { _allowSimultaneous = value; }
    // Does nothing; removeAll is what ends a manager's work.
    void dispose() {}

    // Null once the target has died.
    scene::display::DisplayObjectPtr target() const { return mTarget.lock(); }
    bool removed() const { return mRemoved; }
    // The node filed under a kind, or null.
    core::PropGesturePtr node(std::string_view gestureType) const;
    // The chain from the head, for inspection.
    std::vector<core::PropGesturePtr> chain() const;

    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    double startGlobalX = NaN;
    double startGlobalY = NaN;
    platform::lang::ObjectPtr vars;
    core::PropGesturePtr _firstG;

  private:
    void _initGesture();
    void attach(const platform::lang::ObjectPtr& record);
    void linkGestureCondition();
    void onTouched(const scene::events::EventPtr& event);
    void loopGesture(const TouchList& touches, int count);
    // Reports recognition of `node` in a chain pass; true when the pass must end
    // because a callback removed this manager.
    bool recognise(const core::PropGesturePtr& node, const TouchList& touches,
                   core::PropGesturePtr& candidate);
    void moveToHead(const core::PropGesturePtr& node);
    void stopTimers();

    std::weak_ptr<scene::display::DisplayObject> mTarget;
    bool _allowSimultaneous;
    std::map<std::string, core::PropGesturePtr, std::less<>> _ref;
    TouchList _ts;
    scene::events::TouchPtr _t;
    // The pass works on its own copy of the touch list, so a nested touch event
    // cannot change the list under it; the buffer is reused between passes.
    TouchList mPassTouches;
    bool mRemoved = false;
};

} // namespace gesture
