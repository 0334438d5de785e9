#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"

#include "../ApparatusTestKit.h"

#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/ElecAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "gesture/GestureManager.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/MovieClip.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "support/circuit/SolverStandIns.h"
#include "tween/TweenEngine.h"

#include <cmath>
#include <numbers>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::ElecPowerStudent;
using circuit::experimentalapparatus::electricity::ElecWire;
using platform::geom::Point;
using scene::events::TouchPhase;

namespace {

constexpr double kPi = std::numbers::pi;

class ElecPowerStudentTest : public BenchFixture {
  protected:
    ElecPowerStudentTest() { tween::TweenEngine::reset(); }
    ~ElecPowerStudentTest() override { tween::TweenEngine::reset(); }

    // The supply at (40, 60) on the bench, which lies at the stage's origin.
    std::shared_ptr<ElecPowerStudent> placed() {
        auto s = std::make_shared<ElecPowerStudent>();
        place(s, 40, 60);
        return s;
    }
    void touch(std::string_view phase, const Point& at) {
        driver->touchProcessor()->enqueue(0, phase, at.x, at.y);
        driver->touchProcessor()->advanceTime(0.016);
    }
    // A point on a circle of radius 40 about the knob's centre, `degrees`
    // clockwise from straight up, in stage space.
    static Point onKnob(const ElecPowerStudent& s, double degrees) {
        const double a = degrees / 180 * kPi;
        return s.localToGlobal(Point(s.ros->x() + 40 * std::sin(a), s.ros->y() - 40 * std::cos(a)));
    }
    // Turns the knob by a drag from `from` degrees through `by` degrees, in steps of at most 20.
    void turnKnob(const ElecPowerStudent& s, double from, double by) {
        // The drag begins with a first small move, which turns nothing.
        touch(TouchPhase::BEGAN, onKnob(s, from - (by > 0 ? 0.5 : -0.5)));
        touch(TouchPhase::MOVED, onKnob(s, from));
        const int steps = static_cast<int>(std::ceil(std::fabs(by) / 20));
        for (int i = 1; i <= steps; ++i)
            touch(TouchPhase::MOVED, onKnob(s, from + by * i / steps));
        touch(TouchPhase::ENDED, onKnob(s, from + by));
    }
    void pressButton(const ElecPowerStudent& s) {
        const Point at = s.localToGlobal(Point(s.powobM->x() + 46, s.powobM->y() + 32));
        touch(TouchPhase::BEGAN, at);
        touch(TouchPhase::ENDED, at);
    }
    static std::string shown(const ElecPowerStudent& s) { return s.showt->text().value_or(""); }
    // A wire on top of the bench with its first end dropped at a stage point.
    std::shared_ptr<ElecWire> dropWire(const Point& stagePoint, bool binds) {
        auto w = std::make_shared<ElecWire>();
        place(w);
        const Point local = w->globalToLocal(stagePoint);
        w->h1_mc->setX(local.x);
        w->h1_mc->setY(local.y);
        EXPECT_EQ(w->h1_mc->bindinger.lock()->nearToBinding(), binds);
        return w;
    }
    static Point postOf(const ElecPowerStudent& s, const scene::display::DisplayObject& post) {
        return s.localToGlobal(Point(post.x(), post.y()));
    }
};

} // namespace

TEST_F(ElecPowerStudentTest, ANewSupplyIsOffAndItsFirstUnwiredFrameMakesItAlternating) {
    auto s = placed();
    EXPECT_EQ(s->kind(), circuit::experimentalapparatus::ApparatusKind::ElecPowerStudent);
    EXPECT_EQ(s->category(), "power");
    EXPECT_TRUE(s->isZuHe());
    ASSERT_EQ(s->zuheCompArr().size(), 2u);
    EXPECT_EQ(s->zuheCompArr()[0], s->bar1_.get());
    EXPECT_TRUE(s->bar1_->isBreak);
    EXPECT_EQ(s->bar1_->Resistance, 0.000001);
    EXPECT_EQ(s->bposter0->bindinger.lock()->body, s->bar1_.get());
    EXPECT_EQ(s->bposter3->bindinger.lock()->body, s->bar2_.get());
    EXPECT_EQ(s->bposter2->alpha(), 1);
    EXPECT_EQ(s->get_anode(), s->bposter1);
    EXPECT_EQ(s->get_negative(), s->bposter0);
    EXPECT_EQ(shown(*s), "0.00 V");
    EXPECT_FALSE(s->showt->visible());
    EXPECT_EQ(*s->mt->text(), "240V");
    EXPECT_EQ(s->power_mode, 0);
    // The stops point at the scale's top corners.
    const double left = std::atan2(s->limit->y() - s->ros->y(), s->limit->x() - s->ros->x());
    EXPECT_DOUBLE_EQ(s->lowLimit, left + kPi / 2 - 2 * kPi);
    EXPECT_DOUBLE_EQ(s->ros->rotation(), s->lowLimit);
    EXPECT_DOUBLE_EQ(s->rangle_arr[0], s->upperLimit - s->lowLimit);
    EXPECT_NEAR(s->upperLimit, 2.32, 0.02);

    frames(1);
    EXPECT_EQ(s->power_mode, 1);
    EXPECT_EQ(shown(*s), "0V");
    EXPECT_TRUE(s->send_AC);
}

TEST_F(ElecPowerStudentTest, TheKnobSetsTheVoltageBetweenItsStopsInBothModes) {
    auto s = placed();
    frames(1);
    const double low = s->lowLimit * 180 / kPi;
    struct Case {
        int mode;
        double from, by;
        const char* whileTurning;
        const char* atRest; // after an unwired frame (mode 1 only) or the button
    };
    const Case cases[] = {
        {1, low, 360, "240V", "240V"},    // fully clockwise, held at the upper stop
        {1, 0, -400, "0V", "0V"},         // fully back, held at the lower stop
        {1, low, 30, "28V", "28V"},       // 27.1 V: up to the next volt, kept at rest
        {0, low + 30, 360, "20V", "20V"}, // the direct range
        {0, 0, -60, "16V", "16V"},        // 15.5 V
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.by);
        s->power_mode = k.mode;
        turnKnob(*s, k.from, k.by);
        EXPECT_GE(s->ros->rotation(), s->lowLimit);
        EXPECT_LE(s->ros->rotation(), s->upperLimit);
        EXPECT_DOUBLE_EQ(s->now_ro, s->ros->rotation() - s->lowLimit);
        EXPECT_EQ(shown(*s), k.whileTurning);
        EXPECT_FALSE(s->refusesBenchDrag()) << "the bench drags again once the knob is let go";
        s->open_jiao();
        EXPECT_EQ(shown(*s), k.atRest);
    }
    // Pressing the button keeps the voltage turned to as well.
    s->power_mode = 1;
    turnKnob(*s, 0, -400);
    turnKnob(*s, s->lowLimit * 180 / kPi, 30);
    pressButton(*s);
    EXPECT_EQ(shown(*s), "28V");
    EXPECT_TRUE(s->power_open);
}

// The knob turned to a voltage that is not the nearest volt to its angle (3.3 V
// shows "4V"): the button, a rebuild from the bench snapshot (undo, redo) and
// a reopened file all keep 4 V on the read-out and on the output.
TEST_F(ElecPowerStudentTest, TheSupplyKeepsTheVoltageItsKnobWasTurnedTo) {
    auto s = placed();
    frames(1);
    // Wired on the upper row, it stays in the direct range from frame to frame.
    dropWire(postOf(*s, *s->bposter2), true);
    ASSERT_EQ(s->power_mode, 0);
    // 3.3 V of the direct range: 3.3 / 20 of the knob's travel.
    const double by = 3.3 / 20 * s->maxValue * 180 / kPi;
    turnKnob(*s, s->lowLimit * 180 / kPi, by);
    ASSERT_EQ(shown(*s), "4V");
    ASSERT_EQ(s->validPower(), 4);
    pressButton(*s);
    EXPECT_EQ(shown(*s), "4V") << "the power button";
    EXPECT_EQ(s->validPower(), 4);

    // The same record serves undo, redo and the experiment file.
    const platform::lang::Value saved(s->getData());
    EXPECT_EQ(saved.get("validPower").toNumber(), 4);
    auto back = std::make_shared<ElecPowerStudent>();
    place(back, 40, 300);
    back->setData(saved);
    EXPECT_EQ(shown(*back), "4V") << "rebuilt";
    EXPECT_EQ(back->validPower(), 4);
    EXPECT_EQ(back->bar1_->Power, 4);
    // Unwired, every frame reads the knob again: still 4 V in the direct range.
    back->power_mode = 0;
    back->open_jiao();
    EXPECT_EQ(back->validPower(), 4);

    // A file written before the fix holds the read-out the button left, the
    // nearest volt; its knob angle still reads as the voltage turned to.
    auto old = s->getData();
    old->set("validPower", platform::lang::Value(3));
    old->set("showtText", platform::lang::Value("3V"));
    auto reopened = std::make_shared<ElecPowerStudent>();
    place(reopened, 40, 600);
    reopened->setData(platform::lang::Value(old));
    EXPECT_EQ(shown(*reopened), "4V");
    EXPECT_EQ(reopened->bar1_->Power, 4);
}

TEST_F(ElecPowerStudentTest, OneStepPastMinusPiWrapsToTheUpperStopAndBack) {
    auto s = placed();
    // Near the lower stop, one step of 60 degrees anticlockwise carries the
    // rotation below -pi: the scene graph wraps it above pi, past the upper stop.
    s->ros->setRotation(s->lowLimit);
    const double at = s->lowLimit * 180 / kPi;
    touch(TouchPhase::BEGAN, onKnob(*s, at));
    touch(TouchPhase::MOVED, onKnob(*s, at - 0.5));
    touch(TouchPhase::MOVED, onKnob(*s, at - 60));
    EXPECT_DOUBLE_EQ(s->ros->rotation(), s->upperLimit);
    // The mirror: from the upper stop, 60 degrees clockwise lands on the lower one.
    touch(TouchPhase::MOVED, onKnob(*s, at - 60 + 60));
    EXPECT_DOUBLE_EQ(s->ros->rotation(), s->lowLimit);
    touch(TouchPhase::ENDED, onKnob(*s, at));
}

TEST_F(ElecPowerStudentTest, AWireOnTheUpperRowSwapsTheRowsForTheDirectOutput) {
    auto s = placed();
    frames(1);
    const Point upperLeft = postOf(*s, *s->bposter2);
    auto w = dropWire(upperLeft, true);
    const auto& end = *w->h1_mc->bindinger.lock();
    ASSERT_EQ(end.friendPostersArr.size(), 1u);
    EXPECT_EQ(end.friendPostersArr[0], s->bposter0->bindinger.lock().get());
    EXPECT_EQ(s->power_mode, 0);
    EXPECT_EQ(*s->mt->text(), "20V");
    EXPECT_TRUE(s->lHave());
    EXPECT_TRUE(s->isFan());
    EXPECT_EQ(s->bposter0->y(), s->def_x_arr[2].y);
    EXPECT_EQ(s->bposter2->y(), s->def_x_arr[0].y);
    EXPECT_EQ(s->bposter1->y(), s->def_x_arr[3].y);
    EXPECT_EQ(postOf(*s, *s->bposter0).y, upperLeft.y) << "the output now stands where the wire was dropped";

    // Unwired again, the next frame puts the rows back in the alternating mode.
    w->h1_mc->bindinger.lock()->breakBinding();
    frames(1);
    EXPECT_EQ(s->bposter0->y(), s->def_x_arr[0].y);
    EXPECT_EQ(s->power_mode, 1);
    EXPECT_FALSE(s->lHave());
    EXPECT_TRUE(s->isFan()) << "never reset";
}

TEST_F(ElecPowerStudentTest, AWiredLowerRowRefusesTheUpperRow) {
    auto s = placed();
    frames(1);
    auto first = dropWire(postOf(*s, *s->bposter1), true);
    EXPECT_TRUE(s->rHave());
    EXPECT_EQ(s->power_mode, 1);
    EXPECT_EQ(first->h1_mc->bindinger.lock()->friendPostersArr[0], s->bposter1->bindinger.lock().get());
    dropWire(postOf(*s, *s->bposter3), false);
    EXPECT_EQ(s->bposter0->y(), s->def_x_arr[0].y);
    dropWire(postOf(*s, *s->bposter1), false); // one wire end per post
}

TEST_F(ElecPowerStudentTest, PoweredTheAlternatingOutputFlipsEveryFrameAndOffNothingFlows) {
    circuit::Elect_Update elect;
    seat.solver = &elect;
    auto s = placed();
    auto meter = std::make_shared<circuit::experimentalapparatus::electricity::ElecAmpereMeter>();
    auto lamp = std::make_shared<circuit::experimentalapparatus::electricity::ElecLamp>();
    place(meter, 0, 300);
    place(lamp, 300, 300);
    frames(1);
    s->now_ro = s->rangle_arr[0] * 2 / 240; // 2 V
    auto link = [&](Terminal& a, Terminal& b) {
        auto w = std::make_shared<ElecWire>();
        place(w);
        Terminal* out = s->qie(s->get_group(&a), &a);
        solvertest::join(*out, *w->h1_mc->bindinger.lock());
        solvertest::join(b, *w->h2_mc->bindinger.lock());
    };
    link(*s->bposter0->bindinger.lock(), *meter->bPsArr[0]);
    auto w = std::make_shared<ElecWire>();
    place(w);
    solvertest::join(*meter->bPsArr[1], *w->h1_mc->bindinger.lock());
    solvertest::join(*lamp->bPsArr[0], *w->h2_mc->bindinger.lock());
    link(*s->bposter1->bindinger.lock(), *lamp->bPsArr[1]);
    EXPECT_EQ(s->validPower(), 2);
    s->diyChanged();
    frames(3);
    EXPECT_EQ(s->bar1_->Power, 0) << "off: no step";
    EXPECT_EQ(*meter->title->text(), "0 A");

    pressButton(*s);
    ASSERT_TRUE(s->power_open);
    EXPECT_FALSE(s->bar1_->isBreak);
    const double amps = 2 / (2.5 * 2.5 / 0.75);
    double last = s->bar1_->Power;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        frames(1);
        EXPECT_EQ(std::fabs(s->bar1_->Power), 2);
        EXPECT_EQ(s->bar1_->Power, -last);
        last = s->bar1_->Power;
        EXPECT_EQ(*meter->title->text(),
                  circuit::experimentalapparatus::electricity::NeedleMeter::reading(
                      circuit::experimentalapparatus::electricity::NeedleMeter::atThreeDecimals(
                          last > 0 ? amps : -amps),
                      " A"));
    }

    pressButton(*s);
    EXPECT_TRUE(s->bar1_->isBreak);
    last = s->bar1_->Power; // the button's own step
    frames(2);
    EXPECT_EQ(*meter->title->text(), "0 A");
    EXPECT_EQ(s->bar1_->Power, last) << "no steps once the output is open";
    seat.solver = &solver;
}

TEST_F(ElecPowerStudentTest, ARestoredPoweredSupplyDrivesAtOnce) {
    auto s = placed();
    frames(1);
    dropWire(postOf(*s, *s->bposter2), true);
    turnKnob(*s, s->lowLimit * 180 / kPi, 90);
    pressButton(*s);
    ASSERT_EQ(s->power_mode, 0);
    auto saved = s->getData();
    EXPECT_TRUE(saved->get("power_open").toBoolean());
    EXPECT_EQ(saved->get("currentFrame").toNumber(), 1);
    EXPECT_EQ(saved->get("power_mode").toNumber(), 0);
    EXPECT_EQ(saved->get("classType").toString(), "experimentalApparatus.Electricity::ElecPowerStudent");

    auto back = std::make_shared<ElecPowerStudent>();
    place(back, 40, 300);
    solver.calls.clear();
    back->setData(platform::lang::Value(saved));
    EXPECT_FALSE(back->bar1_->isBreak);
    EXPECT_EQ(back->bar1_->Power, s->validPower());
    EXPECT_GT(back->bar1_->Power, 0);
    EXPECT_EQ(back->powobM->currentFrame(), 1);
    EXPECT_TRUE(back->showt->visible());
    EXPECT_EQ(shown(*back), shown(*s));
    EXPECT_DOUBLE_EQ(back->ros->rotation(), s->ros->rotation());
    EXPECT_GE(solver.calls.size(), 2u);

    // Removed from the bench, its knob no longer turns.
    back->realer()->removeFromParent();
    EXPECT_TRUE(gesture::GestureManager::managersOf(back->ros.get()).empty());
}

// A saved knob angle beyond the scale (a damaged file) restores at the
// scale's end, so an open supply never drives its outputs with an infinite voltage.
TEST_F(ElecPowerStudentTest, ASavedKnobAngleBeyondTheScaleStopsAtItsEnds) {
    struct Case {
        double now_ro;
        int mode;
        double volts;
    };
    const Case cases[] = {{1e308, 0, 20}, {1e308, 1, 240}, {-1e308, 0, 0}, {-5, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now_ro);
        auto s = placed();
        auto saved = platform::lang::Object::make({{"power_open", platform::lang::Value(true)},
                                                   {"power_mode", platform::lang::Value(c.mode)},
                                                   {"now_ro", platform::lang::Value(c.now_ro)}});
        s->setData(platform::lang::Value(saved));
        EXPECT_EQ(s->validPower(), c.volts);
        EXPECT_TRUE(std::isfinite(s->bar1_->Power));
        EXPECT_TRUE(std::isfinite(s->bar2_->Power));
    }
}
