#pragma once

#include "platform/geom/Point.h"
#include "scene/display/DisplayObjectContainer.h"

#include <memory>

namespace scene::events {

// Shows the two points of simulated multitouch: child 0 marks the real touch,
// child 1 the simulated one, mirrored through a centre. Internal to the touch
// processor.
//
// FIXME: becomes a sprite of two images of a drawn ring texture (outline and
// disc at the content scale factor) once sprites, images and textures exist; until
// then the markers are stand-ins of the ring's size that draw nothing.
class TouchMarker : public display::DisplayObjectContainer {
    struct Key {};

  public:
    // Children can only be added once the marker is owned, hence the factory.
    static std::shared_ptr<TouchMarker> create();
    explicit TouchMarker(Key) {}

    // With `withCenter`, the centre first moves by the real marker's displacement,
    // so both touches move in parallel.
    void moveMarker(double x, double y, bool withCenter = false);
    // Moves the centre and re-places the simulated marker.
    void moveCenter(double x, double y);

    double realX() const;
    double realY() const;
    double mockX() const;
    double mockY() const;

  private:
    display::DisplayObject& realMarker() const;
    display::DisplayObject& mockMarker() const;

    platform::geom::Point mCenter;
};

} // namespace scene::events
