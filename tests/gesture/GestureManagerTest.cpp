/*
 * Attaches gesture records to a target, feeds it touches and checks through logged callbacks which
 * gestures report and in what order. The manager keeps its recognisers in a chain that a touch
 * event walks from the head, and kinds() lets the tests see how attaching, reports and removal
 * change that order. Holds and double taps are decided by time, so the runtime clock has to be
 * advanced for them. Later tests remove managers, targets or listeners while a gesture is still
 * running and check that nothing more is heard.
 */
#include "gesture/GestureManager.h"

#include "gesture/GestureTestKit.h"
#include "gesture/core/PropGesture.h"
#include "gesture/data/PanGesture.h"
#include "gesture/data/TapGesture.h"
#include "gesture/gestures/GestureRecognizerPlugin.h"
#include "platform/Trace.h"
#include "platform/lang/Array.h"
#include "platform/lang/Function.h"

#include <gmock/gmock.h>

using namespace gesturetest;
using gesture::data::PanGesture;
using gesture::data::TapGesture;
using testing::ElementsAre;

namespace {

class GestureManagerTest : public GestureTest {
  protected:
    // The kinds of the chain from its head.
    static std::vector<std::string> kinds(const GestureManager& manager) {
        std::vector<std::string> out;
        for (const auto& node : manager.chain())
            out.push_back(node->t->_gestureType);
        return out;
    }
    // A tap and a pan, as the switch attaches them.
    std::shared_ptr<GestureManager> tapAndPan(bool simultaneous = false) {
        // The tap is recorded last and therefore heads the chain, so the pan has to win a drag
        // from behind it.
        auto vars = GestureVars::create();
        vars->onPan(PanGesture::create(cb("pan.began"), cb("pan.changed"), cb("pan.ended")))
            .onTap(TapGesture::create(cb("tap")));
        return attach(vars, simultaneous);
    }
    void drag() {
        // The steps are (10, 0), (10, 5) and (5, 0). The release moves as well, so it gives a last
        // "changed" before "ended".
        press(150, 150);
        move(160, 150);
        move(170, 155);
        release(175, 155);
    }
};

// Keeps trace lines for the test and puts the output back afterwards.
struct TraceCapture {
    TraceCapture() {
        previous = platform::setTraceOutput([this](std::string_view line) { lines.emplace_back(line); });
    }
    // The output callback writes into this object, so the previous output must be back before the
    // lines are destroyed.
    ~TraceCapture() { platform::setTraceOutput(previous); }
    platform::TraceOutput previous;
    std::vector<std::string> lines;
};

} // namespace

TEST_F(GestureManagerTest, TheChainRunsInTheReverseOfTheRecordsOrder) {
    auto vars = GestureVars::create();
    // Each new kind goes in at the head, which turns tap, hold, pan into pan, hold, tap. onTouch
    // and dispatchEvent are settings of the record and add no node.
    vars->onTap(Gesture::create("tap"))
        .onHold(Gesture::create("hold"))
        .onPan(Gesture::create("pan"))
        .onTouch(cb("touch"))
        .dispatchEvent(true);
    auto manager = attach(vars);
    EXPECT_THAT(kinds(*manager), ElementsAre("pan", "hold", "tap"));
    EXPECT_EQ(manager->_firstG->p0, "executeGesturRecognizedCallback");
    EXPECT_EQ(manager->_firstG->p1, "checkGesture");
    EXPECT_EQ(manager->_firstG->p2, "updateValue");
    EXPECT_TRUE(manager->_firstG->c);
    // NaN until the first touch, so an unset start cannot pass for a touch at 0.
    EXPECT_TRUE(std::isnan(manager->startGlobalX));
    press(120, 130);
    EXPECT_EQ(manager->startGlobalX, 120);
    EXPECT_EQ(manager->startGlobalY, 130);
    EXPECT_EQ(manager->getTouch()->globalX(), 120);
}

TEST_F(GestureManagerTest, ADragIsAPanAndNeverATapWhileAStillTouchIsATap) {
    tapAndPan();
    drag();
    EXPECT_THAT(log, ElementsAre("pan.began began", "pan.changed began 10,0", "pan.changed began 10,5",
                                 "pan.changed began 5,0", "pan.ended ended 5,0"));
    log.clear();
    press(150, 150);
    release(150, 150);
    EXPECT_THAT(log, ElementsAre("tap recognized"));
}

TEST_F(GestureManagerTest, WithSimultaneousRecognitionADragAlsoEndsAsATap) {
    // The pan's report neither moves it ahead of the tap nor stops the tap from being tested on
    // the release.
    auto manager = tapAndPan(true);
    drag();
    EXPECT_EQ(spy.count("tap"), 1u);
    EXPECT_EQ(spy.count("pan.ended"), 1u);
    EXPECT_THAT(kinds(*manager), ElementsAre("tap", "pan")) << "no reordering";
}

TEST_F(GestureManagerTest, AWaitingTapIsReleasedByTheDoubleTapsFailureAndDroppedByItsRecognition) {
    auto doubleTap = Gesture::create("doubleTap");
    doubleTap->onRecognized(cb("doubleTap"));
    auto tap = TapGesture::create(cb("tap"));
    // The condition has to be on the tap before attaching, because the two nodes are linked while
    // the manager takes in the record.
    tap->requireGestureRecognizerToFail(doubleTap);
    auto vars = GestureVars::create();
    vars->onDoubleTap(doubleTap).onTap(tap);
    auto manager = attach(vars);
    // The link runs both ways: the tap knows whom it awaits, and the double tap knows whom to
    // release or drop.
    ASSERT_EQ(manager->node("tap")->awaited(), manager->node("doubleTap"));
    ASSERT_EQ(manager->node("doubleTap")->waiter(), manager->node("tap"));
    EXPECT_TRUE(manager->node("tap")->t->_requireGestureRecognizerToFail);

    press(150, 150);
    release(150, 150);
    EXPECT_TRUE(log.empty()) << "the tap waits";
    EXPECT_TRUE(manager->node("tap")->h);
    // Long enough for the double tap to give up waiting for a second touch, and it is this failure
    // that lets the tap report.
    runtime.advanceTime(300);
    EXPECT_THAT(log, ElementsAre("tap recognized"));
    EXPECT_FALSE(manager->node("tap")->h);
    EXPECT_FALSE(manager->node("doubleTap")->f);

    log.clear();
    press(150, 150);
    release(150, 150);
    press(152, 150);
    release(152, 150);
    // Leaves ample time for a tap still held back to report, so its absence shows that it was
    // dropped.
    runtime.advanceTime(1000);
    EXPECT_THAT(log, ElementsAre("doubleTap recognized"));
}

TEST_F(GestureManagerTest, AStateReportMovesItsNodeToTheHeadAndTheNextEventOnlyClearsIt) {
    auto hold = Gesture::create("hold");
    hold->onRecognized(cb("hold"));
    auto vars = GestureVars::create();
    vars->onHold(hold).onTap(TapGesture::create(cb("tap")));
    auto manager = attach(vars);
    // The hold was recorded first and so stands behind the tap. This makes its move to the head
    // visible below.
    EXPECT_THAT(kinds(*manager), ElementsAre("tap", "hold"));
    press(150, 150);
    runtime.advanceTime(1000);
    EXPECT_THAT(log, ElementsAre("hold recognized"));
    EXPECT_THAT(kinds(*manager), ElementsAre("hold", "tap"));
    EXPECT_TRUE(manager->_firstG->r);
    // The finger that made the hold now lifts. Without the skipped pass, this release would also
    // count as a tap.
    release(150, 150);
    EXPECT_THAT(log, ElementsAre("hold recognized")) << "the release reaches no recogniser";
    EXPECT_FALSE(manager->_firstG->r);
    // Only one event is skipped, so a fresh press and release is a tap again.
    press(150, 150);
    release(150, 150);
    EXPECT_THAT(log, ElementsAre("hold recognized", "tap recognized"));
}

TEST_F(GestureManagerTest, AFalseShouldReceiveTouchOnTheHeadEndsThePassForEveryGesture) {
    bool receive = false;
    auto tap = TapGesture::create(cb("tap"));
    // The answer is asked for anew during the touches: changing the captured flag later is enough,
    // with no need to attach again.
    tap->gestureRecognizerShouldReceiveTouch(platform::lang::Function::fromLambda([&] { return receive; }));
    auto vars = GestureVars::create();
    // The tap is recorded after the pan, which puts it at the head. Its refusal ends the pass
    // before the pan is reached.
    vars->onPan(PanGesture::create(cb("pan.began"), cb("pan.changed"))).onTap(tap).onTouch(cb("onTouch"));
    attach(vars);
    drag();
    // One entry for each event of the drag: press, two moves and release.
    EXPECT_THAT(log, ElementsAre("onTouch", "onTouch", "onTouch", "onTouch"))
        << "onTouch still hears every event";
    receive = true;
    log.clear();
    press(150, 150);
    move(160, 150);
    EXPECT_EQ(spy.count("pan.began"), 1u);
}

TEST_F(GestureManagerTest, TwoFingersTestNoSingleTouchGestureButAPanInProgressGoesOn) {
    tapAndPan();
    // Both touches are queued before the clock advances, so they begin in the same step and no
    // single-touch event comes before them.
    processor->enqueue(1, TouchPhase::BEGAN, 150, 150);
    processor->enqueue(2, TouchPhase::BEGAN, 250, 150);
    processor->advanceTime(0.016);
    move(160, 150, 1);
    move(260, 150, 2);
    release(160, 150, 1);
    EXPECT_TRUE(log.empty());
    // The last finger's release is an event of one touch again, which the tap hears.
    release(260, 150, 2);
    EXPECT_THAT(log, ElementsAre("tap recognized"));
    log.clear();

    press(150, 150, 3);
    move(160, 150, 3);
    press(250, 150, 4);
    move(170, 150, 3);
    // Three events follow the first press: a move, the second finger's press and another move.
    // Each gives a "changed" line, so the press of the second finger repeats the last step of 10.
    EXPECT_THAT(log, ElementsAre("pan.began began", "pan.changed began 10,0", "pan.changed began 10,0",
                                 "pan.changed began 10,0"));
}

TEST_F(GestureManagerTest, AnEventThatMissesTheTargetReachesNeitherChainNorOnTouch) {
    auto vars = GestureVars::create();
    vars->onTap(TapGesture::create(cb("tap"))).onTouch(cb("onTouch"));
    attach(vars);
    // This point lies off the target.
    press(600, 600);
    release(600, 600);
    EXPECT_TRUE(log.empty());
    press(150, 150);
    EXPECT_THAT(log, ElementsAre("onTouch"));
    // The callback gets one argument, an array holding the event's single touch.
    ASSERT_EQ(spy.calls().back().args.size(), 1u);
    EXPECT_EQ(spy.calls().back().args[0].asArray()->length(), 1u);
}

TEST_F(GestureManagerTest, RemoveUnlinksAKindAndTheHeadMovesOn) {
    auto vars = GestureVars::create();
    vars->onTap(TapGesture::create(cb("tap"))).onPan(PanGesture::create(cb("pan.began"), cb("pan.changed")));
    auto manager = attach(vars);
    // Asking for a kind that was never attached reports false and leaves the chain as it was.
    EXPECT_FALSE(manager->remove("hold"));
    EXPECT_THAT(kinds(*manager), ElementsAre("pan", "tap"));
    EXPECT_TRUE(manager->remove("pan"));
    EXPECT_THAT(kinds(*manager), ElementsAre("tap"));
    EXPECT_NE(manager->node("pan"), nullptr) << "the node map keeps its entry";
    drag();
    EXPECT_THAT(log, ElementsAre("tap recognized")) << "the drag stayed within the bounds";
}

TEST_F(GestureManagerTest, RemoveAllTakesEveryTouchListenerOfItsTarget) {
    tapAndPan();
    // A listener the manager did not add. It goes too, since removal is by event type and not by
    // owner; listeners for other events stay.
    target->addEventListener("touch", cb("foreign"));
    target->addEventListener("enterFrame", cb("frame"));
    GestureManager::removeAll(target);
    EXPECT_FALSE(target->hasEventListener("touch"));
    EXPECT_TRUE(target->hasEventListener("enterFrame"));
    EXPECT_TRUE(GestureManager::managersOf(target.get()).empty());
    drag();
    EXPECT_TRUE(log.empty());
}

TEST_F(GestureManagerTest, ARotationIsFiledUnderRotate) {
    auto record = platform::lang::Object::make();
    record->set("rotation", Value(Gesture::create("rotate")));
    auto vars = GestureVars::create(record);
    // A gesture stored under "rotation" is ignored; only the key "rotate", which onRotation()
    // writes, gives a node.
    EXPECT_TRUE(GestureManager(target, vars->vars()).chain().empty());
    vars->onRotation(Gesture::create("rotate"));
    EXPECT_TRUE(vars->vars()->has("rotate"));
    auto manager = std::make_shared<GestureManager>(target, vars->vars());
    EXPECT_THAT(kinds(*manager), ElementsAre("rotate"));
    EXPECT_EQ(manager->_firstG->n, 2);
}

TEST_F(GestureManagerTest, AddAttachesMoreWithoutLinksAndReplacingDoesNothing) {
    auto manager = attach(GestureVars::create());
    EXPECT_TRUE(manager->chain().empty());
    auto more = GestureVars::create();
    more->onTap(TapGesture::create(cb("tap")));
    // With the second argument true the call attaches nothing at all.
    manager->add(more->vars(), true);
    EXPECT_TRUE(manager->chain().empty());
    manager->add(more->vars());
    EXPECT_THAT(kinds(*manager), ElementsAre("tap"));
    // Gestures added later join the chain but are not merged into the record the manager was made
    // with.
    EXPECT_TRUE(manager->vars->empty());
}

TEST_F(GestureManagerTest, ConditionsAndReportsNamingNoAttachedKindAreSkippedWithATrace) {
    // Must exist before attaching, because the first of the two traces is written while the unmet
    // condition is looked up.
    TraceCapture trace;
    auto tap = TapGesture::create(cb("tap"));
    tap->requireGestureRecognizerToFail(Gesture::create("doubleTap"));
    auto vars = GestureVars::create();
    vars->onTap(tap);
    auto manager = attach(vars);
    EXPECT_EQ(manager->node("tap")->awaited(), nullptr);
    manager->gestureRecognizerStateChange("hold", true);
    EXPECT_EQ(trace.lines.size(), 2u);
    press(150, 150);
    release(150, 150);
    // A condition that names no attached kind does not hold the tap back: it reports on the
    // release, without any waiting time.
    EXPECT_THAT(log, ElementsAre("tap recognized"));
}

TEST_F(GestureManagerTest, AHoldPendingAtRemoveAllReportsNothing) {
    auto vars = GestureVars::create();
    auto hold = Gesture::create("hold");
    hold->onRecognized(cb("hold"));
    vars->onHold(hold).onDoubleTap(Gesture::create("doubleTap"));
    auto manager = attach(vars);
    press(150, 150);
    release(150, 150);
    // The second press leaves a hold in progress when everything is removed.
    press(150, 150);
    GestureManager::removeAll(target);
    EXPECT_TRUE(manager->removed());
    // Twice the time after which a hold reports in the tests above, so a surviving timer would
    // have fired.
    runtime.advanceTime(2000);
    EXPECT_TRUE(log.empty());
    manager->gestureRecognizerStateChange("hold", true);
    EXPECT_TRUE(log.empty()) << "a report reaching a removed manager does nothing";
}

TEST_F(GestureManagerTest, ACallbackMayRemoveEverythingMidPass) {
    auto vars = GestureVars::create();
    // The callback takes away the manager and the target while the manager is still walking its
    // chain for this very event.
    vars->onPan(PanGesture::create(cb("pan.began"), spy.listener("pan.changed", 1,
                                                                 [this](auto) {
                                                                     GestureManager::removeAll(target);
                                                                     target->removeFromParent();
                                                                 })))
        .onTouch(cb("onTouch"));
    // Held weakly, so the test does not extend the manager's life and can see at the end that
    // nothing else did.
    std::weak_ptr<GestureManager> manager = attach(vars);
    press(150, 150);
    move(160, 150);
    move(170, 150);
    release(170, 150);
    EXPECT_EQ(spy.count("pan.changed"), 1u);
    // The replaced listener does not write to the log and is counted by the spy instead. The one
    // "onTouch" belongs to the press: on the move the chain runs first, and the removal keeps
    // onTouch from hearing that event.
    EXPECT_THAT(log, ElementsAre("onTouch", "pan.began began")) << "nothing after the removal";
    EXPECT_TRUE(manager.expired());
}

TEST_F(GestureManagerTest, ATargetDestroyedMidDragHearsNothingMoreAndItsEntryGoes) {
    tapAndPan();
    std::weak_ptr<GestureManager> manager = GestureManager::managersOf(target.get()).front();
    press(150, 150);
    move(160, 150);
    ASSERT_EQ(spy.count("pan.changed"), 1u);
    target->removeFromParent();
    // The parent and the test each hold the target, so both must let go before it is destroyed in
    // the middle of the drag.
    target.reset();
    move(170, 150);
    release(170, 150);
    runtime.advanceTime(2000);
    EXPECT_EQ(spy.count("pan.changed"), 1u);
    EXPECT_EQ(spy.count("pan.ended"), 0u);
    target = std::make_shared<scene::display::Quad>(10, 10);
    // Adding a manager to another target is what clears out entries whose target has died.
    GestureManager::add(target);
    EXPECT_TRUE(manager.expired()) << "the registry let go of the dead target's managers";
}

TEST_F(GestureManagerTest, ACallbackBoundToADeadObjectIsSkipped) {
    struct Listener : platform::lang::NativeObject {
        void heard(const Value&) { ++count; }
        int count = 0;
    };
    auto listener = std::make_shared<Listener>();
    auto vars = GestureVars::create();
    // The bound function does not keep the listener alive, so a caller must hold it for as long as
    // it wants to be called.
    vars->onTap(TapGesture::create(platform::lang::Function::bind(listener, &Listener::heard)));
    attach(vars);
    press(150, 150);
    release(150, 150);
    EXPECT_EQ(listener->count, 1);
    // Drops the last owner. The tap that follows has no object left to count on, so the test
    // passes simply by getting through it.
    listener.reset();
    press(150, 150);
    release(150, 150);
}
