/*
 * Combines a sprite's own drawing with the children held by its base class, both when measuring
 * and when painting.
 */
#include "platform/display/Sprite.h"

#include "platform/lang/ClassInfo.h"

namespace platform::display {

Sprite::Sprite() : mGraphics(std::make_shared<Graphics>()) {}

lang::ClassInfo& Sprite::staticClassInfo() {
    static lang::ClassInfo info("platform.display::Sprite", &DisplayObjectContainer::staticClassInfo());
    return info;
}

void Sprite::registerClass() {
    auto& info = staticClassInfo();
    info.property<Sprite>("graphics", &Sprite::graphics).setFactory([] {
        return std::make_shared<Sprite>();
    });
}

geom::Rectangle Sprite::drawBounds() const {
    geom::Rectangle own = mGraphics->bounds();
    geom::Rectangle children = childrenBounds();
    // An empty side is left out so that its position can't stretch the result; with neither
    // drawing nor children, the empty children bounds come back.
    if (own.isEmpty()) return children;
    return children.isEmpty() ? own : own.unionWith(children);
}

void Sprite::drawWithCairo(cairo_t* cr, const DrawOptions& options) const {
    mGraphics->draw(cr, options.antialias);
    drawChildren(cr, options);
}

} // namespace platform::display
