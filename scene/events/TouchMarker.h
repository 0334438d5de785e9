#pragma once

#include "platform/geom/Point.h"
#include "scene/display/Sprite.h"
#include "scene/textures/Forward.h"

#include <memory>

namespace scene::events {

// Shows the two points of simulated multitouch: child 0 marks the real touch,
// child 1 the simulated one, mirrored through a centre. Both are images of one
// ring picture (a faint dark outline round a translucent white disc) drawn at
// the content scale factor, so the marker needs the current driver's context.
// Internal to the touch processor.
class TouchMarker : public display::Sprite {
    struct Key {};

  public:
    // Children can only be added once the marker is owned, hence the factory.
    // Throws the missing-context error without a current context.
    static std::shared_ptr<TouchMarker> create();
    explicit TouchMarker(Key) {}

    // Frees the ring texture, then the images.
    void dispose() override;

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
    static textures::TexturePtr createTexture();
    display::DisplayObject& realMarker() const;
    display::DisplayObject& mockMarker() const;

    platform::geom::Point mCenter;
    textures::TexturePtr mTexture;
};

} // namespace scene::events
