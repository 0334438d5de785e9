#pragma once

#include "platform/lang/Function.h"
#include "platform/lang/NativeObject.h"
#include "scene/display/Forward.h"
#include "scene/events/Forward.h"
#include "scene/events/TouchEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scene::events {

// Turns raw input into touches and touch events. The native input bridge queues
// input at any moment (enqueue); once per frame the driver calls advanceTime,
// which consumes the queue in passes, oldest input first, each pass changing
// every touch id at most once and dispatching one touch event along the touched
// objects' bubble chains. Targets come from the root's hit test (the stage by
// default). The processor also counts taps, tells an object that a hovering
// pointer left it, ends every touch when the application is deactivated, and
// simulates a second touch mirrored through a centre while control is held.
//
// Everything runs on the loop thread; the scratch lists of a pass are shared by
// all processors, so a pass must not run inside another processor's pass. Once
// warm, passes of moving and hovering touches allocate nothing.
class TouchProcessor : public platform::lang::NativeObject {
  public:
    // Listens for the stage's keys and for the application's deactivation.
    explicit TouchProcessor(std::shared_ptr<display::Stage> stage);
    ~TouchProcessor() override;

    // Stops listening and disposes the marker; the queue and the touches stay.
    virtual void dispose();
    // Consumes the whole queue; input that listeners queue meanwhile is consumed by
    // a later pass of the same call. NOTE: listeners run inside.
    virtual void advanceTime(double passedTime);
    // Queues one input; id 0 is the mouse. While control is held with simulated
    // multitouch on, a mouse entry is followed by its mirror as id 1.
    virtual void enqueue(int32_t touchID, std::string_view phase, double globalX, double globalY,
                         double pressure = 1.0, double width = 1.0, double height = 1.0);
    // Queues a hover just outside the stage edge nearest to the hovering mouse, so
    // the next pass tells the object under it that the pointer left.
    virtual void enqueueMouseLeftStage();

    // True exactly while the marker exists.
    bool simulateMultitouch() const { return mTouchMarker != nullptr; }
    void setSimulateMultitouch(bool value);
    // Longest time in seconds and greatest distance between the starts of two
    // presses of one multi-tap; stored unchecked.
    double multitapTime() const { return mMultitapTime; }
    void setMultitapTime(double value) { mMultitapTime = value; }
    double multitapDistance() const { return mMultitapDistance; }
    void setMultitapDistance(double value) { mMultitapDistance = value; }
    // The object whose hit test finds targets; with none, nothing is hit.
    const display::DisplayObjectPtr& root() const { return mRoot; }
    void setRoot(display::DisplayObjectPtr value) { mRoot = std::move(value); }
    display::Stage* stage() const { return mStage.get(); }
    int32_t numCurrentTouches() const { return static_cast<int32_t>(mCurrentTouches->size()); }

  protected:
    struct QueueEntry {
        int32_t id;
        // Empty stands for no phase.
        std::string phase;
        double globalX;
        double globalY;
        double pressure;
        double width;
        double height;
    };

    // Finds the targets of hovering and beginning touches and dispatches one pass:
    // first along the old chains of hovering touches whose target changed, then
    // along each touch's own chain. NOTE: listeners run inside.
    virtual void processTouches(const TouchEvent::TouchList& touches, bool shiftDown, bool ctrlDown);

    // Newest at the front.
    std::vector<QueueEntry> mQueue;
    // Shared with the touch events, which carry this very list.
    std::shared_ptr<TouchEvent::TouchList> mCurrentTouches;

  private:
    TouchPtr createOrUpdateTouch(const QueueEntry& entry);
    void updateTapCount(Touch& touch);
    void addCurrentTouch(const TouchPtr& touch);
    TouchPtr getCurrentTouch(int32_t touchID) const;
    static bool containsTouchWithID(const TouchEvent::TouchList& touches, int32_t touchID);
    // The pass's event: the previous one again unless a listener kept it.
    TouchEvent& passEvent(bool shiftDown, bool ctrlDown);
    // A fresh touch, reused from ended ones that nobody else holds.
    TouchPtr obtainTouch(int32_t touchID);
    void retireTouch(TouchPtr touch);

    void onKey(const EventPtr& event);
    void monitorInterruptions(bool enable);
    void onInterruption();
    void unsubscribe();

    std::shared_ptr<display::Stage> mStage;
    display::DisplayObjectPtr mRoot;
    double mElapsedTime = 0.0;
    std::shared_ptr<TouchMarker> mTouchMarker;
    std::vector<TouchPtr> mLastTaps;
    bool mShiftDown = false;
    bool mCtrlDown = false;
    double mMultitapTime = 0.3;
    double mMultitapDistance = 25.0;

    TouchEventPtr mEvent;
    std::vector<TouchPtr> mSpareTouches;
    std::vector<TouchPtr> mEndedTouches;
    platform::lang::FunctionPtr mKeyHandler;
    platform::lang::FunctionPtr mInterruptionHandler;
};

} // namespace scene::events
