/*
 * Publishes the toggle button's properties by name and carries out its selection change. A trigger
 * announces itself first and then flips the selection through the setter, which stores the value,
 * marks the button for redrawing and announces the change. Setting the selection from code takes
 * the same path without the trigger event.
 */
#include "ui/controls/ToggleButton.h"

#include "scene/events/Event.h"

namespace ui::controls {

using platform::lang::ClassInfo;

// The info is built at the first call, and its argument makes Button's info exist before it,
// whatever order the program registers its classes in.
ClassInfo& ToggleButton::staticClassInfo() {
    static ClassInfo info("ui.controls::ToggleButton", &Button::staticClassInfo());
    return info;
}

void ToggleButton::registerClass() {
    using T = ToggleButton;
    ClassInfo& info = staticClassInfo();
    // setIsSelected is virtual, and a call through a member pointer still dispatches virtually, so
    // setting the property by name reaches a subclass's override.
    info.property<T>("isToggle", &T::isToggle, &T::setIsToggle)
        .property<T>("isSelected", &T::isSelected, &T::setIsSelected);
    addDisplayObjectProperty<T>(info, "defaultSelectedSkin", &T::defaultSelectedSkin,
                                &T::setDefaultSelectedSkin);
    addDisplayObjectProperty<T>(info, "selectedUpSkin", &T::selectedUpSkin, &T::setSelectedUpSkin);
    addDisplayObjectProperty<T>(info, "selectedDownSkin", &T::selectedDownSkin, &T::setSelectedDownSkin);
    addDisplayObjectProperty<T>(info, "selectedHoverSkin", &T::selectedHoverSkin, &T::setSelectedHoverSkin);
    addDisplayObjectProperty<T>(info, "selectedDisabledSkin", &T::selectedDisabledSkin,
                                &T::setSelectedDisabledSkin);
    addDisplayObjectProperty<T>(info, "defaultSelectedIcon", &T::defaultSelectedIcon,
                                &T::setDefaultSelectedIcon);
    addDisplayObjectProperty<T>(info, "selectedUpIcon", &T::selectedUpIcon, &T::setSelectedUpIcon);
    addDisplayObjectProperty<T>(info, "selectedDownIcon", &T::selectedDownIcon, &T::setSelectedDownIcon);
    addDisplayObjectProperty<T>(info, "selectedHoverIcon", &T::selectedHoverIcon, &T::setSelectedHoverIcon);
    addDisplayObjectProperty<T>(info, "selectedDisabledIcon", &T::selectedDisabledIcon,
                                &T::setSelectedDisabledIcon);
    addLabelPropertiesProperty<T>(info, "defaultSelectedLabelProperties", &T::defaultSelectedLabelProperties,
                                  &T::setDefaultSelectedLabelProperties);
    addLabelPropertiesProperty<T>(info, "selectedUpLabelProperties", &T::selectedUpLabelProperties,
                                  &T::setSelectedUpLabelProperties);
    addLabelPropertiesProperty<T>(info, "selectedDownLabelProperties", &T::selectedDownLabelProperties,
                                  &T::setSelectedDownLabelProperties);
    addLabelPropertiesProperty<T>(info, "selectedHoverLabelProperties", &T::selectedHoverLabelProperties,
                                  &T::setSelectedHoverLabelProperties);
    addLabelPropertiesProperty<T>(info, "selectedDisabledLabelProperties",
                                  &T::selectedDisabledLabelProperties,
                                  &T::setSelectedDisabledLabelProperties);
    // Makes a plain ToggleButton; a subclass with an info of its own needs its own factory.
    info.setFactory([] { return std::make_shared<T>(); });
}

void ToggleButton::setIsSelected(bool value) {
    // An equal value causes no redraw and no event. This also ends the loop when a "change"
    // listener writes the same value back.
    if (_isSelected == value) return;
    // Stored before the event goes out, so listeners already read the new selection.
    _isSelected = value;
    invalidate(INVALIDATION_FLAG_SELECTED);
    invalidate(INVALIDATION_FLAG_STATE);
    dispatchEventWith(scene::events::Event::CHANGE);
}

// The selection is read after the listeners have run. If it was false and a "triggered" listener
// sets it to true, the flip here turns it back to false and "change" is dispatched twice.
void ToggleButton::trigger() {
    dispatchEventWith(scene::events::Event::TRIGGERED);
    // Through the property, so a subclass's override is honoured.
    if (_isToggle) setIsSelected(!_isSelected);
}

} // namespace ui::controls
