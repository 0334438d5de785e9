/*
 * Builds a pan description by storing three callbacks through the base's by-name setter.
 */
#include "gesture/data/PanGesture.h"

#include "gesture/utils/GestureType.h"
#include "platform/lang/ClassInfo.h"

namespace gesture::data {

// The names are looked up in the class table, so the base's fields must be registered before a
// non-null callback is passed.
PanGesture::PanGesture(const platform::lang::FunctionPtr& began, const platform::lang::FunctionPtr& changed,
                       const platform::lang::FunctionPtr& ended)
    : Gesture(utils::GestureType::PAN) {
    _set("began", began);
    _set("changed", changed);
    _set("ended", ended);
}

platform::lang::ClassInfo& PanGesture::staticClassInfo() {
    static platform::lang::ClassInfo info("vornGesture.data::PanGesture", &Gesture::staticClassInfo());
    return info;
}

} // namespace gesture::data
