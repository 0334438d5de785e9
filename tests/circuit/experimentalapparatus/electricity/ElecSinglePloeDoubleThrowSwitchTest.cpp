/*
 * Drives a changeover switch whose blade turns about a hinge between a left and a right contact. A
 * touch begun on the handle claims the drag from the bench; its moves turn the blade, and the
 * blade's angle decides type: 2 near 0 degrees on the right, 1 near -180 on the left, 0 in
 * between. Saved angles are held and judged in the same way. The solver's call list and a list of
 * trace lines record the effects, and the drag test empties both before a step so that one move
 * can be counted.
 */
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeDoubleThrowSwitch.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Object.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "util/TraceChannel.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace apparatustest;
using circuit::experimentalapparatus::ApparatusKind;
using circuit::experimentalapparatus::EABase;
using circuit::experimentalapparatus::electricity::ElecSinglePloeDoubleThrowSwitch;
using platform::geom::Point;
using platform::lang::Value;
using scene::events::TouchPhase;

namespace {

// The sink is set as a bare function with no way to reach the fixture, so the lines it hears are
// kept here and outlive a test.
std::vector<std::string> gChangeoverTraces;

void keepChangeoverTrace(std::string_view line) {
    gChangeoverTraces.emplace_back(line);
}

// A changeover switch on the bench at (50, 150); touches go through the scene
// driver's touch processor; the trace channel is heard.
class DoubleThrowTest : public BenchFixture {
  protected:
    // The switch has been built by its own initialiser before this body runs. The sink goes in
    // last, so lines from building and placing the switch are not kept.
    DoubleThrowTest() {
        place(sw, 50, 150);
        gChangeoverTraces.clear();
        util::TraceChannel::setSink(&keepChangeoverTrace);
    }
    ~DoubleThrowTest() override { util::TraceChannel::setSink(nullptr); }

    // A queued touch is handled when the processor advances, here by 16 ms. The id is 0
    // throughout, so began, moved and ended make up one finger's drag.
    void touch(std::string_view phase, const Point& at) {
        driver->touchProcessor()->enqueue(0, phase, at.x, at.y);
        driver->touchProcessor()->advanceTime(0.016);
    }
    // The middle of the handle, on the stage.
    Point handle() const { return sw->ganMc->localToGlobal(Point(217, 15)); }
    // A point `degrees` about the hinge, on the stage.
    Point aboutHinge(double degrees, double radius = 150) const {
        // Stage y grows downwards, so negative degrees lie above the hinge: -90 with radius 150 is
        // the point 150 straight above it.
        const double a = degrees * std::numbers::pi / 180;
        return sw->localToGlobal(
            Point(sw->ganMc->x() + radius * std::cos(a), sw->ganMc->y() + radius * std::sin(a)));
    }
    double degrees() const { return sw->ganMc->rotation() * 180 / std::numbers::pi; }

    std::shared_ptr<ElecSinglePloeDoubleThrowSwitch> sw = std::make_shared<ElecSinglePloeDoubleThrowSwitch>();
};

Value changeoverRecord(const Value& rotation) {
    auto obj = platform::lang::Object::make();
    obj->set("rotation", rotation);
    return Value(obj);
}

} // namespace

TEST_F(DoubleThrowTest, ANewSwitchStandsOpenAtThirtyDegrees) {
    EXPECT_EQ(sw->kind(), ApparatusKind::ElecSinglePloeDoubleThrowSwitch);
    EXPECT_EQ(sw->category(), "conductor");
    EXPECT_NE(EABase::create("experimentalApparatus.Electricity::ElecSinglePloeDoubleThrowSwitch"), nullptr);
    EXPECT_EQ(sw->type, 0);
    EXPECT_EQ(sw->field(circuit::experimentalapparatus::BASEElectricity::Field::type), 0);
    EXPECT_FALSE(sw->isBreak);
    EXPECT_DOUBLE_EQ(sw->ganMc->rotation(), -std::numbers::pi / 6);
    EXPECT_EQ(sw->ganMc->x(), 206.25);
    EXPECT_EQ(sw->btn->x(), 167);
    EXPECT_EQ(sw->btn->y(), -60);
    EXPECT_EQ(sw->btn->height(), 150);
    EXPECT_EQ(sw->bposter2->x(), 382.3);
    EXPECT_EQ(sw->bPsArr.size(), 3u);
    EXPECT_FALSE(sw->bg1->touchable());
}

// Each move sets the blade to the finger's direction from the hinge (below the
// hinge: the contact of that side), derives the contact and re-solves.
TEST_F(DoubleThrowTest, ADragFromTheHandleSetsTheContactByTheBladesAngle) {
    struct Step {
        double finger; // degrees about the hinge
        double blade;
        int type;
        const char* trace;
    };
    // The rows are one unbroken drag. On the right, contact still holds at -10 and is lost at -12;
    // on the left there is none at -170 and it is made at -172. Below the hinge, straight down
    // divides the sides: 100 goes to -180 and 60 to 0.
    const Step steps[] = {
        {30, 0, 2, "放手后右边"},     {-10, -10, 2, "放手后右边"},  {-12, -12, 0, "关闭右边"},
        {-90, -90, 0, "关闭左边"},    {-170, -170, 0, "关闭左边"},  {-172, -172, 1, "放手后左边"},
        {150, -180, 1, "放手后左边"}, {100, -180, 1, "放手后左边"}, {60, 0, 2, "放手后右边"},
    };
    touch(TouchPhase::BEGAN, handle());
    EXPECT_TRUE(sw->btnCanDrag);
    EXPECT_TRUE(sw->refusesBenchDrag());
    for (const auto& s : steps) {
        SCOPED_TRACE(s.finger);
        solver.calls.clear();
        gChangeoverTraces.clear();
        touch(TouchPhase::MOVED, aboutHinge(s.finger));
        EXPECT_NEAR(degrees(), s.blade, 1e-9);
        EXPECT_EQ(sw->type, s.type);
        EXPECT_EQ(solver.calls.size(), 1u);
        EXPECT_EQ(gChangeoverTraces, std::vector<std::string>{s.trace});
    }
    touch(TouchPhase::MOVED, aboutHinge(150));
    // Exact, where the loop allows 1e-9 for the trip through stage coordinates: the held end must
    // be -pi itself, not an angle worked out from the finger.
    EXPECT_EQ(sw->ganMc->rotation(), -std::numbers::pi);
    touch(TouchPhase::ENDED, aboutHinge(150));
    EXPECT_FALSE(sw->btnCanDrag);
    EXPECT_FALSE(sw->refusesBenchDrag());
    EXPECT_EQ(sw->type, 1);
}

TEST_F(DoubleThrowTest, ADragBegunOnTheBaseLeavesTheBladeAlone) {
    touch(TouchPhase::BEGAN, sw->localToGlobal(Point(120, 110)));
    EXPECT_FALSE(sw->btnCanDrag);
    EXPECT_FALSE(sw->refusesBenchDrag());
    touch(TouchPhase::MOVED, aboutHinge(30));
    touch(TouchPhase::ENDED, aboutHinge(30));
    EXPECT_DOUBLE_EQ(sw->ganMc->rotation(), -std::numbers::pi / 6);
    EXPECT_EQ(sw->type, 0);
    // The calls were not cleared, so this also holds that placing the switch solves nothing.
    EXPECT_TRUE(solver.calls.empty());
}

// A saved file is outside input: an angle that is no number restores the new
// switch, and one below the hinge goes where a drag would put the blade.
TEST_F(DoubleThrowTest, TheSavedAngleRestoresTheContact) {
    struct Case {
        Value rotation;
        double blade; // degrees
        int type;
    };
    // One switch takes the records in turn, so NaN must bring back -30 itself and not keep the
    // -11.459 of the row before. An angle of 0.5 rad is about 29 degrees, below on the right, and
    // goes to 0; 2.0 is about 115, past straight down, and goes to -180.
    const Case cases[] = {{Value(0), 0, 2},          {Value(-std::numbers::pi), -180, 1},
                          {Value(-0.2), -11.459, 0}, {Value(NAN), -30, 0},
                          {Value("x"), -30, 0},      {Value(std::numbers::pi), -180, 1},
                          {Value(0.5), 0, 2},        {Value(2.0), -180, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation.toString());
        solver.calls.clear();
        sw->setData(changeoverRecord(c.rotation));
        EXPECT_NEAR(degrees(), c.blade, 1e-3);
        EXPECT_EQ(sw->type, c.type);
        EXPECT_EQ(solver.calls.size(), 1u);
        // What is saved is the held angle, not the one read: 2.0 comes back as -pi.
        EXPECT_NEAR(sw->getData()->get("rotation").toNumber(), c.blade * std::numbers::pi / 180, 1e-4);
    }
}

TEST_F(DoubleThrowTest, WireEndsShowFrameFiveOnTheLeftPostAndFourOnTheOthers) {
    auto wire = std::make_shared<circuit::experimentalapparatus::electricity::ElecWire>();
    auto& end = *wire->h1_mc;
    const int32_t frames[] = {5, 4, 4};
    for (size_t i = 0; i < 3; ++i) {
        // Frame and alpha are put off their expected values before each binding, so the second 4
        // cannot be left over from the first.
        end.setCurrentFrame(0);
        end.setAlpha(0.5);
        sw->bindWire(sw->bPsArr[i].get(), &end);
        EXPECT_EQ(end.currentFrame(), frames[i]);
        EXPECT_EQ(end.alpha(), 1.0);
    }
}

TEST_F(DoubleThrowTest, LeavingTheBenchStopsHearingTouches) {
    EXPECT_TRUE(sw->hasEventListener("touch"));
    // The fixture still owns the switch, so the listener has to go because of the removal and not
    // through destruction.
    bench->removeChildren();
    EXPECT_FALSE(sw->hasEventListener("touch"));
}
