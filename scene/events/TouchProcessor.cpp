/*
 * Turns queued input into touch events. New entries go in at the front of the queue, and
 * advanceTime takes them from the back in passes that hold each touch id at most once. A pass
 * updates the touches, hit-tests them, dispatches one event and then drops the ended ones. The
 * event shares the list of current touches, so that list must be up to date before dispatch.
 * Touches that nobody else holds are kept as spares for reuse. Key events can add entries for a
 * simulated second touch, while an interruption skips the queue and ends pressed touches at once.
 */
#include "scene/events/TouchProcessor.h"

#include "platform/desktop/NativeApplication.h"
#include "platform/events/Event.h"
#include "platform/geom/Point.h"
#include "platform/ui/Keyboard.h"
#include "scene/display/Stage.h"
#include "scene/events/KeyboardEvent.h"
#include "scene/events/TouchMarker.h"
#include "scene/events/TouchPhase.h"

#include <algorithm>

namespace scene::events {

using display::DisplayObject;
using platform::lang::Function;

namespace {

// The touch as it was before a pass's hit test, for telling the object that a
// hovering pointer left it.
struct HoverRecord {
    TouchPtr touch;
    // Compared by address only.
    const EventDispatcher* target = nullptr;
    std::vector<Touch::ChainLink> bubbleChain;
};

// Scratch of one pass, shared by every processor. Records past `count` are spares
// whose chains keep their capacity.
struct PassScratch {
    TouchEvent::TouchList updatedTouches;
    std::vector<HoverRecord> hoveringTouchData;
    size_t hoverCount = 0;
    platform::geom::Point helperPoint;
};

PassScratch& scratch() {
    static PassScratch s;
    return s;
}

// The phases an interruption has to end; hovering and ended touches are not held down.
bool isPressed(const std::string& phase) {
    return phase == TouchPhase::BEGAN || phase == TouchPhase::MOVED || phase == TouchPhase::STATIONARY;
}

} // namespace

TouchProcessor::TouchProcessor(std::shared_ptr<display::Stage> stage)
    : mCurrentTouches(std::make_shared<TouchEvent::TouchList>()), mStage(std::move(stage)), mRoot(mStage) {
    if (!mStage) throw platform::lang::nullObjectError();
    // The handlers are bound to this object, so they must be removed before it goes away.
    mKeyHandler = Function::bind(this, &TouchProcessor::onKey);
    mInterruptionHandler = Function::bind(this, &TouchProcessor::onInterruption);
    mStage->addEventListener(KeyboardEvent::KEY_DOWN, mKeyHandler);
    mStage->addEventListener(KeyboardEvent::KEY_UP, mKeyHandler);
    monitorInterruptions(true);
}

TouchProcessor::~TouchProcessor() {
    unsubscribe();
}

// Runs in dispose and again in the destructor, so each step here has to bear being repeated.
void TouchProcessor::unsubscribe() {
    monitorInterruptions(false);
    mStage->removeEventListener(KeyboardEvent::KEY_DOWN, mKeyHandler);
    mStage->removeEventListener(KeyboardEvent::KEY_UP, mKeyHandler);
}

void TouchProcessor::dispose() {
    unsubscribe();
    if (mTouchMarker) mTouchMarker->dispose();
}

void TouchProcessor::advanceTime(double passedTime) {
    mElapsedTime += passedTime;

    // A tap exactly multitapTime old still counts.
    for (size_t i = mLastTaps.size(); i-- > 0;) {
        // The loop runs backwards so that erasing an entry does not shift those still to be
        // visited. With a window of 0.3, a tap made at 1.0 is dropped once the clock reads 1.4.
        if (mElapsedTime - mLastTaps[i]->timestamp() > mMultitapTime) {
            retireTouch(std::move(mLastTaps[i]));
            mLastTaps.erase(mLastTaps.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    auto& updated = scratch().updatedTouches;
    while (!mQueue.empty()) {
        // Touches without an entry in this pass must read as stationary. Those with an entry get
        // their phase from it just below.
        for (const auto& touch : *mCurrentTouches)
            if (touch->phase() == TouchPhase::BEGAN || touch->phase() == TouchPhase::MOVED)
                touch->setPhase(TouchPhase::STATIONARY);

        // A listener that threw in an earlier pass may have left the list filled.
        updated.clear();
        // A second entry for the same id waits for the next pass, so listeners see each phase.
        // With 0 began, 1 began, 0 moved, the first pass handles both touches; in the second,
        // touch 0 moves and touch 1 is stationary.
        while (!mQueue.empty() && !containsTouchWithID(updated, mQueue.back().id)) {
            // The entry is passed by reference, so it leaves the queue only after it has been
            // used.
            updated.push_back(createOrUpdateTouch(mQueue.back()));
            mQueue.pop_back();
        }

        processTouches(updated, mShiftDown, mCtrlDown);

        // Ended touches leave the list after the dispatch, so listeners could still find them in
        // the event.
        for (size_t i = mCurrentTouches->size(); i-- > 0;) {
            if ((*mCurrentTouches)[i]->phase() == TouchPhase::ENDED) {
                mEndedTouches.push_back(std::move((*mCurrentTouches)[i]));
                mCurrentTouches->erase(mCurrentTouches->begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // This must come before the touches are retired: a reference left here would raise their
        // use count and keep them from becoming spares.
        updated.clear();
        for (auto& touch : mEndedTouches)
            retireTouch(std::move(touch));
        mEndedTouches.clear();
    }
}

// All hit tests finish before the first listener runs, so a listener that changes the tree cannot
// alter the chains of this pass.
void TouchProcessor::processTouches(const TouchEvent::TouchList& touches, bool shiftDown, bool ctrlDown) {
    auto& s = scratch();
    s.hoverCount = 0;
    // Fetched after the touches were updated, because the event takes its time stamp from the
    // current touches at this point.
    TouchEvent& event = passEvent(shiftDown, ctrlDown);

    for (const auto& touch : touches) {
        const std::string& phase = touch->phase();
        if (phase == TouchPhase::HOVER && !touch->chainLinks().empty()) {
            if (s.hoverCount == s.hoveringTouchData.size()) s.hoveringTouchData.emplace_back();
            HoverRecord& record = s.hoveringTouchData[s.hoverCount++];
            record.touch = touch;
            // The chain's first object is the target, also when it has died since.
            record.target = touch->chainLinks().front().object;
            // Copied because setTarget below clears the touch's own chain and rebuilds it.
            record.bubbleChain.assign(touch->chainLinks().begin(), touch->chainLinks().end());
        }
        // Touches in other phases keep the target they have, so a drag stays with the object it
        // began on even when the pointer leaves it.
        if (phase == TouchPhase::HOVER || phase == TouchPhase::BEGAN) {
            s.helperPoint.setTo(touch->globalX(), touch->globalY());
            touch->setTarget(mRoot ? mRoot->hitTest(s.helperPoint, true) : nullptr);
        }
    }

    // The object left, and its ancestors, hear the event in which the touch
    // already names its new target.
    for (size_t i = 0; i < s.hoverCount; ++i) {
        HoverRecord& record = s.hoveringTouchData[i];
        // When the pointer goes from A to B inside a common parent P, A and P hear this dispatch.
        // The one that follows then reaches B but not P again, as the event remembers whom it
        // visited.
        if (record.touch->targetPointer() != record.target) event.dispatch(record.bubbleChain);
    }
    for (const auto& touch : touches)
        touch->dispatchEvent(event);

    // Records keep no touch alive past the pass; their chains keep their capacity.
    for (size_t i = 0; i < s.hoverCount; ++i)
        s.hoveringTouchData[i].touch.reset();
    s.hoverCount = 0;
}

// A use count of 1 means that no listener kept the event, so it can be renewed. Otherwise a new
// one is made, because renewing would change the flags and time stamp of the one being held.
TouchEvent& TouchProcessor::passEvent(bool shiftDown, bool ctrlDown) {
    if (mEvent && mEvent.use_count() == 1) {
        mEvent->renew(shiftDown, ctrlDown);
    } else {
        mEvent = std::make_shared<TouchEvent>(TouchEvent::TOUCH, mCurrentTouches, shiftDown, ctrlDown, true);
    }
    return *mEvent;
}

void TouchProcessor::enqueue(int32_t touchID, std::string_view phase, double globalX, double globalY,
                             double pressure, double width, double height) {
    // Inserting at the front while advanceTime takes from the back makes the oldest entry come
    // first.
    mQueue.insert(mQueue.begin(),
                  QueueEntry{touchID, std::string(phase), globalX, globalY, pressure, width, height});

    // The mirror comes right after the real entry.
    if (mCtrlDown && mTouchMarker && touchID == 0) {
        mTouchMarker->moveMarker(globalX, globalY, mShiftDown);
        // The mirror has id 1, unlike the mouse's id 0, so both entries fit into the same pass.
        mQueue.insert(mQueue.begin(), QueueEntry{1, std::string(phase), mTouchMarker->mockX(),
                                                 mTouchMarker->mockY(), 1.0, 1.0, 1.0});
    }
}

// Moves a hovering mouse one unit beyond its nearest edge. On a stage of 800 by 600, a pointer at
// (790, 300) has distances 790, 10, 300 and 300, so it goes to (801, 300). A mouse in any other
// phase is left alone.
void TouchProcessor::enqueueMouseLeftStage() {
    TouchPtr mouse = getCurrentTouch(0);
    if (!mouse || mouse->phase() != TouchPhase::HOVER) return;

    const double stageWidth = mStage->stageWidth();
    const double stageHeight = mStage->stageHeight();
    double exitX = mouse->globalX();
    double exitY = mouse->globalY();
    const double distLeft = mouse->globalX();
    const double distRight = stageWidth - distLeft;
    const double distTop = mouse->globalY();
    const double distBottom = stageHeight - distTop;
    const double minDist = std::min({distLeft, distRight, distTop, distBottom});

    // Ties go left, right, top, bottom.
    if (minDist == distLeft)
        exitX = -1;
    else if (minDist == distRight)
        exitX = stageWidth + 1;
    else if (minDist == distTop)
        exitY = -1;
    else
        exitY = stageHeight + 1;

    enqueue(0, TouchPhase::HOVER, exitX, exitY);
}

TouchPtr TouchProcessor::createOrUpdateTouch(const QueueEntry& entry) {
    TouchPtr touch = getCurrentTouch(entry.id);
    if (!touch) {
        // The touch joins the current list here, so later entries with this id update it until it
        // ends.
        touch = obtainTouch(entry.id);
        addCurrentTouch(touch);
    }
    touch->setGlobalX(entry.globalX);
    touch->setGlobalY(entry.globalY);
    touch->setPhase(entry.phase);
    // Touches carry the processor's own clock, the same one against which old taps are measured.
    // Entries handled in one advanceTime call therefore share a time stamp.
    touch->setTimestamp(mElapsedTime);
    touch->setPressure(entry.pressure);
    touch->setWidth(entry.width);
    touch->setHeight(entry.height);
    // Comes last because the tap is compared by its new position and stored with its new time
    // stamp.
    if (entry.phase == TouchPhase::BEGAN) updateTapCount(*touch);
    return touch;
}

void TouchProcessor::updateTapCount(Touch& touch) {
    const double maxSqDist = mMultitapDistance * mMultitapDistance;
    // The first tap within the radius wins, not the nearest.
    auto nearby = std::find_if(mLastTaps.begin(), mLastTaps.end(), [&](const TouchPtr& tap) {
        const double dx = tap->globalX() - touch.globalX();
        const double dy = tap->globalY() - touch.globalY();
        // Squares are compared to avoid a root. With a distance of 25, offsets of 15 and 20 give
        // 225 + 400 = 625, which equals the limit and still counts.
        return dx * dx + dy * dy <= maxSqDist;
    });
    if (nearby != mLastTaps.end()) {
        // The stored tap is replaced by a copy of this touch, so quick taps on one spot count 1,
        // 2, 3, and the time window starts anew with each of them.
        touch.setTapCount((*nearby)->tapCount() + 1);
        retireTouch(std::move(*nearby));
        mLastTaps.erase(nearby);
    } else {
        touch.setTapCount(1);
    }
    // A copy is stored because the live touch goes on changing, while the record must keep the
    // place and time at which the tap began.
    TouchPtr tap = obtainTouch(touch.id());
    tap->copyFrom(touch);
    mLastTaps.push_back(std::move(tap));
}

void TouchProcessor::addCurrentTouch(const TouchPtr& touch) {
    auto& list = *mCurrentTouches;
    // Keeps ids unique in the list, which getCurrentTouch relies on when it returns the first
    // match.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i]->id() == touch->id()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    list.push_back(touch);
}

TouchPtr TouchProcessor::getCurrentTouch(int32_t touchID) const {
    for (const auto& touch : *mCurrentTouches)
        if (touch->id() == touchID) return touch;
    return nullptr;
}

bool TouchProcessor::containsTouchWithID(const TouchEvent::TouchList& touches, int32_t touchID) {
    return std::any_of(touches.begin(), touches.end(),
                       [touchID](const TouchPtr& t) { return t->id() == touchID; });
}

TouchPtr TouchProcessor::obtainTouch(int32_t touchID) {
    if (mSpareTouches.empty()) return std::make_shared<Touch>(touchID);
    TouchPtr touch = std::move(mSpareTouches.back());
    mSpareTouches.pop_back();
    // Clears what the earlier use left behind. Above all, the positions return to NaN, so the
    // first one set also becomes the previous one.
    touch->reinitialize(touchID);
    return touch;
}

// Taken by value so that this parameter can be the last owner. Callers must move their pointer in;
// a copy would make the count 2, and the touch would not be reused.
void TouchProcessor::retireTouch(TouchPtr touch) {
    // A touch that a listener or an event still holds is left to them.
    if (touch && touch.use_count() == 1) {
        touch->setTarget(nullptr);
        mSpareTouches.push_back(std::move(touch));
    }
}

void TouchProcessor::setSimulateMultitouch(bool value) {
    if (value == simulateMultitouch()) return;
    if (value) {
        mTouchMarker = TouchMarker::create();
        // Stays hidden until onKey sees the control or command key go down.
        mTouchMarker->setVisible(false);
        mStage->addChild(mTouchMarker);
    } else {
        // NOTE: the marker is taken out of the member first; removing it runs listeners.
        auto marker = std::move(mTouchMarker);
        marker->removeFromParent(true);
    }
}

void TouchProcessor::onKey(const EventPtr& event) {
    auto* key = dynamic_cast<KeyboardEvent*>(event.get());
    if (!key) return;
    const bool down = key->type() == KeyboardEvent::KEY_DOWN;
    const uint32_t keyCode = key->keyCode();

    if (keyCode == platform::ui::Keyboard::CONTROL || keyCode == platform::ui::Keyboard::COMMAND) {
        const bool wasCtrlDown = mCtrlDown;
        mCtrlDown = down;
        // A repeated key-down changes nothing, so holding the key does not queue further entries.
        // Without a marker just the flag is kept.
        if (!mTouchMarker || wasCtrlDown == mCtrlDown) return;

        mTouchMarker->setVisible(mCtrlDown);
        // The centre is set first, because the moveMarker call below mirrors the mouse position
        // through it.
        mTouchMarker->moveCenter(mStage->stageWidth() / 2.0, mStage->stageHeight() / 2.0);

        TouchPtr mouseTouch = getCurrentTouch(0);
        TouchPtr mockTouch = getCurrentTouch(1);
        if (mouseTouch) mTouchMarker->moveMarker(mouseTouch->globalX(), mouseTouch->globalY());

        // Releasing the key ends the simulated touch where it last was; otherwise it would stay in
        // the current list.
        if (wasCtrlDown && mockTouch && mockTouch->phase() != TouchPhase::ENDED) {
            mQueue.insert(mQueue.begin(), QueueEntry{1, std::string(TouchPhase::ENDED), mockTouch->globalX(),
                                                     mockTouch->globalY(), 1.0, 1.0, 1.0});
        } else if (mCtrlDown && mouseTouch) {
            // The simulated touch joins in the state of the mouse: it begins pressed if the button
            // is held, and hovers if the mouse hovers or has just ended.
            const bool hovering =
                mouseTouch->phase() == TouchPhase::HOVER || mouseTouch->phase() == TouchPhase::ENDED;
            mQueue.insert(mQueue.begin(),
                          QueueEntry{1, std::string(hovering ? TouchPhase::HOVER : TouchPhase::BEGAN),
                                     mTouchMarker->mockX(), mTouchMarker->mockY(), 1.0, 1.0, 1.0});
        }
    } else if (keyCode == platform::ui::Keyboard::SHIFT) {
        // Only recorded here. It is read when input is queued, to move both markers in parallel,
        // and when an event is made.
        mShiftDown = down;
    }
}

void TouchProcessor::monitorInterruptions(bool enable) {
    // Without an application object to listen to, the processor simply hears of no
    // interruption.
    try {
        const auto& application = platform::desktop::NativeApplication::nativeApplication();
        if (enable)
            application->addEventListener(platform::events::Event::DEACTIVATE, mInterruptionHandler, false, 0,
                                          true);
        else
            application->removeEventListener(platform::events::Event::DEACTIVATE, mInterruptionHandler);
    } catch (...) {
    }
}

// Ends pressed touches without waiting for advanceTime. Hovering ones keep their phase but take
// part in the pass.
void TouchProcessor::onInterruption() {
    if (!mCurrentTouches->empty()) {
        for (const auto& touch : *mCurrentTouches)
            if (isPressed(touch->phase())) touch->setPhase(TouchPhase::ENDED);
        processTouches(*mCurrentTouches, mShiftDown, mCtrlDown);
    }
    // Hovering touches are dropped as well, so later input starts with fresh ones.
    mCurrentTouches->clear();
    // A leftover moved entry would otherwise create a touch that never began.
    mQueue.clear();
}

} // namespace scene::events
