/*
 * Hands the passing time to registered objects, draws the tree into a bitmap on request and
 * answers hit tests for the whole stage area. advanceTime() refills one shared event and
 * broadcasts it, and getChildEventListeners() supplies the receivers from the registration list
 * instead of a walk through the tree. That list pairs raw pointers with weak references, so an
 * object may die without unregistering.
 */
#include "scene/display/Stage.h"

#include "platform/display/BitmapData.h"
#include "platform/display3D/Context3D.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "scene/core/CurrentDriver.h"
#include "scene/core/RenderSupport.h"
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
    // The same event object serves each call, so a listener that keeps it will find its time
    // overwritten later.
    mEnterFrameEvent->reset(Event::ENTER_FRAME, false, passedTime);
    broadcastEvent(mEnterFrameEvent);
}

std::shared_ptr<platform::display::BitmapData>
Stage::drawToBitmapData(std::shared_ptr<platform::display::BitmapData> destination, bool transparent) {
    auto* context = core::CurrentDriver::context();
    // Checked before a bitmap is made or anything is drawn, so a missing context leaves nothing to
    // undo.
    if (!context) throw platform::lang::nullObjectError();
    core::RenderSupport support;
    if (!destination)
        destination = platform::display::BitmapData::make(context->backBufferWidth(),
                                                          context->backBufferHeight(), transparent);
    // The pooled batches hold GPU buffers; the support lives for this call only.
    struct DisposeOnExit {
        core::RenderSupport& support;
        // Runs on exceptions too, such as one thrown by render(). Being declared after the
        // support, the guard is destroyed first, while the support still exists.
        ~DisposeOnExit() { support.dispose(); }
    } disposeOnExit{support};
    support.setRenderTarget(nullptr);
    // Spans the logical stage size rather than the back buffer's: a stage of 400 by 300 on a back
    // buffer of 800 by 600 comes out at twice its size.
    support.setOrthographicProjection(0, 0, mWidth, mHeight);
    if (transparent)
        core::RenderSupport::clear(0, 0.0);
    else
        core::RenderSupport::clear(mColor, 1.0);
    render(support, 1.0);
    // The last quads may still be waiting in the support and must be drawn before the pixels are
    // copied.
    support.finishQuadBatch();
    // The copy precedes present(), after which the content of the back buffer can no longer be
    // relied on.
    context->drawToBitmapData(*destination);
    context->present();
    return destination;
}

void Stage::addEnterFrameListener(DisplayObject* listener) {
    // The listener must already be owned by a shared pointer: during its constructor the weak
    // reference would be empty, and the entry would count as dead.
    if (listener) mEnterFrameListeners.push_back({listener, listener->weak_from_this()});
}

void Stage::removeEnterFrameListener(DisplayObject* listener) {
    // A dead entry is another object's, even when the listener now lives at its address.
    auto it = std::find_if(mEnterFrameListeners.begin(), mEnterFrameListeners.end(),
                           [listener](const EnterFrameEntry& entry) {
                               return entry.object == listener && !entry.life.expired();
                           });
    // Delivery works from a separate receiver list, so an object removed during a broadcast may
    // still get that event.
    if (it != mEnterFrameListeners.end()) mEnterFrameListeners.erase(it);
}

void Stage::getChildEventListeners(DisplayObject& object, std::string_view eventType,
                                   std::vector<DisplayObjectPtr>& listeners) {
    // Other events, and an "enterFrame" broadcast from an object below the stage, take the usual
    // way through the tree.
    if (eventType != Event::ENTER_FRAME || &object != this) {
        DisplayObjectContainer::getChildEventListeners(object, eventType, listeners);
        return;
    }
    // Entries of dead objects are dropped on the way; the live ones are kept alive
    // by the receiver list for the whole delivery.
    std::erase_if(mEnterFrameListeners, [](const EnterFrameEntry& entry) { return entry.life.expired(); });
    // With the expired entries just erased, lock() yields an object for each one left, so no null
    // gets into the receiver list.
    for (auto& entry : mEnterFrameListeners)
        listeners.push_back(std::static_pointer_cast<DisplayObject>(entry.life.lock()));
}

DisplayObject* Stage::hitTest(const platform::geom::Point& localPoint, bool forTouch) {
    // Only touch queries respect these two flags; other queries go on even when the stage is
    // hidden.
    if (forTouch && (!visible() || !touchable())) return nullptr;
    // A closed rectangle: the right and bottom edges belong to the stage.
    if (localPoint.x < 0 || localPoint.x > mWidth || localPoint.y < 0 || localPoint.y > mHeight)
        return nullptr;
    // Children overhanging the stage cannot be hit outside its area: with a width of 400, x = 400
    // gets here and 400.5 does not. Where no child is hit, the stage itself is the target.
    DisplayObject* target = DisplayObjectContainer::hitTest(localPoint, forTouch);
    return target ? target : this;
}

// This and the setters below throw for any value, even the current one. The logical size is
// changed through setStageWidth() and setStageHeight() instead.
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
