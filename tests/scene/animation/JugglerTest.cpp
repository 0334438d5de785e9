/*
 * Checks when a juggler advances, drops and takes back the objects it holds, using probes that log
 * their turn, delayed calls, and tweens on a box. The fixture adds each probe as it makes it, so
 * the order of creation is the order of turns, and a probe's hook can change the juggler in the
 * middle of a pass. Removing an object empties its slot and a later pass closes the gap, which
 * shows in the list's length. Finished delayed calls and tweens that the juggler made itself go
 * back to a pool, so a later request can return the same object.
 */
#include "scene/animation/Juggler.h"
#include "platform/lang/Object.h"
#include "scene/SceneTestObjects.h"
#include "scene/animation/DelayedCall.h"
#include "scene/animation/Tween.h"
#include "support/AllocationCounter.h"
#include "support/ListenerSpy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace scene_test;
using platform::lang::Function;
using platform::lang::Object;
using platform::lang::Value;
using scene::animation::DelayedCall;
using scene::animation::IAnimatable;
using scene::animation::Juggler;
using scene::animation::Tween;
using test::ListenerSpy;
using testing::ElementsAre;

namespace {

// Logs its name when advanced, then runs its hook.
struct Probe : IAnimatable {
    Probe(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(&l) {}
    void advanceTime(double) override {
        // Logged before the hook, so a probe whose hook throws still shows that it had its turn.
        log->push_back(name);
        if (hook) hook();
    }
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> hook;
};

// Shows the list's length, gaps included.
struct ListJuggler : Juggler {
    size_t length() const { return objects().size(); }
};

class JugglerTest : public testing::Test {
  protected:
    std::shared_ptr<Probe> probe(std::string name) {
        auto p = std::make_shared<Probe>(std::move(name), log);
        juggler.add(p);
        return p;
    }
    static Value bag(std::initializer_list<std::pair<std::string, Value>> members) {
        return Value(Object::make(members));
    }

    ListJuggler juggler;
    std::vector<std::string> log;
    ListenerSpy spy;
    std::shared_ptr<Box> box = Box::make();
};

TEST_F(JugglerTest, APassAdvancesWhatWasHeldWhenItBegan) {
    juggler.advanceTime(0.5);
    EXPECT_EQ(juggler.elapsedTime(), 0.5);

    auto a = probe("a");
    auto b = probe("b");
    auto c = probe("c");
    auto late = std::make_shared<Probe>("late", log);
    a->hook = [&] {
        juggler.remove(b); // before its turn: not advanced
        juggler.add(late); // waits for the next pass
        juggler.add(a);    // already held
    };
    c->hook = [&] { juggler.remove(c); }; // after its turn: leaves a gap
    // The hook of a empties b's slot before the pass gets there, and late lies beyond the end
    // fixed when the pass began, so only a and c log.
    juggler.advanceTime(0.1);
    EXPECT_THAT(log, ElementsAre("a", "c"));
    EXPECT_FALSE(juggler.contains(c));
    EXPECT_TRUE(juggler.contains(late));

    a->hook = nullptr;
    log.clear();
    juggler.advanceTime(0.1);
    EXPECT_THAT(log, ElementsAre("a", "late"));
    EXPECT_EQ(juggler.length(), 2u);

    // Added again after removal, an object goes to the end.
    juggler.remove(a);
    juggler.add(a);
    log.clear();
    juggler.advanceTime(0.1);
    EXPECT_THAT(log, ElementsAre("late", "a"));

    juggler.purge();
    // purge() empties the slots but keeps the list's length. After b is added, the next pass drops
    // the gaps and 1 is left.
    EXPECT_EQ(juggler.length(), 2u);
    EXPECT_FALSE(juggler.contains(a));
    juggler.add(b);
    juggler.advanceTime(0.1);
    EXPECT_EQ(juggler.length(), 1u);
}

TEST_F(JugglerTest, AnErrorEndsThePassWhereItHappened) {
    auto a = probe("a");
    auto failing = probe("failing");
    auto c = probe("c");
    failing->hook = [] { throw std::runtime_error("broken"); };
    EXPECT_THROW(juggler.advanceTime(0.25), std::runtime_error);
    EXPECT_THAT(log, ElementsAre("a", "failing"));
    // The clock moves before the objects are advanced, so it keeps the full 0.25 although c never
    // got its turn.
    EXPECT_EQ(juggler.elapsedTime(), 0.25);
}

TEST_F(JugglerTest, DelayedCallsFireOnceOrRepeatedly) {
    auto once = juggler.delayCall(spy.listener("once", 2), 1.0, "x", 7);
    juggler.advanceTime(0.4);
    juggler.advanceTime(0.4);
    EXPECT_EQ(spy.count("once"), 0u);
    juggler.advanceTime(0.4);
    ASSERT_EQ(spy.count("once"), 1u);
    EXPECT_THAT(spy.calls()[0].args, ElementsAre(Value("x"), Value(7)));
    EXPECT_FALSE(juggler.contains(once));

    auto counted = juggler.repeatCall(spy.listener("counted", 0), 1.0, 3);
    auto endless = juggler.repeatCall(spy.listener("endless", 0), 1.0);
    // One long step makes up for every repetition it covers: calls at 1, 2 and 3 seconds, with 0.5
    // left over in the endless one. The counted one is finished and dropped in the same pass.
    juggler.advanceTime(3.5);
    EXPECT_EQ(spy.count("counted"), 3u);
    EXPECT_EQ(spy.count("endless"), 3u);
    EXPECT_EQ(endless->currentTime(), 0.5);
    EXPECT_FALSE(juggler.contains(counted));
    EXPECT_TRUE(juggler.contains(endless));

    // No delay still waits for a step that reaches 0.0001 seconds.
    juggler.remove(endless);
    auto soon = juggler.delayCall(spy.listener("soon", 0), 0);
    EXPECT_EQ(soon->totalTime(), 0.0001);
    juggler.advanceTime(0.00005);
    EXPECT_EQ(spy.count("soon"), 0u);
    juggler.advanceTime(0.00005);
    EXPECT_EQ(spy.count("soon"), 1u);

    // Below 0 a repeat count acts as 1.
    auto negative = juggler.repeatCall(spy.listener("negative", 0), 1.0, -3);
    juggler.advanceTime(2.5);
    EXPECT_EQ(spy.count("negative"), 1u);
    EXPECT_TRUE(negative->isComplete());

    EXPECT_EQ(juggler.delayCall(nullptr, 1), nullptr);
    EXPECT_EQ(juggler.repeatCall(nullptr, 1), nullptr);
}

TEST_F(JugglerTest, AFinishedDelayedCallIsPooledBeforeItsCallRuns) {
    scene::animation::DelayedCallPtr first, second;
    first = juggler.delayCall(
        Function::fromLambda([&] { second = juggler.delayCall(spy.listener("second", 0), 1.0); }), 1.0);
    juggler.advanceTime(1.0);
    // The finished call is already in the pool when its function runs, so the nested request gets
    // the same object back, and the juggler must keep it for a second round instead of dropping it
    // as finished.
    EXPECT_EQ(second, first);
    EXPECT_TRUE(juggler.contains(second));
    juggler.advanceTime(1.0);
    EXPECT_EQ(spy.count("second"), 1u);

    // A call that is not pooled may reset itself and come back.
    auto own = std::make_shared<DelayedCall>(nullptr, 0.5);
    int runs = 0;
    platform::lang::FunctionPtr again;
    // The lambda captures itself by reference, since it has to hand itself to reset(). Runs 1 and
    // 2 add the call back for the next pass, run 3 does not, and the fourth pass finds nothing to
    // do.
    again = Function::fromLambda([&] {
        if (++runs < 3) {
            own->reset(again, 0.5);
            juggler.add(own);
        }
    });
    own->reset(again, 0.5);
    juggler.add(own);
    for (int i = 0; i < 4; ++i)
        juggler.advanceTime(0.5);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(own->isComplete());
    EXPECT_FALSE(juggler.contains(own));
}

TEST_F(JugglerTest, ABagConfiguresThePooledTweenOrAnimatesTheTarget) {
    // x belongs to the box and gets an end value, while delay and transition are properties of the
    // tween itself and are set there.
    auto tween = juggler.tween(box, 1, bag({{"x", 100}, {"delay", 0.5}, {"transition", "easeIn"}}));
    EXPECT_EQ(tween->getEndValue("x"), 100);
    EXPECT_EQ(tween->delay(), 0.5);
    EXPECT_EQ(tween->transition(), "easeIn");
    EXPECT_TRUE(juggler.containsTweens(box));

    EXPECT_EQ(errorText([&] {
                  juggler.tween(box, 1, bag({{"wobble", 1}}));
              }),
              "ArgumentError: Invalid property: wobble");
    EXPECT_EQ(errorText([&] {
                  juggler.tween(box, 1, bag({{"transition", "wobble"}}));
              }),
              "ArgumentError: Invalid transiton: wobble");
    EXPECT_EQ(
        errorText([&] {
            juggler.tween(box, 1, bag({{"target", 1}}));
        }),
        "ReferenceError: Error #1074: Illegal write to read-only property target on scene.animation::Tween.");
    EXPECT_EQ(errorText([&] {
                  juggler.tween(box, 1, bag({{"moveTo", 1}}));
              }),
              "ReferenceError: Error #1037: Cannot assign to a method moveTo on scene.animation::Tween.");
    // The four refused bags threw before their tweens were added, so only the first tween is held.
    EXPECT_EQ(juggler.length(), 1u);

    auto plain = juggler.tween(box, 2, Value::null());
    EXPECT_EQ(plain->transition(), "linear");
    EXPECT_TRUE(juggler.contains(plain));
}

TEST_F(JugglerTest, TweensAreFoundAndRemovedByTarget) {
    auto other = Box::make();
    juggler.tween(box, 1, bag({{"x", 1}}));
    juggler.tween(other, 1, bag({{"x", 1}}));
    juggler.tween(box, 1, bag({{"y", 1}}));
    juggler.removeTweens(box);
    EXPECT_FALSE(juggler.containsTweens(box));
    EXPECT_TRUE(juggler.containsTweens(other));
    juggler.removeTweens(Value::null());
    EXPECT_FALSE(juggler.containsTweens(Value::null()));
    juggler.advanceTime(0.5);
    EXPECT_EQ(juggler.length(), 1u);
    // The removed tweens left the box at 0, while the remaining one is linear and stands halfway
    // to 1 after half of its second.
    EXPECT_EQ(box->x(), 0);
    EXPECT_EQ(other->x(), 0.5);
}

TEST_F(JugglerTest, ACompletedTweenHandsOverToItsNextTween) {
    auto next = std::make_shared<Tween>(box, 1);
    next->animate("y", 10);
    auto first = juggler.tween(box, 1, bag({{"x", 10}, {"nextTween", next}}));
    juggler.advanceTime(1.5);
    EXPECT_EQ(box->x(), 10);
    EXPECT_FALSE(juggler.contains(first));
    EXPECT_TRUE(juggler.contains(next));
    // The next tween gets none of the time left over.
    EXPECT_EQ(next->currentTime(), 0);
    juggler.advanceTime(0.5);
    EXPECT_EQ(box->y(), 5);
    EXPECT_EQ(Tween::fromPool(box, 1), first);
}

TEST_F(JugglerTest, TweensMayRemoveOrReAddThemselves) {
    auto leaving = std::make_shared<Tween>(box, 10);
    leaving->animate("x", 10);
    leaving->setOnUpdate(Function::fromLambda([&] { juggler.remove(leaving); }));
    auto after = probe("after");
    juggler.add(leaving);
    juggler.add(after);
    juggler.advanceTime(1);
    juggler.advanceTime(1);
    // The first pass moved x by a tenth of 10 before the update callback removed the tween, and
    // the second no longer reached it. The probe behind the emptied slot still got both turns.
    EXPECT_EQ(box->x(), 1);
    EXPECT_THAT(log, ElementsAre("after", "after"));

    auto looping = std::make_shared<Tween>(box, 1);
    looping->animate("y", 4);
    int rounds = 0;
    looping->setOnComplete(Function::fromLambda([&] {
        if (++rounds < 3) {
            // rounds is 1 here, so the second round animates y from 4 back to 0, and its new
            // callback only counts. That gives 2 after half a second and no third round.
            looping->reset(box, 1).animate("y", rounds % 2 ? 0 : 4);
            looping->setOnComplete(Function::fromLambda([&] { ++rounds; }));
            juggler.add(looping);
        }
    }));
    juggler.add(looping);
    juggler.advanceTime(1);
    EXPECT_TRUE(juggler.contains(looping));
    juggler.advanceTime(0.5);
    EXPECT_EQ(box->y(), 2);
    juggler.advanceTime(0.5);
    EXPECT_EQ(rounds, 2);
    EXPECT_FALSE(juggler.contains(looping));
}

TEST_F(JugglerTest, ATweenOutlivingItsJugglerIsNoHazard) {
    auto held = std::make_shared<Tween>(box, 1);
    {
        // The tween completes after its juggler is gone, so completion must not depend on the
        // juggler still existing.
        Juggler shortLived;
        shortLived.add(held);
    }
    held->advanceTime(1);
    EXPECT_TRUE(held->isComplete());
}

TEST_F(JugglerTest, WarmPassesAllocateNothing) {
    std::vector<std::shared_ptr<Box>> boxes;
    int calls = 0;
    for (int i = 0; i < 20; ++i) {
        boxes.push_back(Box::make());
        // A repeatCount of 0 repeats without end, so the tweens turn round several times in the
        // 120 counted passes, 1.92 seconds in all.
        auto tween = juggler.tween(boxes.back(), 0.5,
                                   bag({{"x", 100}, {"alpha", 0}, {"repeatCount", 0}, {"reverse", true}}));
        tween->setOnUpdate(Function::fromLambda([&] { ++calls; }));
    }
    juggler.repeatCall(Function::fromLambda([&] { ++calls; }), 0.1);
    auto nested = std::make_shared<Juggler>();
    nested->add(std::make_shared<Tween>(box, 100));
    juggler.add(nested);
    // This pass runs before counting starts, so allocations made on first use stay out of the
    // total.
    juggler.advanceTime(0.016);

    const uint64_t before = testsupport::AllocationCounter::count();
    for (int frame = 0; frame < 120; ++frame)
        juggler.advanceTime(0.016);
    EXPECT_EQ(testsupport::AllocationCounter::count() - before, 0u);
    // Twenty tweens updating once in each of the 121 passes give 2420 calls, so the bound shows
    // that the counted passes did real work.
    EXPECT_GT(calls, 2400);
}

} // namespace
