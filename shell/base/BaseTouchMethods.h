#pragma once

#include "platform/lang/Forward.h"
#include "platform/lang/NativeObject.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"

#include <functional>
#include <memory>

namespace shell::base {

// Turns the touch events of one display object into three callbacks: a touch
// that begins, moves or ends on the target (the watched object, or a given
// object below it). Only the event's first touch on the target decides.
class BaseTouchMethods : public platform::lang::NativeObject {
  public:
    using Callback = std::function<void(const scene::events::TouchEventPtr&)>;

    BaseTouchMethods() = default;
    ~BaseTouchMethods() override;

    static platform::lang::ClassInfo& staticClassInfo();
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    Callback touchBeganFunction;
    Callback touchMovedFunction;
    Callback touchEndedFunction;
    // The touch the last event found on the target, or null.
    scene::events::TouchPtr touch;

    // Watches `displayObject` (once, however often it is called with it) for
    // touches on `touchTarget`, or on `displayObject` itself when that is null.
    // TypeError 1009 for a null object, which is stored all the same.
    void addTouchEvent(scene::display::DisplayObjectPtr displayObject,
                       scene::display::DisplayObjectPtr touchTarget = nullptr);
    // TypeError 1009 before any object is watched.
    void removeTouchEvent();

  private:
    void displayObjectTouch(const scene::events::EventPtr& event);
    const platform::lang::FunctionPtr& listener();

    // Neither object is kept alive by the watcher: the display tree owns them.
    std::weak_ptr<scene::display::DisplayObject> displayObject;
    std::weak_ptr<scene::display::DisplayObject> touchTarget;
    bool hasTouchTarget = false;
    platform::lang::FunctionPtr mListener;
};

} // namespace shell::base
