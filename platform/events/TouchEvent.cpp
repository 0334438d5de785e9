/*
 * Builds touch events, copies them, prints them and exposes their properties by name. The
 * accessors given to registerClass() are the ones C++ callers use, so both routes read and write
 * the same fields.
 */
#include "platform/events/TouchEvent.h"

#include "platform/lang/ClassInfo.h"

namespace platform::events {

// There is no stage parameter: the stage position starts as a copy of the local one. With localX
// 10 and localY 20, stageX is 10 and stageY is 20 until setStageX() or setStageY() is called.
TouchEvent::TouchEvent(std::string type, bool bubbles, bool cancelable, int32_t touchPointID,
                       bool isPrimaryTouchPoint, double localX, double localY, double sizeX, double sizeY,
                       double pressure)
    : Event(std::move(type), bubbles, cancelable), mTouchPointID(touchPointID), mPrimary(isPrimaryTouchPoint),
      mLocalX(localX), mLocalY(localY), mStageX(localX), mStageY(localY), mSizeX(sizeX), mSizeY(sizeY),
      mPressure(pressure) {}

lang::ClassInfo& TouchEvent::staticClassInfo() {
    static lang::ClassInfo info("platform.events::TouchEvent", &Event::staticClassInfo());
    return info;
}

void TouchEvent::registerClass() {
    auto& info = staticClassInfo();
    using T = TouchEvent;
    // stageX and stageY are registered with a getter alone; their setters are reachable from C++
    // only. A new property needs an entry here and in the list in toString().
    info.property<T>("touchPointID", &T::touchPointID, &T::setTouchPointID)
        .property<T>("isPrimaryTouchPoint", &T::isPrimaryTouchPoint, &T::setIsPrimaryTouchPoint)
        .property<T>("localX", &T::localX, &T::setLocalX)
        .property<T>("localY", &T::localY, &T::setLocalY)
        .property<T>("stageX", &T::stageX)
        .property<T>("stageY", &T::stageY)
        .property<T>("sizeX", &T::sizeX, &T::setSizeX)
        .property<T>("sizeY", &T::sizeY, &T::setSizeY)
        .property<T>("pressure", &T::pressure, &T::setPressure);
}

EventPtr TouchEvent::clone() const {
    return std::make_shared<TouchEvent>(*this);
}

std::string TouchEvent::toString() const {
    return formatToString("TouchEvent", {"type", "bubbles", "cancelable", "eventPhase", "touchPointID",
                                         "isPrimaryTouchPoint", "localX", "localY", "stageX", "stageY",
                                         "sizeX", "sizeY", "pressure"});
}

} // namespace platform::events
