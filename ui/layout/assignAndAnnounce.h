#pragma once

#include "scene/events/Event.h"
#include "scene/events/EventDispatcher.h"

#include <utility>

namespace ui::layout {

// Stores `value` in `field` and announces "change" from `owner` when the two
// differ. A NaN never equals the stored value, so assigning NaN always announces.
template <typename Field, typename Value>
void assignAndAnnounce(scene::events::EventDispatcher& owner, Field& field, Value&& value) {
    if (field == value) return;
    field = std::forward<Value>(value);
    owner.dispatchEventWith(scene::events::Event::CHANGE);
}

} // namespace ui::layout
