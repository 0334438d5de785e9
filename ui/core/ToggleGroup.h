#pragma once

#include "platform/lang/Function.h"
#include "scene/events/EventDispatcher.h"
#include "scene/events/Forward.h"
#include "ui/core/IToggle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ui::core {

// Single selection over an ordered list of toggles: at most one member is
// selected and, while selection is required, a member with a selection never
// gives it up by itself. "change" follows every change of the selected index.
//
// The group holds its members (every toggle is a control, so a dispatcher whose
// "change" it hears); a grouped toggle holds its group only weakly, so a group
// and its members never keep each other alive.
class ToggleGroup : public scene::events::EventDispatcher {
  public:
    using IToggleRef = std::shared_ptr<IToggle>;

    ToggleGroup();
    ~ToggleGroup() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    bool isSelectionRequired() const { return _isSelectionRequired; }
    void setIsSelectionRequired(bool value);
    // Null without a selection.
    IToggleRef selectedItem() const;
    // A toggle that is not a member (null included) clears the selection.
    void setSelectedItem(const IToggleRef& value);
    int32_t selectedIndex() const { return _selectedIndex; }
    // RangeError outside -1 ... count - 1; assigns every member's selection again.
    void setSelectedIndex(int32_t value);

    // ArgumentError for null, IllegalOperationError for a member; TypeError for a
    // toggle that dispatches no events.
    void addItem(const IToggleRef& item);
    // A non-member changes nothing.
    void removeItem(const IToggleRef& item);
    void removeAllItems();
    bool hasItem(const IToggleRef& item) const { return getItemIndex(item) >= 0; }
    int32_t getItemIndex(const IToggleRef& item) const;
    // ArgumentError for a non-member, RangeError for an index outside the members.
    void setItemIndex(const IToggleRef& item, int32_t index);

    int32_t numItems() const { return static_cast<int32_t>(_items.size()); }
    const IToggleRef& getItemAt(int32_t index) const { return _items.at(static_cast<size_t>(index)); }

  protected:
    void item_changeHandler(const scene::events::EventPtr& event);

    std::vector<IToggleRef> _items;
    bool _ignoreChanges = false;
    bool _isSelectionRequired = true;
    int32_t _selectedIndex = -1;

  private:
    static scene::events::EventDispatcher& dispatcherOf(IToggle& item);
    void forget(IToggle& item);
    int32_t indexOfDispatcher(const scene::events::EventDispatcher* dispatcher) const;

    platform::lang::FunctionPtr mItemChangeHandler;
};

using ToggleGroupPtr = std::shared_ptr<ToggleGroup>;

} // namespace ui::core
