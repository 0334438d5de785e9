#pragma once

#include "platform/events/EventDispatcher.h"

#include <memory>

namespace platform::display {

// The classic display list's shape, as far as anything needs it yet: a display
// object that receives the per-frame "enterFrame" broadcast whether or not it is
// on a display list. The tween engine's hidden ticker is one.
//
// The broadcast reaches a shape through the current runtime's stage: the first
// "enterFrame" listener hooks the stage's frame event at kBroadcastPriority, so
// display objects hear each frame before the stage's ordinary listeners (the
// scene graph's render among them).
//
// FIXME: graphics, transform and the display-list members come with the classic display list.
class Shape : public events::EventDispatcher {
public:
    static constexpr int kBroadcastPriority = 1000;

    Shape();
    ~Shape() override;

    static lang::ClassInfo& staticClassInfo();
    const lang::ClassInfo& classInfo() const override { return staticClassInfo(); }

    void addEventListener(std::string_view type, const lang::FunctionPtr& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) override;

private:
    void onFrame();

    // The hook on the stage; a member binding, so it dies with this shape.
    lang::FunctionPtr mFrameHook;
    std::shared_ptr<events::Event> mEnterFrame;
};

} // namespace platform::display
