/*
 * Turns writes to anchor settings into stored values plus an announcement. Every setter hands
 * assignAndAnnounce this object, the field to fill and the new value, so storing and dispatching
 * stay in one helper and no setter has logic of its own. The constructor and the properties
 * published by registerClass use these same setters, so a write takes one path whichever way it
 * comes. Nothing is combined here: top and bottom, for instance, can both be set and neither
 * affects the other.
 */
#include "ui/layout/AnchorLayoutData.h"

#include "platform/lang/ClassInfo.h"
#include "ui/layout/assignAndAnnounce.h"

namespace ui::layout {

// Assigned through the setters, so each argument announces itself, NaN included.
AnchorLayoutData::AnchorLayoutData(double top, double right, double bottom, double left,
                                   double horizontalCenter, double verticalCenter) {
    // The arguments run clockwise from the top, then the two centres: (10, NaN, 20) sets top to 10
    // and bottom to 20 and leaves the rest NaN. Percent sizes and anchor objects have no argument;
    // they start as NaN and null and need their own setters.
    setTop(top);
    setRight(right);
    setBottom(bottom);
    setLeft(left);
    setHorizontalCenter(horizontalCenter);
    setVerticalCenter(verticalCenter);
}

platform::lang::ClassInfo& AnchorLayoutData::staticClassInfo() {
    // Made once, on the first call. The parent is the event dispatcher's info because ILayoutData,
    // the direct base, declares none of its own.
    static platform::lang::ClassInfo info("ui.layout::AnchorLayoutData",
                                          &scene::events::EventDispatcher::staticClassInfo());
    return info;
}

void AnchorLayoutData::registerClass() {
    // Each call chains onto the info returned by the one before. The names are plain strings, so
    // renaming a method leaves its property name as it was, and code that finds a property by name
    // depends on the spelling here.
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
    // Passed on unclamped: 150 or -20 goes to the helper as it is.
    assignAndAnnounce(*this, _percentWidth, value);
}

void AnchorLayoutData::setPercentHeight(double value) {
    assignAndAnnounce(*this, _percentHeight, value);
}

void AnchorLayoutData::setTopAnchorDisplayObject(scene::display::DisplayObjectPtr value) {
    // Taken by value and moved on, which saves a second reference count change. Passing null lets
    // go of the previous anchor.
    assignAndAnnounce(*this, _topAnchorDisplayObject, std::move(value));
}

void AnchorLayoutData::setTop(double value) {
    // NaN unsets the offset. NaN never equals itself, so a plain equality test cannot recognise a
    // repeated NaN as no change.
    assignAndAnnounce(*this, _top, value);
}

void AnchorLayoutData::setRightAnchorDisplayObject(scene::display::DisplayObjectPtr value) {
    assignAndAnnounce(*this, _rightAnchorDisplayObject, std::move(value));
}

void AnchorLayoutData::setRight(double value) {
    assignAndAnnounce(*this, _right, value);
}

void AnchorLayoutData::setBottomAnchorDisplayObject(scene::display::DisplayObjectPtr value) {
    assignAndAnnounce(*this, _bottomAnchorDisplayObject, std::move(value));
}

void AnchorLayoutData::setBottom(double value) {
    assignAndAnnounce(*this, _bottom, value);
}

void AnchorLayoutData::setLeftAnchorDisplayObject(scene::display::DisplayObjectPtr value) {
    assignAndAnnounce(*this, _leftAnchorDisplayObject, std::move(value));
}

void AnchorLayoutData::setLeft(double value) {
    assignAndAnnounce(*this, _left, value);
}

void AnchorLayoutData::setHorizontalCenterAnchorDisplayObject(scene::display::DisplayObjectPtr value) {
    // The reference and its offset are set apart, so changing both can announce twice, and a
    // listener to the first event still reads the old offset.
    assignAndAnnounce(*this, _horizontalCenterAnchorDisplayObject, std::move(value));
}

void AnchorLayoutData::setHorizontalCenter(double value) {
    assignAndAnnounce(*this, _horizontalCenter, value);
}

void AnchorLayoutData::setVerticalCenterAnchorDisplayObject(scene::display::DisplayObjectPtr value) {
    assignAndAnnounce(*this, _verticalCenterAnchorDisplayObject, std::move(value));
}

void AnchorLayoutData::setVerticalCenter(double value) {
    assignAndAnnounce(*this, _verticalCenter, value);
}

} // namespace ui::layout
