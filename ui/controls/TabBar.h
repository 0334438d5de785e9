#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "ui/controls/ButtonRow.h"
#include "ui/controls/ToggleButton.h"
#include "ui/core/PropertyProxy.h"
#include "ui/core/ToggleGroup.h"
#include "ui/data/ListCollection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui::controls {

// One toggle button (a tab) per item of a list collection, in a row (by default)
// or a column, one of them selected through a toggle group. A selection set by
// code waits until the next validation; collection events move it so that the
// same item stays selected. "change" follows every change of the selection.
class TabBar : public ButtonRow {
  public:
    static constexpr std::string_view INVALIDATION_FLAG_TAB_FACTORY = "tabFactory";
    static constexpr int32_t NOT_PENDING_INDEX = -2;
    static constexpr std::string_view DEFAULT_CHILD_NAME_TAB = "ui-tab-bar-tab";
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;
    // Makes a new ToggleButton.
    static const platform::lang::FunctionPtr& defaultTabFactory();

    TabBar();
    ~TabBar() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    void dispose() override;

    const data::ListCollectionPtr& dataProvider() const { return _dataProvider; }
    void setDataProvider(const data::ListCollectionPtr& value);
    bool distributeTabSizes() const { return _distributeSizes; }
    void setDistributeTabSizes(bool value) { setDistributeSizes(value); }
    const platform::lang::FunctionPtr& tabFactory() const { return _tabFactory; }
    void setTabFactory(platform::lang::FunctionPtr value);
    const platform::lang::FunctionPtr& firstTabFactory() const { return _firstTabFactory; }
    void setFirstTabFactory(platform::lang::FunctionPtr value);
    const platform::lang::FunctionPtr& lastTabFactory() const { return _lastTabFactory; }
    void setLastTabFactory(platform::lang::FunctionPtr value);
    // (tab, item) -> nothing.
    const platform::lang::FunctionPtr& tabInitializer() const { return _tabInitializer; }
    void setTabInitializer(platform::lang::FunctionPtr value);
    // The pending index while one is pending, else the group's; -1 before the group.
    int32_t selectedIndex() const;
    // Waits for the next validation; nothing is checked or dispatched here.
    void setSelectedIndex(int32_t value);
    platform::lang::Value selectedItem() const;
    void setSelectedItem(const platform::lang::Value& value);
    const std::string& customTabName() const { return _customTabName; }
    void setCustomTabName(std::string_view value);
    const std::string& customFirstTabName() const { return _customFirstTabName; }
    void setCustomFirstTabName(std::string_view value);
    const std::string& customLastTabName() const { return _customLastTabName; }
    void setCustomLastTabName(std::string_view value);
    // Made empty at the first read.
    const core::PropertyProxyPtr& tabProperties();
    void setTabProperties(const platform::lang::Value& value);

    // The tabs in data order and their group (for tests and styling code).
    const std::vector<ToggleButtonPtr>& activeTabs() const { return _activeTabs; }
    const core::ToggleGroupPtr& toggleGroup() const { return _toggleGroup; }

  protected:
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void initialize() override;
    void draw() override;

    virtual void commitSelection();
    virtual void commitEnabled();
    virtual void refreshTabStyles();
    virtual void defaultTabInitializer(const ToggleButtonPtr& tab, const platform::lang::Value& item);
    virtual void refreshTabs(bool isFactoryInvalid);
    virtual void clearInactiveTabs();
    virtual ToggleButtonPtr createFirstTab(const platform::lang::Value& item);
    virtual ToggleButtonPtr createLastTab(const platform::lang::Value& item);
    virtual ToggleButtonPtr createTab(const platform::lang::Value& item);
    virtual void destroyTab(const ToggleButtonPtr& tab);
    void layoutTabs() { layoutRow(); }
    void childProperties_onChange(const core::PropertyProxyPtr& proxy, const std::string& name);
    void toggleGroup_changeHandler(const scene::events::EventPtr& event);
    void dataProvider_addItemHandler(const scene::events::EventPtr& event, int32_t index);
    void dataProvider_removeItemHandler(const scene::events::EventPtr& event, int32_t index);
    void dataProvider_resetHandler(const scene::events::EventPtr& event);
    void dataProvider_replaceItemHandler(const scene::events::EventPtr& event, int32_t index);
    void dataProvider_updateItemHandler(const scene::events::EventPtr& event, int32_t index);

    std::string tabName{DEFAULT_CHILD_NAME_TAB};
    std::string firstTabName{DEFAULT_CHILD_NAME_TAB};
    std::string lastTabName{DEFAULT_CHILD_NAME_TAB};
    core::ToggleGroupPtr _toggleGroup;
    ToggleButtonPtr activeFirstTab;
    ToggleButtonPtr inactiveFirstTab;
    ToggleButtonPtr activeLastTab;
    ToggleButtonPtr inactiveLastTab;
    std::vector<ToggleButtonPtr> _activeTabs;
    std::vector<ToggleButtonPtr> _inactiveTabs;
    data::ListCollectionPtr _dataProvider;
    platform::lang::FunctionPtr _tabFactory = defaultTabFactory();
    platform::lang::FunctionPtr _firstTabFactory;
    platform::lang::FunctionPtr _lastTabFactory;
    platform::lang::FunctionPtr _tabInitializer;
    bool _ignoreSelectionChanges = false;
    int32_t _pendingSelectedIndex = NOT_PENDING_INDEX;
    std::string _customTabName;
    std::string _customFirstTabName;
    std::string _customLastTabName;
    core::PropertyProxyPtr _tabProperties;

  private:
    ToggleButtonPtr makeTab(const platform::lang::FunctionPtr& factory, const std::string& styleName);
    void initializeTab(const ToggleButtonPtr& tab, const platform::lang::Value& item);
    // Where the collection handlers start from: the pending index while one is
    // pending, else the group's (-2 before the group exists).
    int32_t currentIndexForEvents() const;

    platform::lang::FunctionPtr mChildPropertiesChange;
    platform::lang::FunctionPtr mToggleGroupChange;
    platform::lang::FunctionPtr mAddItem;
    platform::lang::FunctionPtr mRemoveItem;
    platform::lang::FunctionPtr mReset;
    platform::lang::FunctionPtr mReplaceItem;
    platform::lang::FunctionPtr mUpdateItem;
};

using TabBarPtr = std::shared_ptr<TabBar>;

} // namespace ui::controls
