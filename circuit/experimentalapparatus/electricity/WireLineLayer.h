#pragma once

#include "scene/display/Sprite.h"

namespace circuit::experimentalapparatus::electricity {

// The layer that holds a wire's line. A bench that draws the lines of many
// wires in one call asks each wire's layer to stand aside meanwhile, and the
// wire draws only its ends.
class WireLineLayer : public scene::display::Sprite {
  public:
    bool drawnElsewhere() const { return mDrawnElsewhere; }
    void setDrawnElsewhere(bool value) { mDrawnElsewhere = value; }

    void render(scene::core::RenderSupport& support, double parentAlpha) override;

  private:
    bool mDrawnElsewhere = false;
};

} // namespace circuit::experimentalapparatus::electricity
