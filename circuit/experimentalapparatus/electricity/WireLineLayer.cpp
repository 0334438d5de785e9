#include "circuit/experimentalapparatus/electricity/WireLineLayer.h"

namespace experimentalapparatus::electricity {

void WireLineLayer::render(scene::core::RenderSupport& support, double parentAlpha) {
    if (!mDrawnElsewhere) Sprite::render(support, parentAlpha);
}

} // namespace experimentalapparatus::electricity
