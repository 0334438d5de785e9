#pragma once

#include "scene/display/Forward.h"
#include "scene/textures/Forward.h"

#include <memory>
#include <vector>

namespace scene::display {
class DisplayObjectContainer;
class MovieClip;
class Image;
} // namespace scene::display

namespace experimentalapparatus::electricity {

// The burn-out of a needle meter: the animation played once over the body, its
// last frame left standing, and the tap hint that asks for a repair once it is
// over. The meter decides when it burns and what its needle does; this part
// owns the pictures and their juggler membership.
class MeterBurn {
  public:
    // `meter` holds the clip and shows the hint; it owns this part.
    MeterBurn(scene::display::DisplayObjectContainer& meter, std::vector<scene::textures::TexturePtr> frames,
              std::shared_ptr<scene::display::Image> tisi);
    ~MeterBurn();
    MeterBurn(const MeterBurn&) = delete;
    MeterBurn& operator=(const MeterBurn&) = delete;

    // Shows the clip; `animate` plays it to its end before the hint shows,
    // otherwise (a restored burnt meter) the hint shows at once.
    void burn(bool animate);
    // Hides clip and hint and rewinds the clip.
    void reset();
    // Off the bench the clip no longer advances.
    void leaveJuggler();
    bool hintShown() const;

    const std::shared_ptr<scene::display::MovieClip> movie;
    const std::shared_ptr<scene::display::Image> tisi;

  private:
    void movie_complete();

    scene::display::DisplayObjectContainer& mMeter;
};

} // namespace experimentalapparatus::electricity
