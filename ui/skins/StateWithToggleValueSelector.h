#pragma once

#include "platform/lang/Value.h"
#include "ui/skins/StateValueMap.h"

namespace ui::skins {

// Values per state for the normal look and for the selected look. A target is
// selected when it is an IToggle whose isSelected is true; only null falls back
// to the defaults (a stored false, 0 or "" is a value).
class StateWithToggleValueSelector {
  public:
    virtual ~StateWithToggleValueSelector() = default;

    virtual void setValueForState(const platform::lang::Value& value, const platform::lang::Value& state,
                                  bool isSelected = false);
    virtual platform::lang::Value clearValueForState(const platform::lang::Value& state,
                                                     bool isSelected = false);
    virtual platform::lang::Value getValueForState(const platform::lang::Value& state,
                                                   bool isSelected = false) const;
    virtual platform::lang::Value
    updateValue(const platform::lang::Value& target, const platform::lang::Value& state,
                const platform::lang::Value& oldValue = platform::lang::Value::null());

    platform::lang::Value defaultValue = platform::lang::Value::null();
    platform::lang::Value defaultSelectedValue = platform::lang::Value::null();

  protected:
    StateValueMap stateToValue;
    StateValueMap stateToSelectedValue;
};

} // namespace ui::skins
