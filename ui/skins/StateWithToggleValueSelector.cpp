/*
 * Keeps two state maps side by side, and the isSelected flag chooses which of them a write, a
 * removal or a read goes to. When a value is picked for drawing, the target's own toggle state
 * makes that choice instead.
 */
#include "ui/skins/StateWithToggleValueSelector.h"

#include "platform/lang/NativeObject.h"
#include "ui/core/IToggle.h"

namespace ui::skins {

using platform::lang::Value;

void StateWithToggleValueSelector::setValueForState(const Value& value, const Value& state, bool isSelected) {
    (isSelected ? stateToSelectedValue : stateToValue).set(state, value);
}

Value StateWithToggleValueSelector::clearValueForState(const Value& state, bool isSelected) {
    return (isSelected ? stateToSelectedValue : stateToValue).remove(state);
}

Value StateWithToggleValueSelector::getValueForState(const Value& state, bool isSelected) const {
    return (isSelected ? stateToSelectedValue : stateToValue).get(state);
}

Value StateWithToggleValueSelector::updateValue(const Value& target, const Value& state, const Value&) {
    // A target that is not native, or is native but no IToggle, leaves this null and takes the
    // normal path below.
    auto* toggle = target.isNative() ? dynamic_cast<core::IToggle*>(target.asNative().get()) : nullptr;
    if (toggle && toggle->isSelected()) {
        Value value = stateToSelectedValue.get(state);
        // The normal value of the state is not consulted: with only that one stored and both
        // defaults null, a selected toggle gets null.
        if (value.isNull()) value = defaultSelectedValue;
        if (value.isNull()) value = defaultValue;
        return value;
    }
    Value value = stateToValue.get(state);
    return value.isNull() ? defaultValue : value;
}

} // namespace ui::skins
