/*
 * Skips the sprite's whole drawing, children included, while the flag is set, without touching its
 * visibility.
 */
#include "circuit/experimentalapparatus/electricity/WireLineLayer.h"

namespace circuit::experimentalapparatus::electricity {

void WireLineLayer::render(scene::core::RenderSupport& support, double parentAlpha) {
    if (!mDrawnElsewhere) Sprite::render(support, parentAlpha);
}

} // namespace circuit::experimentalapparatus::electricity
