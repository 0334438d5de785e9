#include "scene/events/TouchMarker.h"

#include "scene/utils/RectangleUtil.h"

namespace scene::events {

using display::DisplayObject;
using platform::geom::Rectangle;

namespace {

constexpr double MARKER_SIZE = 32.0;

// A ring-sized placeholder centred on its position that draws nothing.
class MarkerStandIn : public DisplayObject {
  public:
    MarkerStandIn() {
        setPivotX(MARKER_SIZE / 2);
        setPivotY(MARKER_SIZE / 2);
        setTouchable(false);
    }

    using DisplayObject::getBounds;
    Rectangle& getBounds(const DisplayObject* targetSpace, Rectangle& resultRect) const override {
        return utils::RectangleUtil::getBounds({0, 0, MARKER_SIZE, MARKER_SIZE},
                                               getTransformationMatrix(targetSpace), resultRect);
    }
    void render(core::RenderSupport&, double) override {}
};

} // namespace

std::shared_ptr<TouchMarker> TouchMarker::create() {
    auto marker = std::make_shared<TouchMarker>(Key{});
    marker->addChild(std::make_shared<MarkerStandIn>());
    marker->addChild(std::make_shared<MarkerStandIn>());
    return marker;
}

DisplayObject& TouchMarker::realMarker() const {
    return *children()[0];
}
DisplayObject& TouchMarker::mockMarker() const {
    return *children()[1];
}

void TouchMarker::moveMarker(double x, double y, bool withCenter) {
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
