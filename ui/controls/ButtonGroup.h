/*
 * Declares a control that shows a button per data item on top of ButtonRow, which owns the layout
 * objects and the measuring. The setters take the data, factories, style names and shared
 * properties, and draw() is the override in which a pass over them starts. The active and inactive
 * fields have the shape ButtonRow::beginRecycling expects: active buttons are on show, inactive
 * ones are spares during a pass. layoutButtons() only hands on to layoutRow(), so the layout items
 * and the layout object must be ready before it runs.
 */
#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/Value.h"
#include "ui/controls/Button.h"
#include "ui/controls/ButtonRow.h"
#include "ui/core/PropertyProxy.h"
#include "ui/data/ListCollection.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui::controls {

// One push button per item of a list collection, in a column (by default) or a
// row, reporting a press on any of them as its own "triggered" with the item as
// data. Buttons come from replaceable factories, are filled from their items by
// a replaceable initializer and get the shared buttonProperties; a data refresh
// reuses the buttons it has (the first and last separately, so their style names
// stay right).
class ButtonGroup : public ButtonRow {
  public:
    // A flag of its own keeps a factory change apart from a data change: beginRecycling drops the
    // spares when told a factory changed and offers them for reuse otherwise.
    static constexpr std::string_view INVALIDATION_FLAG_BUTTON_FACTORY = "buttonFactory";
    static constexpr std::string_view LABEL_FIELD = "label";
    static constexpr std::string_view ENABLED_FIELD = "isEnabled";
    static constexpr std::string_view DEFAULT_CHILD_NAME_BUTTON = "ui-button-group-button";
    // Shared by all groups in the program and handed out by defaultStyleProvider(); null until it
    // is assigned.
    static inline std::shared_ptr<skins::IStyleProvider> globalStyleProvider;
    // Makes a new Button.
    static const platform::lang::FunctionPtr& defaultButtonFactory();

    ButtonGroup();
    ~ButtonGroup() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    void dispose() override;

    const data::ListCollectionPtr& dataProvider() const { return _dataProvider; }
    void setDataProvider(const data::ListCollectionPtr& value);
    bool distributeButtonSizes() const { return _distributeSizes; }
    // Forwards to ButtonRow, which ignores an unchanged value. The flag evens out heights in a
    // column and widths in a row.
    void setDistributeButtonSizes(bool value) { setDistributeSizes(value); }
    const platform::lang::FunctionPtr& buttonFactory() const { return _buttonFactory; }
    void setButtonFactory(platform::lang::FunctionPtr value);
    const platform::lang::FunctionPtr& firstButtonFactory() const { return _firstButtonFactory; }
    void setFirstButtonFactory(platform::lang::FunctionPtr value);
    const platform::lang::FunctionPtr& lastButtonFactory() const { return _lastButtonFactory; }
    void setLastButtonFactory(platform::lang::FunctionPtr value);
    // (button, item) -> nothing.
    const platform::lang::FunctionPtr& buttonInitializer() const { return _buttonInitializer; }
    void setButtonInitializer(platform::lang::FunctionPtr value);
    const std::string& customButtonName() const { return _customButtonName; }
    void setCustomButtonName(std::string_view value);
    const std::string& customFirstButtonName() const { return _customFirstButtonName; }
    void setCustomFirstButtonName(std::string_view value);
    const std::string& customLastButtonName() const { return _customLastButtonName; }
    void setCustomLastButtonName(std::string_view value);
    // Made empty at the first read.
    const core::PropertyProxyPtr& buttonProperties();
    void setButtonProperties(const platform::lang::Value& value);

    // The buttons in data order (for tests and styling code).
    const std::vector<ButtonPtr>& activeButtons() const { return _activeButtons; }

  protected:
    std::shared_ptr<skins::IStyleProvider> defaultStyleProvider() const override {
        return globalStyleProvider;
    }
    void draw() override;

    virtual void commitEnabled();
    virtual void refreshButtonStyles();
    virtual void defaultButtonInitializer(const ButtonPtr& button, const platform::lang::Value& item);
    // The argument has the meaning it has in beginRecycling: true means the old buttons came from
    // an outdated factory and must not be reused.
    virtual void refreshButtons(bool isFactoryInvalid);
    virtual void clearInactiveButtons();
    virtual ButtonPtr createFirstButton(const platform::lang::Value& item);
    virtual ButtonPtr createLastButton(const platform::lang::Value& item);
    virtual ButtonPtr createButton(const platform::lang::Value& item);
    virtual void destroyButton(const ButtonPtr& button);
    // Needs refreshLayoutStyles() to have run, because layoutRow() picks the layout by which of
    // the two layout pointers is set.
    void layoutButtons() { layoutRow(); }
    void childProperties_onChange(const core::PropertyProxyPtr& proxy, const std::string& name);
    void dataProvider_changeHandler(const scene::events::EventPtr& event);
    void button_triggeredHandler(const scene::events::EventPtr& event);
    void defaultButtonEventsListener(const scene::events::EventPtr& event);

    // The three names start out equal, so first and last buttons are styled like the rest until
    // one of the names is changed.
    std::string buttonName{DEFAULT_CHILD_NAME_BUTTON};
    std::string firstButtonName{DEFAULT_CHILD_NAME_BUTTON};
    std::string lastButtonName{DEFAULT_CHILD_NAME_BUTTON};
    // First and last buttons have fields of their own because they may come from their own
    // factories, so a middle button cannot stand in for them.
    ButtonPtr activeFirstButton;
    ButtonPtr inactiveFirstButton;
    ButtonPtr activeLastButton;
    ButtonPtr inactiveLastButton;
    // In data order, first and last included: beginRecycling relies on that when it takes them off
    // the two ends of the old list.
    std::vector<ButtonPtr> _activeButtons;
    std::vector<ButtonPtr> _inactiveButtons;
    data::ListCollectionPtr _dataProvider;
    // The only factory with a default; the first and last factories below start as null.
    platform::lang::FunctionPtr _buttonFactory = defaultButtonFactory();
    platform::lang::FunctionPtr _firstButtonFactory;
    platform::lang::FunctionPtr _lastButtonFactory;
    platform::lang::FunctionPtr _buttonInitializer;
    // Empty stands for "not set" here and in the two names below.
    std::string _customButtonName;
    std::string _customFirstButtonName;
    std::string _customLastButtonName;
    core::PropertyProxyPtr _buttonProperties;

  private:
    ButtonPtr makeButton(const platform::lang::FunctionPtr& factory, const std::string& styleName,
                         const platform::lang::Value& item);
    platform::lang::Value itemOf(const scene::events::Event& event) const;

    platform::lang::FunctionPtr mChildPropertiesChange;
    platform::lang::FunctionPtr mDataProviderChange;
    platform::lang::FunctionPtr mButtonTriggered;
    platform::lang::FunctionPtr mButtonEventsListener;
};

using ButtonGroupPtr = std::shared_ptr<ButtonGroup>;

} // namespace ui::controls
