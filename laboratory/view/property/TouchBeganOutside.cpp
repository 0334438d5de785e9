/*
 * Tells whether an event carries a touch that has just begun on the stage at a point the panel
 * does not cover.
 */
#include "laboratory/view/property/TouchBeganOutside.h"

#include "platform/geom/Point.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/Stage.h"
#include "scene/events/Touch.h"
#include "scene/events/TouchEvent.h"
#include "scene/events/TouchPhase.h"

namespace laboratory::view::property {

bool touchBeganOutside(scene::display::DisplayObject& panel, const scene::events::EventPtr& e,
                       scene::display::Stage* stage) {
    auto* event = dynamic_cast<scene::events::TouchEvent*>(e.get());
    if (!event || !stage) return false;
    scene::events::TouchPtr touch = event->getTouch(stage, scene::events::TouchPhase::BEGAN);
    if (!touch) return false;
    // hitTest is asked in the panel's own coordinates, while the touch gives global ones, so the
    // point is converted first.
    const platform::geom::Point local =
        panel.globalToLocal(platform::geom::Point(touch->globalX(), touch->globalY()));
    return !panel.hitTest(local);
}

} // namespace laboratory::view::property
