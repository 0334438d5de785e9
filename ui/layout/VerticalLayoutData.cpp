/*
 * Provides the class record for per-item percent sizes, publishes both sizes as named properties,
 * and routes their setters through the shared store-and-announce helper.
 */
#include "ui/layout/VerticalLayoutData.h"

#include "platform/lang/ClassInfo.h"
#include "ui/layout/assignAndAnnounce.h"

namespace ui::layout {

platform::lang::ClassInfo& VerticalLayoutData::staticClassInfo() {
    static platform::lang::ClassInfo info("ui.layout::VerticalLayoutData",
                                          &scene::events::EventDispatcher::staticClassInfo());
    return info;
}

void VerticalLayoutData::registerClass() {
    staticClassInfo()
        .property<VerticalLayoutData>("percentWidth", &VerticalLayoutData::percentWidth,
                                      &VerticalLayoutData::setPercentWidth)
        .property<VerticalLayoutData>("percentHeight", &VerticalLayoutData::percentHeight,
                                      &VerticalLayoutData::setPercentHeight);
}

void VerticalLayoutData::setPercentWidth(double value) {
    // Setting 50 over 50 is silent. Clearing with NaN announces even when the field is already
    // NaN, so a caller that wants no extra event must check first.
    assignAndAnnounce(*this, _percentWidth, value);
}

void VerticalLayoutData::setPercentHeight(double value) {
    assignAndAnnounce(*this, _percentHeight, value);
}

} // namespace ui::layout
