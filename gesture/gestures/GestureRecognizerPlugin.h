#pragma once

#include "gesture/Forward.h"
#include "platform/geom/Point.h"
#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "platform/lang/Object.h"
#include "scene/events/TouchEvent.h"

#include <memory>
#include <string>
#include <string_view>

namespace gesture::gestures {

// The base of every recogniser: what the manager's chain pass calls, and the
// reports through the one event object the recogniser reuses.
//
// A recogniser belongs to its manager's chain node; it points back at the manager
// without owning it, and reports nothing once the manager is gone.
class GestureRecognizerPlugin : public platform::lang::NativeObject {
  public:
    using TouchList = scene::events::TouchEvent::TouchList;

    explicit GestureRecognizerPlugin(std::string_view name = "", int priority = 0,
                                     bool requireGestureRecognizerToFail = false, bool continuous = false,
                                     int numTouchesRequired = 1);
    ~GestureRecognizerPlugin() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Keeps the description, its config and the manager; always true.
    virtual bool _onInitGesture(const data::GesturePtr& callback, const platform::lang::ObjectPtr& config,
                                GestureManager* g);
    // Reports recognition to the description's `recognized`.
    virtual void executeGesturRecognizedCallback();
    // Whether this touch event recognises the gesture. The list is never empty.
    virtual bool checkGesture(const TouchList& touches);
    // Reports a continuous gesture's movement; false once it is over.
    virtual bool updateValue(const TouchList& touches);
    // Stops whatever timer or timeout is pending, so nothing reports later.
    virtual void stopTimers() {}

    void gesturePossible(bool value);
    void gestureBegan();
    void gestureEnded();

    // The manager, or null once it is gone.
    GestureManager* manager() const;

    std::string _gestureType;
    bool _failed = false;
    platform::lang::ObjectPtr _config;
    int _priority;
    int _numTouchesRequired;
    bool _continuous;
    data::GesturePtr _callBack;
    bool _requireGestureRecognizerToFail;
    bool _possible = true;
    events::VornGestureEventPtr _result;
    platform::lang::FunctionPtr _shouldReceiveTouch;

  protected:
    // Calls `callback` with `event` unless it is missing or bound to an object that died.
    static void report(const platform::lang::FunctionPtr& callback, const events::VornGestureEventPtr& event);
    // The stage point (x, y) in the target's coordinates, kept in `into` (made on
    // first use). Left as it was when the target or the manager is gone.
    void locateInTarget(double x, double y, std::shared_ptr<platform::geom::Point>& into) const;

  private:
    GestureManager* _g = nullptr;
    std::weak_ptr<void> mManagerLife;
};

} // namespace gesture::gestures
