/*
 * Implements the mouse event: its starting values, by-name properties, copy and text form. The
 * local position also seeds the stage position, after which the two are separate.
 */
#include "platform/events/MouseEvent.h"

#include "platform/lang/ClassInfo.h"

namespace platform::events {

// The stage position starts as the local one and does not follow it later: made with localX 10,
// the event has stageX 10, and setLocalX(25) leaves stageX at 10 until setStageX is called.
MouseEvent::MouseEvent(std::string type, bool bubbles, bool cancelable, double localX, double localY,
                       bool ctrlKey, bool altKey, bool shiftKey, bool buttonDown, int32_t delta)
    : Event(std::move(type), bubbles, cancelable), mLocalX(localX), mLocalY(localY), mStageX(localX),
      mStageY(localY), mCtrlKey(ctrlKey), mAltKey(altKey), mShiftKey(shiftKey), mButtonDown(buttonDown),
      mDelta(delta) {}

lang::ClassInfo& MouseEvent::staticClassInfo() {
    static lang::ClassInfo info("platform.events::MouseEvent", &Event::staticClassInfo());
    return info;
}

void MouseEvent::registerClass() {
    auto& info = staticClassInfo();
    using M = MouseEvent;
    // stageX and stageY are registered with getters only, although C++ code can change them
    // through setStageX and setStageY.
    info.property<M>("localX", &M::localX, &M::setLocalX)
        .property<M>("localY", &M::localY, &M::setLocalY)
        .property<M>("stageX", &M::stageX)
        .property<M>("stageY", &M::stageY)
        .property<M>("buttonDown", &M::buttonDown, &M::setButtonDown)
        .property<M>("delta", &M::delta, &M::setDelta)
        .property<M>("ctrlKey", &M::ctrlKey, &M::setCtrlKey)
        .property<M>("altKey", &M::altKey, &M::setAltKey)
        .property<M>("shiftKey", &M::shiftKey, &M::setShiftKey);
}

EventPtr MouseEvent::clone() const {
    return std::make_shared<MouseEvent>(*this);
}

std::string MouseEvent::toString() const {
    return formatToString("MouseEvent",
                          {"type", "bubbles", "cancelable", "eventPhase", "localX", "localY", "stageX",
                           "stageY", "ctrlKey", "altKey", "shiftKey", "buttonDown", "delta"});
}

} // namespace platform::events
