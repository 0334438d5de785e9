#include "scene/display/Stage.h"

#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/events/EnterFrameEvent.h"

#include <algorithm>

namespace scene::display {

using events::Event;
using platform::lang::ClassInfo;
using platform::lang::IllegalOperationError;

Stage::Stage(int32_t width, int32_t height, uint32_t color)
    : mWidth(width), mHeight(height), mColor(color),
      mEnterFrameEvent(std::make_shared<events::EnterFrameEvent>(Event::ENTER_FRAME, 0.0)) {}

Stage::~Stage() = default;

ClassInfo& Stage::staticClassInfo() {
    static ClassInfo info("scene.display::Stage", &DisplayObjectContainer::staticClassInfo());
    return info;
}

void Stage::registerClass() {
    staticClassInfo()
        .property<Stage>("color", &Stage::color, &Stage::setColor)
        .property<Stage>("stageWidth", &Stage::stageWidth, &Stage::setStageWidth)
        .property<Stage>("stageHeight", &Stage::stageHeight, &Stage::setStageHeight);
}

void Stage::advanceTime(double passedTime) {
    mEnterFrameEvent->reset(Event::ENTER_FRAME, false, passedTime);
    broadcastEvent(mEnterFrameEvent);
}

void Stage::addEnterFrameListener(DisplayObject* listener) {
    if (listener) mEnterFrameListeners.push_back({listener, listener->weak_from_this()});
}

void Stage::removeEnterFrameListener(DisplayObject* listener) {
    auto it = std::find_if(mEnterFrameListeners.begin(), mEnterFrameListeners.end(),
                           [listener](const EnterFrameEntry& entry) { return entry.object == listener; });
    if (it != mEnterFrameListeners.end()) mEnterFrameListeners.erase(it);
}

void Stage::getChildEventListeners(DisplayObject& object, std::string_view eventType,
                                   std::vector<DisplayObjectPtr>& listeners) {
    if (eventType != Event::ENTER_FRAME || &object != this) {
        DisplayObjectContainer::getChildEventListeners(object, eventType, listeners);
        return;
    }
    // Entries of dead objects are dropped on the way; the live ones are kept alive
    // by the receiver list for the whole delivery.
    std::erase_if(mEnterFrameListeners, [](const EnterFrameEntry& entry) { return entry.life.expired(); });
    for (auto& entry : mEnterFrameListeners)
        listeners.push_back(std::static_pointer_cast<DisplayObject>(entry.life.lock()));
}

DisplayObject* Stage::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // A closed rectangle: the right and bottom edges belong to the stage.
    if (localPoint.x < 0 || localPoint.x > mWidth || localPoint.y < 0 || localPoint.y > mHeight)
        return nullptr;
    DisplayObject* target = DisplayObjectContainer::hitTest(localPoint, forTouch);
    return target ? target : this;
}

void Stage::setWidth(double) {
    throw IllegalOperationError("Cannot set width of stage");
}
void Stage::setHeight(double) {
    throw IllegalOperationError("Cannot set height of stage");
}
void Stage::setX(double) {
    throw IllegalOperationError("Cannot set x-coordinate of stage");
}
void Stage::setY(double) {
    throw IllegalOperationError("Cannot set y-coordinate of stage");
}
void Stage::setScaleX(double) {
    throw IllegalOperationError("Cannot scale stage");
}
void Stage::setScaleY(double) {
    throw IllegalOperationError("Cannot scale stage");
}
void Stage::setRotation(double) {
    throw IllegalOperationError("Cannot rotate stage");
}
void Stage::setSkewX(double) {
    throw IllegalOperationError("Cannot skew stage");
}
void Stage::setSkewY(double) {
    throw IllegalOperationError("Cannot skew stage");
}
void Stage::setFilter(filters::FragmentFilterPtr) {
    throw IllegalOperationError("Cannot add filter to stage. Add it to 'root' instead!");
}

} // namespace scene::display
