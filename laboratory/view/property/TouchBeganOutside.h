#pragma once

#include "scene/events/Event.h"

namespace scene::display {
class DisplayObject;
class Stage;
} // namespace scene::display

namespace laboratory::view::property {

// Whether `e` is a touch that began on `stage` outside `panel`: a property
// panel closes on such a touch.
bool touchBeganOutside(scene::display::DisplayObject& panel, const scene::events::EventPtr& e,
                       scene::display::Stage* stage);

} // namespace laboratory::view::property
