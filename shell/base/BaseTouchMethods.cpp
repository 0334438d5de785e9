#include "shell/base/BaseTouchMethods.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "scene/display/DisplayObject.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"

namespace shell::base {

using scene::events::TouchPhase;

BaseTouchMethods::~BaseTouchMethods() {
    if (auto object = displayObject.lock(); object && mListener)
        object->removeEventListener(scene::events::TouchEvent::TOUCH, mListener);
}

platform::lang::ClassInfo& BaseTouchMethods::staticClassInfo() {
    static platform::lang::ClassInfo info("cn.com.zelvor.physics.base::BaseTouchMethods",
                                          &NativeObject::staticClassInfo());
    return info;
}

const platform::lang::FunctionPtr& BaseTouchMethods::listener() {
    if (!mListener) mListener = platform::lang::Function::bind(this, &BaseTouchMethods::displayObjectTouch);
    return mListener;
}

void BaseTouchMethods::addTouchEvent(scene::display::DisplayObjectPtr object,
                                     scene::display::DisplayObjectPtr target) {
    touchTarget = target;
    hasTouchTarget = target != nullptr;
    displayObject = object;
    // Taking the listener off first leaves one registration however often this runs.
    removeTouchEvent();
    object->addEventListener(scene::events::TouchEvent::TOUCH, listener());
}

void BaseTouchMethods::removeTouchEvent() {
    auto object = displayObject.lock();
    if (!object) throw platform::lang::nullObjectError();
    object->removeEventListener(scene::events::TouchEvent::TOUCH, listener());
}

void BaseTouchMethods::displayObjectTouch(const scene::events::EventPtr& event) {
    auto touchEvent = std::dynamic_pointer_cast<scene::events::TouchEvent>(event);
    if (!touchEvent) return;
    // A target that was given and is gone answers no touch: falling back to the
    // watched object would let every other child of it fire the callbacks.
    auto target = touchTarget.lock();
    if (!target) {
        if (hasTouchTarget) return;
        target = displayObject.lock();
    }
    touch = touchEvent->getTouch(target.get());
    if (!touch) return;
    const Callback* callback = nullptr;
    if (touch->phase() == TouchPhase::BEGAN)
        callback = &touchBeganFunction;
    else if (touch->phase() == TouchPhase::MOVED)
        callback = &touchMovedFunction;
    else if (touch->phase() == TouchPhase::ENDED)
        callback = &touchEndedFunction;
    // A copy: the callback may replace itself.
    if (callback && *callback) {
        Callback call = *callback;
        call(touchEvent);
    }
}

} // namespace shell::base
