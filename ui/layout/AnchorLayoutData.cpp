#include "ui/layout/AnchorLayoutData.h"

#include "platform/lang/ClassInfo.h"
#include "scene/events/Event.h"

namespace ui::layout {

// Assigned through the setters, so each argument announces itself, NaN included.
AnchorLayoutData::AnchorLayoutData(double top, double right, double bottom, double left,
                                   double horizontalCenter, double verticalCenter) {
    setTop(top);
    setRight(right);
    setBottom(bottom);
    setLeft(left);
    setHorizontalCenter(horizontalCenter);
    setVerticalCenter(verticalCenter);
}

platform::lang::ClassInfo& AnchorLayoutData::staticClassInfo() {
    static platform::lang::ClassInfo info("ui.layout::AnchorLayoutData",
                                          &scene::events::EventDispatcher::staticClassInfo());
    return info;
}

void AnchorLayoutData::registerClass() {
    staticClassInfo()
        .property<AnchorLayoutData>("percentWidth", &AnchorLayoutData::percentWidth,
                                    &AnchorLayoutData::setPercentWidth)
        .property<AnchorLayoutData>("percentHeight", &AnchorLayoutData::percentHeight,
                                    &AnchorLayoutData::setPercentHeight)
        .property<AnchorLayoutData>("topAnchorDisplayObject", &AnchorLayoutData::topAnchorDisplayObject,
                                    &AnchorLayoutData::setTopAnchorDisplayObject)
        .property<AnchorLayoutData>("top", &AnchorLayoutData::top, &AnchorLayoutData::setTop)
        .property<AnchorLayoutData>("rightAnchorDisplayObject", &AnchorLayoutData::rightAnchorDisplayObject,
                                    &AnchorLayoutData::setRightAnchorDisplayObject)
        .property<AnchorLayoutData>("right", &AnchorLayoutData::right, &AnchorLayoutData::setRight)
        .property<AnchorLayoutData>("bottomAnchorDisplayObject", &AnchorLayoutData::bottomAnchorDisplayObject,
                                    &AnchorLayoutData::setBottomAnchorDisplayObject)
        .property<AnchorLayoutData>("bottom", &AnchorLayoutData::bottom, &AnchorLayoutData::setBottom)
        .property<AnchorLayoutData>("leftAnchorDisplayObject", &AnchorLayoutData::leftAnchorDisplayObject,
                                    &AnchorLayoutData::setLeftAnchorDisplayObject)
        .property<AnchorLayoutData>("left", &AnchorLayoutData::left, &AnchorLayoutData::setLeft)
        .property<AnchorLayoutData>("horizontalCenterAnchorDisplayObject",
                                    &AnchorLayoutData::horizontalCenterAnchorDisplayObject,
                                    &AnchorLayoutData::setHorizontalCenterAnchorDisplayObject)
        .property<AnchorLayoutData>("horizontalCenter", &AnchorLayoutData::horizontalCenter,
                                    &AnchorLayoutData::setHorizontalCenter)
        .property<AnchorLayoutData>("verticalCenterAnchorDisplayObject",
                                    &AnchorLayoutData::verticalCenterAnchorDisplayObject,
                                    &AnchorLayoutData::setVerticalCenterAnchorDisplayObject)
        .property<AnchorLayoutData>("verticalCenter", &AnchorLayoutData::verticalCenter,
                                    &AnchorLayoutData::setVerticalCenter);
}

void AnchorLayoutData::setPercentWidth(double value) {
    if (_percentWidth == value) return;
    _percentWidth = value;
    dispatchEventWith(scene::events::Event::CHANGE);
}

void AnchorLayoutData::setPercentHeight(double value) {
    if (_percentHeight == value) return;
    _percentHeight = value;
    dispatchEventWith(scene::events::Event::CHANGE);
}

void AnchorLayoutData::setTopAnchorDisplayObject(scene::display::DisplayObjectPtr value) {
    if (_topAnchorDisplayObject == value) return;
    _topAnchorDisplayObject = std::move(value);
    dispatchEventWith(scene::events::Event::CHANGE);
}

void AnchorLayoutData::setTop(double value) {
    if (_top == value) return;
    _top = value;
    dispatchEventWith(scene::events::Event::CHANGE);
}

void AnchorLayoutData::setRightAnchorDisplayObject(scene::display::DisplayObjectPtr value) {
    if (_rightAnchorDisplayObject == value) return;
    _rightAnchorDisplayObject = std::move(value);
    dispatchEventWith(scene::events::Event::CHANGE);
}

void AnchorLayoutData::setRight(double value) {
    if (_right == value) return;
    _right = value;
    dispatchEventWith(scene::events::Event::CHANGE);
}

void AnchorLayoutData::setBottomAnchorDisplayObject(scene::display::DisplayObjectPtr value) {
    if (_bottomAnchorDisplayObject == value) return;
    _bottomAnchorDisplayObject = std::move(value);
    dispatchEventWith(scene::events::Event::CHANGE);
}

void AnchorLayoutData::setBottom(double value) {
    if (_bottom == value) return;
    _bottom = value;
    dispatchEventWith(scene::events::Event::CHANGE);
}

void AnchorLayoutData::setLeftAnchorDisplayObject(scene::display::DisplayObjectPtr value) {
    if (_leftAnchorDisplayObject == value) return;
    _leftAnchorDisplayObject = std::move(value);
    dispatchEventWith(scene::events::Event::CHANGE);
}

void AnchorLayoutData::setLeft(double value) {
    if (_left == value) return;
    _left = value;
    dispatchEventWith(scene::events::Event::CHANGE);
}

void AnchorLayoutData::setHorizontalCenterAnchorDisplayObject(scene::display::DisplayObjectPtr value) {
    if (_horizontalCenterAnchorDisplayObject == value) return;
    _horizontalCenterAnchorDisplayObject = std::move(value);
    dispatchEventWith(scene::events::Event::CHANGE);
}

void AnchorLayoutData::setHorizontalCenter(double value) {
    if (_horizontalCenter == value) return;
    _horizontalCenter = value;
    dispatchEventWith(scene::events::Event::CHANGE);
}

void AnchorLayoutData::setVerticalCenterAnchorDisplayObject(scene::display::DisplayObjectPtr value) {
    if (_verticalCenterAnchorDisplayObject == value) return;
    _verticalCenterAnchorDisplayObject = std::move(value);
    dispatchEventWith(scene::events::Event::CHANGE);
}

void AnchorLayoutData::setVerticalCenter(double value) {
    if (_verticalCenter == value) return;
    _verticalCenter = value;
    dispatchEventWith(scene::events::Event::CHANGE);
}

} // namespace ui::layout
