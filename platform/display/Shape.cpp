/*
 * Gives a plain drawing object a frame event of its own. The first non-capturing "enterFrame"
 * listener makes addEventListener register onFrame with the current loop, and each call of onFrame
 * then dispatches the event held in mEnterFrame.
 */
#include "platform/display/Shape.h"

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Function.h"
#include "platform/utils/LoopHost.h"

namespace platform::display {

Shape::Shape()
    : mEnterFrame(std::make_shared<events::Event>(events::Event::ENTER_FRAME)),
      mGraphics(std::make_shared<Graphics>()) {}

Shape::~Shape() = default;

lang::ClassInfo& Shape::staticClassInfo() {
    static lang::ClassInfo info("platform.display::Shape", &DisplayObject::staticClassInfo());
    return info;
}

void Shape::registerClass() {
    auto& info = staticClassInfo();
    info.property<Shape>("graphics", &Shape::graphics).setFactory([] { return std::make_shared<Shape>(); });
}

void Shape::addEventListener(std::string_view type, const lang::FunctionPtr& listener, bool useCapture,
                             int priority, bool useWeakReference) {
    EventDispatcher::addEventListener(type, listener, useCapture, priority, useWeakReference);
    // Testing mFrameHook makes a shape hook the loop once: with a second hook, its listeners would
    // hear the event twice a frame. The hook stays set once made.
    if (type == events::Event::ENTER_FRAME && !useCapture && !mFrameHook) {
        mFrameHook = lang::Function::bind(this, &Shape::onFrame);
        utils::LoopHost::current().addFrameListener(mFrameHook, kBroadcastPriority);
    }
}

// One reused event: the dispatcher takes an event that is not being dispatched as it is.
void Shape::onFrame() {
    dispatchEvent(mEnterFrame);
}

} // namespace platform::display
