/*
 * Builds a tap description by storing two callbacks through the base's by-name setter.
 */
#include "gesture/data/TapGesture.h"

#include "gesture/utils/GestureType.h"
#include "platform/lang/ClassInfo.h"

namespace gesture::data {

// A null `possible` leaves that field empty; non-null callbacks need the base's fields registered
// first.
TapGesture::TapGesture(const platform::lang::FunctionPtr& recognized,
                       const platform::lang::FunctionPtr& possible)
    : Gesture(utils::GestureType::TAP) {
    _set("recognized", recognized);
    _set("possible", possible);
}

platform::lang::ClassInfo& TapGesture::staticClassInfo() {
    static platform::lang::ClassInfo info("vornGesture.data::TapGesture", &Gesture::staticClassInfo());
    return info;
}

} // namespace gesture::data
