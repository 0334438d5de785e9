// The driver's native input: mouse and touch events queued as touches in stage
// coordinates, keys broadcast to the display tree, resizes sent to the stage,
// and the class-wide multitouch switch.

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/lang/Error.h"
#include "platform/lang/Function.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/Multitouch.h"
#include "platform/ui/MultitouchInputMode.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/KeyboardEvent.h"
#include "scene/events/ResizeEvent.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"

namespace scene::core {

using platform::events::MouseEvent;
using platform::events::TouchEvent;
using scene::events::TouchPhase;

bool SceneDriver::multitouchEnabled() {
    return platform::ui::Multitouch::inputMode() == platform::ui::MultitouchInputMode::TOUCH_POINT;
}

// The mode is class-wide, so a change is refused with an error while there is a current driver,
// before the platform is touched. An input mode other than TOUCH_POINT reads back as off.
void SceneDriver::setMultitouchEnabled(bool value) {
    if (current())
        throw platform::lang::IllegalOperationError(
            "'multitouchEnabled' must be set before SceneDriver instance is created");
    platform::ui::Multitouch::setInputMode(value ? platform::ui::MultitouchInputMode::TOUCH_POINT
                                                 : platform::ui::MultitouchInputMode::NONE);
}

// The list depends on input mode and cursor: touch on with a cursor gives six types, touch on
// without one gives the three touch types, touch off gives the three mouse types. It is therefore
// never empty. Where all six are listened to, onTouch() drops the primary touch so it is not
// queued twice.
std::vector<std::string_view> SceneDriver::touchEventTypes() {
    std::vector<std::string_view> types;
    if (multitouchEnabled()) types = {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE, TouchEvent::TOUCH_END};
    if (!multitouchEnabled() || platform::ui::Mouse::supportsCursor()) {
        types.push_back(MouseEvent::MOUSE_DOWN);
        types.push_back(MouseEvent::MOUSE_MOVE);
        types.push_back(MouseEvent::MOUSE_UP);
    }
    return types;
}

// The flag is stored in any case, but the processor is told here only once the driver holds a
// context.
void SceneDriver::setSimulateMultitouch(bool value) {
    mSimulateMultitouch = value;
    if (mContext) mTouchProcessor->setSimulateMultitouch(value);
}

// The old processor is disposed before it is replaced. Hence the early return for the same object,
// which would otherwise stay in use after its disposal, and the null check first, so that a
// rejected call changes nothing.
void SceneDriver::setTouchProcessor(std::shared_ptr<events::TouchProcessor> value) {
    if (!value) throw platform::lang::nullObjectError();
    if (value == mTouchProcessor) return;
    mTouchProcessor->dispose();
    mTouchProcessor = std::move(value);
}

// Reads position and id according to the event's class, picks a phase from its type, converts the
// point to stage units and queues the result. Before the driver is started the event is dropped
// whole, so the mouse button is not tracked then either.
void SceneDriver::onTouch(const std::shared_ptr<platform::events::Event>& event) {
    if (!mStarted) return;
    const std::string_view type = event->type();
    double globalX, globalY;
    int32_t touchID;
    double pressure = 1.0, width = 1.0, height = 1.0;
    if (const auto* mouse = dynamic_cast<const MouseEvent*>(event.get())) {
        globalX = mouse->stageX();
        globalY = mouse->stageY();
        // Every mouse event uses id 0, so press, drag, release and hover continue one and the same
        // touch.
        touchID = 0;
        if (type == MouseEvent::MOUSE_DOWN)
            mLeftMouseDown = true;
        else if (type == MouseEvent::MOUSE_UP)
            mLeftMouseDown = false;
    } else if (const auto* touch = dynamic_cast<const TouchEvent*>(event.get())) {
        // Where there is a cursor, the primary touch point also arrives as the mouse.
        if (platform::ui::Mouse::supportsCursor() && touch->isPrimaryTouchPoint()) return;
        globalX = touch->stageX();
        globalY = touch->stageY();
        touchID = touch->touchPointID();
        pressure = touch->pressure();
        width = touch->sizeX();
        height = touch->sizeY();
    } else {
        return;
    }

    std::string_view phase;
    if (type == TouchEvent::TOUCH_BEGIN || type == MouseEvent::MOUSE_DOWN)
        phase = TouchPhase::BEGAN;
    else if (type == TouchEvent::TOUCH_MOVE)
        phase = TouchPhase::MOVED;
    else if (type == TouchEvent::TOUCH_END || type == MouseEvent::MOUSE_UP)
        phase = TouchPhase::ENDED;
    else if (type == MouseEvent::MOUSE_MOVE)
        phase = mLeftMouseDown ? TouchPhase::MOVED : TouchPhase::HOVER;

    const platform::geom::Rectangle& viewPort = *mViewPort;
    // Takes off the view port's offset, then scales to stage units. With a stage 320 wide and a
    // view port at x 100, 640 wide, a globalX of 420 gives 320 * 320 / 640 = 160, the middle of
    // the stage.
    const double x = mStage->stageWidth() * (globalX - viewPort.x) / viewPort.width;
    const double y = mStage->stageHeight() * (globalY - viewPort.y) / viewPort.height;
    mTouchProcessor->enqueue(touchID, phase, x, y, pressure, width, height);
    // A released mouse button leaves the pointer hovering where it was.
    if (type == MouseEvent::MOUSE_UP) mTouchProcessor->enqueue(touchID, TouchPhase::HOVER, x, y);
}

void SceneDriver::onMouseLeave() {
    mTouchProcessor->enqueueMouseLeftStage();
}

void SceneDriver::onKey(const std::shared_ptr<platform::events::Event>& event) {
    if (!mStarted) return;
    auto* native = dynamic_cast<platform::events::KeyboardEvent*>(event.get());
    if (!native) return;
    auto keyEvent = std::make_shared<events::KeyboardEvent>(
        event->type(), native->charCode(), native->keyCode(), native->keyLocation(), native->ctrlKey(),
        native->altKey(), native->shiftKey());
    makeCurrent();
    // NOTE: listeners may let go of this driver; the stage stays for the walk.
    const auto stage = mStage;
    stage->broadcastEvent(keyEvent);
    // Read after the broadcast, so that a listener's wish to prevent the default reaches the
    // native event, which the listeners never see.
    if (keyEvent->isDefaultPrevented()) native->preventDefault();
}

// Records the native size at the moment of the event. With a valid context it is sent at once;
// otherwise it waits in the queue.
void SceneDriver::onResize(const std::shared_ptr<platform::events::Event>&) {
    mPendingResizes.emplace_back(mNativeStage->stageWidth(), mNativeStage->stageHeight());
    if (contextValid()) {
        dispatchPendingResizes();
    } else if (mPendingResizes.size() == 1) {
        // Sent, each with its own size, when the context is next initialised.
        if (!mResizeDispatcher)
            mResizeDispatcher = platform::lang::Function::bind(this, &SceneDriver::dispatchPendingResizes);
        // Registered for the first waiting size only. Three resizes without a context leave three
        // queue entries but one listener, which sends them in order.
        addEventListener(events::Event::CONTEXT3D_CREATE, mResizeDispatcher);
    }
}

void SceneDriver::dispatchPendingResizes() {
    makeCurrent();
    if (mResizeDispatcher) removeEventListener(events::Event::CONTEXT3D_CREATE, mResizeDispatcher);
    const auto stage = mStage;
    // Taken first: a listener may resize again.
    std::vector<std::pair<int32_t, int32_t>> sizes;
    // The swap leaves the member empty, so a resize raised by a listener sends just its own size
    // and does not disturb the loop below.
    sizes.swap(mPendingResizes);
    for (const auto& [width, height] : sizes)
        stage->dispatchEvent(
            std::make_shared<events::ResizeEvent>(events::Event::RESIZE, width, height, false));
}

} // namespace scene::core
