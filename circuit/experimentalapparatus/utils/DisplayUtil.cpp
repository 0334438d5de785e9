/*
 * Wraps a display object in a newly made sprite.
 */
#include "circuit/experimentalapparatus/utils/DisplayUtil.h"

#include "circuit/experimentalapparatus/utils/DynamicSprite.h"

namespace circuit::experimentalapparatus::utils {

DynamicSpritePtr DisplayUtil::createDynamicSprite(const scene::display::DisplayObjectPtr& dis) {
    auto sprite = std::make_shared<DynamicSprite>();
    // With a null `dis` the caller still gets a sprite, just an empty one.
    if (dis) sprite->addChild(dis);
    return sprite;
}

} // namespace circuit::experimentalapparatus::utils
