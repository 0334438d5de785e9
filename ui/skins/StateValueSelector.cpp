/*
 * Forwards to one state map and, when a value is picked for drawing, puts the default in place of
 * anything that converts to false.
 */
#include "ui/skins/StateValueSelector.h"

namespace ui::skins {

using platform::lang::Value;

void StateValueSelector::setValueForState(const Value& value, const Value& state) {
    stateToValue.set(state, value);
}

Value StateValueSelector::clearValueForState(const Value& state) {
    return stateToValue.remove(state);
}

Value StateValueSelector::getValueForState(const Value& state) const {
    return stateToValue.get(state);
}

Value StateValueSelector::updateValue(const Value&, const Value& state, const Value&) {
    Value value = stateToValue.get(state);
    // A stored 0 therefore gives `defaultValue` here, while getValueForState() still answers 0.
    if (!value.toBoolean()) return defaultValue;
    return value;
}

} // namespace ui::skins
