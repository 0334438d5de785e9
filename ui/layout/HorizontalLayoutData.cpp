/*
 * Stores the two percent sizes through assignAndAnnounce, so a write by setter or by published
 * property name can reach listeners, unlike the constructor's silent one.
 */
#include "ui/layout/HorizontalLayoutData.h"

#include "platform/lang/ClassInfo.h"
#include "ui/layout/assignAndAnnounce.h"

namespace ui::layout {

platform::lang::ClassInfo& HorizontalLayoutData::staticClassInfo() {
    static platform::lang::ClassInfo info("ui.layout::HorizontalLayoutData",
                                          &scene::events::EventDispatcher::staticClassInfo());
    return info;
}

void HorizontalLayoutData::registerClass() {
    staticClassInfo()
        .property<HorizontalLayoutData>("percentWidth", &HorizontalLayoutData::percentWidth,
                                        &HorizontalLayoutData::setPercentWidth)
        .property<HorizontalLayoutData>("percentHeight", &HorizontalLayoutData::percentHeight,
                                        &HorizontalLayoutData::setPercentHeight);
}

void HorizontalLayoutData::setPercentWidth(double value) {
    // The value is handed on without a range check, and NaN takes the percent size away again.
    // Width and height are written separately, so changing both can announce twice.
    assignAndAnnounce(*this, _percentWidth, value);
}

void HorizontalLayoutData::setPercentHeight(double value) {
    assignAndAnnounce(*this, _percentHeight, value);
}

} // namespace ui::layout
