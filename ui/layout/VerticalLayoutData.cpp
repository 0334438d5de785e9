#include "ui/layout/VerticalLayoutData.h"

#include "platform/lang/ClassInfo.h"
#include "scene/events/Event.h"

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

// A NaN never equals the stored value, so assigning NaN always announces.
void VerticalLayoutData::setPercentWidth(double value) {
    if (_percentWidth == value) return;
    _percentWidth = value;
    dispatchEventWith(scene::events::Event::CHANGE);
}

void VerticalLayoutData::setPercentHeight(double value) {
    if (_percentHeight == value) return;
    _percentHeight = value;
    dispatchEventWith(scene::events::Event::CHANGE);
}

} // namespace ui::layout
