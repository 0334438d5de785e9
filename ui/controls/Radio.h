#pragma once

#include "ui/controls/ToggleButton.h"
#include "ui/core/IGroupedToggle.h"
#include "ui/core/ToggleGroup.h"

namespace ui::controls {

// A toggle button that always toggles and belongs to a toggle group: the one it
// is given, or, while it is on the stage without one, the application-wide
// defaultRadioGroup.
//
// The radio holds its group weakly (the group holds its members), so a group
// nobody else keeps goes away with its radios' membership.
class Radio : public ToggleButton, public core::IGroupedToggle {
  public:
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;

    // The group of every radio on the stage that has none of its own.
    static const core::ToggleGroupPtr& defaultRadioGroup();

    Radio();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    // Always IllegalOperationError: a radio always toggles.
    void setIsToggle(bool value) override;

    core::ToggleGroupPtr toggleGroup() const override { return _toggleGroup.lock(); }
    void setToggleGroup(const core::ToggleGroupPtr& value) override;

    bool isSelected() const override { return ToggleButton::isSelected(); }
    void setIsSelected(bool value) override { ToggleButton::setIsSelected(value); }

  protected:
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void radio_addedToStageHandler(const scene::events::EventPtr& event);
    void radio_removedFromStageHandler(const scene::events::EventPtr& event);

    std::weak_ptr<core::ToggleGroup> _toggleGroup;

  private:
    // Set while the radio leaves its old group on its way into another, so that
    // the old group's "no group" write does not send it to the default group.
    bool mIsChangingGroup = false;
    platform::lang::FunctionPtr mAddedToStageHandler;
    platform::lang::FunctionPtr mRemovedFromStageHandler;
};

using RadioPtr = std::shared_ptr<Radio>;

} // namespace ui::controls
