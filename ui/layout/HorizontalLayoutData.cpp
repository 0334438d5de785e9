#include "ui/layout/HorizontalLayoutData.h"

#include "platform/lang/ClassInfo.h"
#include "scene/events/Event.h"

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

// A NaN never equals the stored value, so assigning NaN always announces.
void HorizontalLayoutData::setPercentWidth(double value) {
    if (_percentWidth == value) return;
    _percentWidth = value;
    dispatchEventWith(scene::events::Event::CHANGE);
}

void HorizontalLayoutData::setPercentHeight(double value) {
    if (_percentHeight == value) return;
    _percentHeight = value;
    dispatchEventWith(scene::events::Event::CHANGE);
}

} // namespace ui::layout
