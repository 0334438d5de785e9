#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "gesture/GestureManager.h"
#include "platform/lang/Object.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "tween/TweenEngine.h"

#include <cmath>
#include <limits>
#include <numbers>

using namespace apparatustest;
using circuit::experimentalapparatus::ApparatusKind;
using circuit::experimentalapparatus::EABase;
using circuit::experimentalapparatus::electricity::ElecSinglePloeSingleThrowSwitch;
using platform::geom::Point;
using platform::lang::Value;
using scene::events::TouchPhase;

namespace {

constexpr double kOpen = -std::numbers::pi / 6;

// A knife switch on the bench at (100, 100); touches go through the scene
// driver's touch processor, tweens run on the loop's frames.
class SingleThrowTest : public BenchFixture {
  protected:
    SingleThrowTest() {
        tween::TweenEngine::reset();
        place(sw, 100, 100);
    }
    ~SingleThrowTest() override { tween::TweenEngine::reset(); }

    // A point of the blade's own picture, on the stage.
    Point onBlade(double x, double y) const { return sw->ganMc->localToGlobal(Point(x, y)); }
    void touch(std::string_view phase, const Point& at, double ms = 16) {
        driver->touchProcessor()->enqueue(0, phase, at.x, at.y);
        driver->touchProcessor()->advanceTime(ms / 1000);
        runtime.advanceTime(ms);
    }
    void tap(const Point& at) {
        touch(TouchPhase::BEGAN, at);
        touch(TouchPhase::ENDED, at);
    }
    // A drag from `from` to `to` in `steps` moves, released at `to`.
    void drag(const Point& from, const Point& to, int steps = 6) {
        touch(TouchPhase::BEGAN, from);
        for (int i = 1; i <= steps; ++i)
            touch(TouchPhase::MOVED,
                  {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        touch(TouchPhase::ENDED, to);
    }
    // A point at `angle` about the hinge, `radius` from it, on the stage.
    Point aboutHinge(double angle, double radius = 190) const {
        return sw->localToGlobal(
            Point(sw->ganMc->x() + radius * std::cos(angle), sw->ganMc->y() + radius * std::sin(angle)));
    }

    std::shared_ptr<ElecSinglePloeSingleThrowSwitch> sw = std::make_shared<ElecSinglePloeSingleThrowSwitch>();
    const Point handle{207, 15}; // the middle of the handle, in the blade's picture
};

Value switchRecord(const Value& rotation) {
    auto obj = platform::lang::Object::make();
    obj->set("rotation", rotation);
    return Value(obj);
}

} // namespace

TEST_F(SingleThrowTest, ANewSwitchIsOpenWithItsHandleAtTheBladesEnd) {
    EXPECT_EQ(sw->kind(), ApparatusKind::ElecSinglePloeSingleThrowSwitch);
    EXPECT_EQ(sw->category(), "conductor");
    EXPECT_NE(EABase::create("experimentalApparatus.Electricity::ElecSinglePloeSingleThrowSwitch"), nullptr);
    EXPECT_TRUE(sw->isBreak);
    EXPECT_DOUBLE_EQ(sw->ganMc->rotation(), kOpen);
    EXPECT_TRUE(std::isnan(sw->downRota));
    EXPECT_TRUE(sw->numerical.isNull());
    EXPECT_EQ(sw->ganMc->x(), 60.6);
    EXPECT_EQ(sw->ganMc->pivotY(), 29.5);
    EXPECT_EQ(sw->btn->x(), 217 - 50);
    EXPECT_EQ(sw->btn->y(), -20);
    EXPECT_EQ(sw->btn->width(), 80);
    EXPECT_EQ(sw->btn->alpha(), 0);
    EXPECT_EQ(sw->bposter1->x(), 236);
    EXPECT_EQ(sw->bPsArr.size(), 2u);
}

// A tap flips the state and solves at once; the blade gets there in 0.3 s, and
// taps meanwhile are ignored without a solve.
TEST_F(SingleThrowTest, TapsFlipTheSwitchButNotWhileTheBladeSwings) {
    struct Step {
        double waitMs; // before the tap
        bool isBreak;
        size_t solves;
    };
    const Step steps[] = {{0, false, 1},  {100, false, 1}, {150, false, 1},
                          {300, true, 2}, {50, true, 2},   {400, false, 3}};
    for (const auto& s : steps) {
        runtime.advanceTime(s.waitMs);
        tap(onBlade(handle.x, handle.y));
        EXPECT_EQ(sw->isBreak, s.isBreak);
        EXPECT_EQ(solver.calls.size(), s.solves);
    }
    runtime.advanceTime(400);
    EXPECT_EQ(sw->ganMc->rotation(), 0);
    // The blade is between its ends until the 0.3 s are over.
    tap(onBlade(handle.x, handle.y));
    runtime.advanceTime(150);
    EXPECT_LT(sw->ganMc->rotation(), 0);
    EXPECT_GT(sw->ganMc->rotation(), kOpen);
    runtime.advanceTime(200);
    EXPECT_DOUBLE_EQ(sw->ganMc->rotation(), kOpen);
}

TEST_F(SingleThrowTest, AnAngleDecidesTheStateAtTheThresholdAndIsHeldWithinItsRange) {
    struct Case {
        double ang;
        double rotation;
        bool isBreak;
    };
    const Case cases[] = {{0.3, 0, false},           {0, 0, false},        {-0.1, -0.1, false},
                          {-0.1499, -0.1499, false}, {-0.15, -0.15, true}, {-0.2, -0.2, true},
                          {kOpen, kOpen, true},      {-1, kOpen, true},    {NAN, kOpen, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ang);
        solver.calls.clear();
        sw->updata(c.ang);
        EXPECT_DOUBLE_EQ(sw->ganMc->rotation(), c.rotation);
        EXPECT_EQ(sw->isBreak, c.isBreak);
        EXPECT_EQ(solver.calls.size(), 1u);
    }
}

// Each move re-solves; the blade is held at both ends however far the finger goes.
TEST_F(SingleThrowTest, PansSwingTheBladeAndHoldItAtBothEnds) {
    const Point start = onBlade(handle.x, handle.y);
    touch(TouchPhase::BEGAN, start);
    touch(TouchPhase::MOVED, aboutHinge(-0.3));
    EXPECT_TRUE(sw->refusesBenchDrag());
    touch(TouchPhase::MOVED, aboutHinge(1.2));
    EXPECT_EQ(sw->ganMc->rotation(), 0);
    EXPECT_FALSE(sw->isBreak);
    touch(TouchPhase::MOVED, aboutHinge(-1.4));
    EXPECT_DOUBLE_EQ(sw->ganMc->rotation(), kOpen);
    EXPECT_TRUE(sw->isBreak);
    const size_t solves = solver.calls.size();
    touch(TouchPhase::MOVED, aboutHinge(-1.5));
    EXPECT_EQ(solver.calls.size(), solves + 1);
    touch(TouchPhase::ENDED, aboutHinge(-1.5));
    EXPECT_FALSE(sw->refusesBenchDrag());
    EXPECT_DOUBLE_EQ(sw->ganMc->rotation(), kOpen);
}

// A pan begun while a tap's swing is under way takes the blade over: the blade
// ends where the finger left it, in the state that angle gives.
TEST_F(SingleThrowTest, APanDuringATapsSwingStopsTheSwing) {
    tap(onBlade(handle.x, handle.y));
    EXPECT_FALSE(sw->isBreak);
    drag(onBlade(handle.x, handle.y), aboutHinge(-1.2), 2);
    runtime.advanceTime(500);
    EXPECT_TRUE(sw->isBreak);
    EXPECT_DOUBLE_EQ(sw->ganMc->rotation(), kOpen);
}

TEST_F(SingleThrowTest, ADragBegunOffTheHandleLeavesTheBladeToTheBench) {
    // On the base, left of the hinge: the bench's to drag.
    drag(sw->localToGlobal(Point(30, 110)), sw->localToGlobal(Point(30, 300)));
    EXPECT_DOUBLE_EQ(sw->ganMc->rotation(), kOpen);
    EXPECT_TRUE(sw->isBreak);
    EXPECT_FALSE(sw->refusesBenchDrag());
    EXPECT_TRUE(solver.calls.empty());
}

TEST_F(SingleThrowTest, TheSavedAngleRestoresTheStateAndABadOneRestoresANewSwitch) {
    struct Case {
        Value rotation;
        double restored;
        bool isBreak;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{Value(0), 0, false},      {Value(kOpen), kOpen, true}, {Value(-0.1), -0.1, false},
                          {Value(-0.2), -0.2, true}, {Value(NAN), kOpen, true},   {Value("x"), kOpen, true},
                          {Value(inf), kOpen, true}, {Value(), kOpen, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation.toString());
        auto again = std::make_shared<ElecSinglePloeSingleThrowSwitch>();
        again->updata(0);
        again->setData(switchRecord(c.rotation));
        EXPECT_DOUBLE_EQ(again->ganMc->rotation(), c.restored);
        EXPECT_EQ(again->isBreak, c.isBreak);
    }
    sw->updata(-0.2);
    EXPECT_DOUBLE_EQ(sw->getData()->get("rotation").toNumber(), -0.2);
}

TEST_F(SingleThrowTest, WireEndsShowFrameFiveOnTheLeftPostAndFourOnTheRight) {
    auto wire = std::make_shared<circuit::experimentalapparatus::electricity::ElecWire>();
    auto& end = *wire->h1_mc;
    const std::pair<size_t, int32_t> cases[] = {{0, 5}, {1, 4}};
    for (const auto& [terminal, frame] : cases) {
        end.setCurrentFrame(0);
        end.setAlpha(0.5);
        sw->bindWire(sw->bPsArr[terminal].get(), &end);
        EXPECT_EQ(end.currentFrame(), frame);
        EXPECT_EQ(end.alpha(), 1.0);
    }
}

TEST_F(SingleThrowTest, LeavingTheBenchDetachesTheGestures) {
    EXPECT_FALSE(gesture::GestureManager::managersOf(sw->btn.get()).empty());
    bench->removeChildren();
    EXPECT_TRUE(gesture::GestureManager::managersOf(sw->btn.get()).empty());
}
