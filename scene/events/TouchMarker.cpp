/*
 * Draws one ring into a texture, shows it through two images and keeps the second image opposite
 * the first. Both ways of moving end in moveMarker, which restores the rule that the centre lies
 * midway between the two markers. The positions are read back from the images themselves.
 */
#include "scene/events/TouchMarker.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "scene/core/CurrentDriver.h"
#include "scene/display/Image.h"
#include "scene/textures/Texture.h"

namespace scene::events {

using display::DisplayObject;

std::shared_ptr<TouchMarker> TouchMarker::create() {
    auto marker = std::make_shared<TouchMarker>(Key{});
    marker->mTexture = createTexture();
    for (int i = 0; i < 2; ++i) {
        auto image = std::make_shared<display::Image>(marker->mTexture);
        image->setPivotX(marker->mTexture->width() / 2);
        image->setPivotY(marker->mTexture->height() / 2);
        // Keeps the markers out of hit tests, so a touch finds the object beneath them.
        image->setTouchable(false);
        marker->addChild(image);
    }
    return marker;
}

textures::TexturePtr TouchMarker::createTexture() {
    const double scale = core::CurrentDriver::contentScaleFactor();
    const int size = static_cast<int>(32 * scale);
    // At scale 2 the bitmap is 64 wide, with radius 24, thickness 3 and centre 32. The outer
    // circle of radius 27 has a line reaching 28.5, which fits.
    const double radius = 12 * scale, thickness = 1.5 * scale, centre = size / 2.0;

    auto shape = std::make_shared<platform::display::Shape>();
    platform::display::Graphics& g = *shape->graphics();
    g.lineStyle(thickness, 0x000000, 0.3);
    g.drawCircle(centre, centre, radius + thickness);
    g.beginFill(0xFFFFFF, 0.4);
    g.lineStyle(thickness, 0xFFFFFF, 1.0);
    g.drawCircle(centre, centre, radius);
    g.endFill();

    auto bitmap = platform::display::BitmapData::make(size, size, true, 0);
    bitmap->draw(*shape);
    return textures::Texture::fromBitmapData(bitmap, false, false, scale);
}

void TouchMarker::dispose() {
    if (mTexture) mTexture->dispose();
    Sprite::dispose();
}

DisplayObject& TouchMarker::realMarker() const {
    return *children()[0];
}
DisplayObject& TouchMarker::mockMarker() const {
    return *children()[1];
}

void TouchMarker::moveMarker(double x, double y, bool withCenter) {
    // The displacement needs the marker's old position, so this comes before the move. With centre
    // 100 and the real marker going from 80 to 90, the centre becomes 110 and the mock goes from
    // 120 to 130.
    if (withCenter) {
        mCenter.x += x - realMarker().x();
        mCenter.y += y - realMarker().y();
    }
    realMarker().setX(x);
    realMarker().setY(y);
    mockMarker().setX(2 * mCenter.x - x);
    mockMarker().setY(2 * mCenter.y - y);
}

void TouchMarker::moveCenter(double x, double y) {
    mCenter.setTo(x, y);
    moveMarker(realX(), realY());
}

double TouchMarker::realX() const {
    return realMarker().x();
}
double TouchMarker::realY() const {
    return realMarker().y();
}
double TouchMarker::mockX() const {
    return mockMarker().x();
}
double TouchMarker::mockY() const {
    return mockMarker().y();
}

} // namespace scene::events
