#pragma once

#include "platform/lang/Value.h"
#include "ui/skins/StateValueMap.h"

namespace ui::skins {

// One value per state (skins, icons, label properties) with a default, picked
// when the control draws. The selector neither creates nor disposes the values.
class StateValueSelector {
  public:
    virtual ~StateValueSelector() = default;

    virtual void setValueForState(const platform::lang::Value& value, const platform::lang::Value& state);
    // The removed value, or null.
    virtual platform::lang::Value clearValueForState(const platform::lang::Value& state);
    // The state's own value or null; the default is not consulted.
    virtual platform::lang::Value getValueForState(const platform::lang::Value& state) const;
    // The state's value, or `defaultValue` when that is null or a false value of
    // its kind (false, 0, NaN, ""). `target` and `oldValue` are not used.
    virtual platform::lang::Value
    updateValue(const platform::lang::Value& target, const platform::lang::Value& state,
                const platform::lang::Value& oldValue = platform::lang::Value::null());

    platform::lang::Value defaultValue = platform::lang::Value::null();

  protected:
    StateValueMap stateToValue;
};

} // namespace ui::skins
