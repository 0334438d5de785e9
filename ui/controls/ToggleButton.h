/*
 * Adds a selected flag to Button and exposes the selected half of the button's skins, icons and
 * label properties under names of their own. The accessors hold no data: each forwards a state and
 * the argument true to a helper inherited from Button. Selection changes go through setIsSelected,
 * whether they come from code or from trigger().
 */
#pragma once

#include "ui/controls/Button.h"
#include "ui/core/IToggle.h"

namespace ui::controls {

// A button with a selection of its own: triggering it flips isSelected (unless
// isToggle is off), and every skin, icon and label-properties setting has a
// second value, shown while it is selected, kept in the button's selectors.
class ToggleButton : public Button, public virtual core::IToggle {
  public:
    // Hides Button's static of the same name, so toggle buttons can be styled apart from plain
    // ones.
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    ToggleButton() = default;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    bool isToggle() const { return _isToggle; }
    // Touches neither the selection nor the drawing. Turning it off on a selected button leaves
    // the button selected; just trigger() stops flipping it, while setIsSelected still works.
    virtual void setIsToggle(bool value) { _isToggle = value; }
    bool isSelected() const override { return _isSelected; }
    // Invalidates "selected" and "state" and dispatches "change" when it differs.
    void setIsSelected(bool value) override;

    // The empty state asks for the default, not tied to a state, and true picks the selected half.
    // Passing false here by mistake would read or overwrite the value of the unselected button.
    scene::display::DisplayObjectPtr defaultSelectedSkin() const { return skinFor({}, true); }
    void setDefaultSelectedSkin(const scene::display::DisplayObjectPtr& v) { setSkinFor({}, true, v); }
    // The getter and setter of a pair must name the same state, or a value set under one name
    // would be read back from another.
    scene::display::DisplayObjectPtr selectedUpSkin() const { return skinFor(STATE_UP, true); }
    void setSelectedUpSkin(const scene::display::DisplayObjectPtr& v) { setSkinFor(STATE_UP, true, v); }
    scene::display::DisplayObjectPtr selectedDownSkin() const { return skinFor(STATE_DOWN, true); }
    void setSelectedDownSkin(const scene::display::DisplayObjectPtr& v) { setSkinFor(STATE_DOWN, true, v); }
    scene::display::DisplayObjectPtr selectedHoverSkin() const { return skinFor(STATE_HOVER, true); }
    void setSelectedHoverSkin(const scene::display::DisplayObjectPtr& v) { setSkinFor(STATE_HOVER, true, v); }
    scene::display::DisplayObjectPtr selectedDisabledSkin() const { return skinFor(STATE_DISABLED, true); }
    void setSelectedDisabledSkin(const scene::display::DisplayObjectPtr& v) {
        setSkinFor(STATE_DISABLED, true, v);
    }

    // The same scheme as the skins, through the icon helpers.
    scene::display::DisplayObjectPtr defaultSelectedIcon() const { return iconFor({}, true); }
    void setDefaultSelectedIcon(const scene::display::DisplayObjectPtr& v) { setIconFor({}, true, v); }
    scene::display::DisplayObjectPtr selectedUpIcon() const { return iconFor(STATE_UP, true); }
    void setSelectedUpIcon(const scene::display::DisplayObjectPtr& v) { setIconFor(STATE_UP, true, v); }
    scene::display::DisplayObjectPtr selectedDownIcon() const { return iconFor(STATE_DOWN, true); }
    void setSelectedDownIcon(const scene::display::DisplayObjectPtr& v) { setIconFor(STATE_DOWN, true, v); }
    scene::display::DisplayObjectPtr selectedHoverIcon() const { return iconFor(STATE_HOVER, true); }
    void setSelectedHoverIcon(const scene::display::DisplayObjectPtr& v) { setIconFor(STATE_HOVER, true, v); }
    scene::display::DisplayObjectPtr selectedDisabledIcon() const { return iconFor(STATE_DISABLED, true); }
    void setSelectedDisabledIcon(const scene::display::DisplayObjectPtr& v) {
        setIconFor(STATE_DISABLED, true, v);
    }

    // The label-properties getters are not const, unlike those for skins and icons, and their
    // setters take a Value instead of a display object.
    core::PropertyProxyPtr defaultSelectedLabelProperties() { return labelPropertiesFor({}, true); }
    void setDefaultSelectedLabelProperties(const platform::lang::Value& v) {
        setLabelPropertiesFor({}, true, v);
    }
    core::PropertyProxyPtr selectedUpLabelProperties() { return labelPropertiesFor(STATE_UP, true); }
    void setSelectedUpLabelProperties(const platform::lang::Value& v) {
        setLabelPropertiesFor(STATE_UP, true, v);
    }
    core::PropertyProxyPtr selectedDownLabelProperties() { return labelPropertiesFor(STATE_DOWN, true); }
    void setSelectedDownLabelProperties(const platform::lang::Value& v) {
        setLabelPropertiesFor(STATE_DOWN, true, v);
    }
    core::PropertyProxyPtr selectedHoverLabelProperties() { return labelPropertiesFor(STATE_HOVER, true); }
    void setSelectedHoverLabelProperties(const platform::lang::Value& v) {
        setLabelPropertiesFor(STATE_HOVER, true, v);
    }
    // Selected and disabled at once: the state argument and the selected argument are independent,
    // so the pair has a value of its own.
    core::PropertyProxyPtr selectedDisabledLabelProperties() {
        return labelPropertiesFor(STATE_DISABLED, true);
    }
    void setSelectedDisabledLabelProperties(const platform::lang::Value& v) {
        setLabelPropertiesFor(STATE_DISABLED, true, v);
    }

  protected:
    // Without a provider of its own a toggle button takes the plain button's look. The result is
    // null when neither has been set. The check is made at each call, so a provider assigned later
    // is found by later calls.
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider ? globalStyleProvider : Button::globalStyleProvider;
    }
    // "triggered" first (its listeners see the old selection), then the flip.
    void trigger() override;

    // Nothing in Button's construction reads it, so its initial value holds from
    // the first moment a subclass or the base could look at it.
    bool _isToggle = true;
    // A new button starts unselected, and no "change" is dispatched for that. Writing this field
    // directly would skip the redraw and the event, so go through setIsSelected.
    bool _isSelected = false;
};

using ToggleButtonPtr = std::shared_ptr<ToggleButton>;

} // namespace ui::controls
