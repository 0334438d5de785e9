#include "circuit/experimentalapparatus/electricity/Capacitance.h"

#include "../ApparatusTestKit.h"

#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/DryBattery.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "support/circuit/SolverStandIns.h"

#include <cmath>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::Capacitance;
using circuit::experimentalapparatus::electricity::DryBattery;
using circuit::experimentalapparatus::electricity::ElecWire;

namespace {

class CapacitanceTest : public BenchFixture {
  protected:
    // A charge from `from` towards `to`, as the solver starts one.
    std::shared_ptr<Capacitance> charging(double from, double to) {
        auto c = std::make_shared<Capacitance>();
        place(c);
        c->Vt = from;
        c->stopCharge();
        c->Vu = to;
        c->startCharge();
        return c;
    }
    // Joins two terminals with a new wire on top of the bench.
    std::shared_ptr<ElecWire> wire(Terminal& a, Terminal& b) {
        auto w = std::make_shared<ElecWire>();
        place(w);
        solvertest::join(a, *w->h1_mc->bindinger.lock());
        solvertest::join(b, *w->h2_mc->bindinger.lock());
        return w;
    }
};

} // namespace

TEST_F(CapacitanceTest, ANewCapacitorIsAnEmptyWorkerWithTwoPosts) {
    auto c = std::make_shared<Capacitance>();
    EXPECT_EQ(c->kind(), circuit::experimentalapparatus::ApparatusKind::Capacitance);
    EXPECT_EQ(c->category(), "worker");
    EXPECT_EQ(c->V0, 0);
    EXPECT_EQ(c->Power, 0);
    EXPECT_TRUE(std::isnan(c->Vu));
    EXPECT_EQ(c->get_anode(), c->bposter1);
    EXPECT_EQ(c->get_negative(), c->bposter0);
    EXPECT_EQ(c->bposter0->x(), 4) << "on the foot of its leg";
    EXPECT_EQ(c->bposter1->y(), 91.6);
    EXPECT_EQ(c->classType(), "experimentalApparatus.Electricity::Capacitance");
    // The first recompute stops a charge that never ran: NaN becomes the start 0 again.
    c->stopCharge();
    EXPECT_TRUE(std::isnan(c->V0));
    c->Vu = 0;
    c->startCharge();
    EXPECT_EQ(c->V0, 0);
    EXPECT_EQ(c->time_, 0);
}

TEST_F(CapacitanceTest, ItStepsEverySecondFrameAlongTheExponentialAndReSolvesUntilSettled) {
    struct Case {
        double from, to;
        double after60Steps; // the way covered by 1 - 1/e
    };
    const Case cases[] = {
        {0, 3, 3 * (1 - std::exp(-1.0))}, {0, -3, -3 * (1 - std::exp(-1.0))}, {3, 0, 3 * std::exp(-1.0)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.to);
        solver.powerCalls.clear();
        auto c = charging(k.from, k.to);
        frames(1);
        EXPECT_TRUE(solver.powerCalls.empty()) << "the first frame takes no step";
        frames(119);
        EXPECT_NEAR(c->Power, k.after60Steps, 1e-9);
        EXPECT_EQ(c->Power, c->Vt);
        ASSERT_EQ(solver.powerCalls.size(), 60u);
        EXPECT_EQ(solver.powerCalls[0].first, c.get());
        c->stopCharge();
        EXPECT_EQ(c->V0, c->Vt);
        frames(10);
        EXPECT_EQ(solver.powerCalls.size(), 60u) << "a stopped charge takes no steps";
        c->removeFromParent();
    }
}

TEST_F(CapacitanceTest, ATargetAlreadyReachedTakesStepsButNeverReSolves) {
    struct Case {
        double from, to;
    };
    for (const Case& k : {Case{2, 2}, Case{0, 0}, Case{-1.5, -1.5}}) {
        SCOPED_TRACE(k.to);
        solver.powerCalls.clear();
        auto c = charging(k.from, k.to);
        frames(2);
        EXPECT_EQ(c->Power, k.to);
        EXPECT_NEAR(c->time_, 0.01, 1e-15);
        frames(20);
        EXPECT_TRUE(solver.powerCalls.empty());
        c->removeFromParent();
    }
    // An unmeasured target leaves the voltage where it was.
    auto c = charging(1, NAN);
    frames(2);
    EXPECT_EQ(c->Power, 1);
    EXPECT_EQ(c->Vt, 1);
}

TEST_F(CapacitanceTest, AnInterruptedChargeResumesAsIfNeverStopped) {
    // A discharge, whose time follows the voltage it starts from: a restart
    // would run another curve.
    auto alone = charging(3, 0);
    auto stopped = charging(3, 0);
    frames(21);
    EXPECT_FALSE(stopped->resumeCharge()) << "nothing interrupted yet";
    // As a recompute of two passes stops it and measures a target anew.
    stopped->stopCharge();
    stopped->stopCharge();
    stopped->Vu = 0.25;
    EXPECT_TRUE(stopped->resumeCharge());
    EXPECT_FALSE(stopped->resumeCharge()) << "once";
    frames(40);
    EXPECT_EQ(stopped->Power, alone->Power);
    EXPECT_EQ(stopped->Vu, 0);
    // A charge started anew leaves nothing to resume.
    stopped->stopCharge();
    stopped->startCharge();
    EXPECT_FALSE(stopped->resumeCharge());
}

TEST_F(CapacitanceTest, RemovedFromTheBenchItTakesNoMoreSteps) {
    auto c = charging(0, 3);
    auto shell = c->realer();
    frames(4);
    ASSERT_EQ(solver.powerCalls.size(), 2u);
    shell->removeFromParent();
    bench->addChild(std::static_pointer_cast<scene::display::DisplayObject>(c));
    frames(4);
    EXPECT_EQ(solver.powerCalls.size(), 2u);
}

TEST_F(CapacitanceTest, WiredToACellItChargesTowardsItsVoltageAndKeepsItWhenCutOff) {
    circuit::Elect_Update elect;
    seat.solver = &elect;
    auto cell = std::make_shared<DryBattery>();
    auto c = std::make_shared<Capacitance>();
    place(cell);
    place(c);
    // The cell's positive post to the capacitor's second post: charged in reverse.
    auto w1 = wire(*cell->bPsArr[0], *c->bPsArr[1]);
    auto w2 = wire(*cell->bPsArr[1], *c->bPsArr[0]);
    cell->diyChanged();
    EXPECT_NEAR(c->Vu, -1.5, 1e-9);
    EXPECT_EQ(c->Power, 0);
    // Time constant 1.5 / 5 = 0.3: 30 steps, 60 frames.
    frames(60);
    EXPECT_NEAR(c->Power, -1.5 * (1 - std::exp(-1.0)), 1e-6);
    frames(600);
    EXPECT_NEAR(c->Power, -1.5, 1e-4);

    // Cut off, it is pruned: neither restarted nor re-solved, it stays charged.
    w1->h1_mc->bindinger.lock()->breakBinding();
    c->diyChanged();
    const double kept = c->Power;
    frames(20);
    EXPECT_EQ(c->Power, kept);
    seat.solver = &solver;
}
