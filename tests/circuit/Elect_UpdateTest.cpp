// The solver driver: reset, solve per group, results, capacitors, diodes,
// gates and compound apparatus.
#include "circuit/Elect_Update.h"
#include "circuit/SolverFixture.h"
#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"
#include "circuit/experimentalapparatus/electricity/BaseElecWire.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using circuit::Elect_Update;
using circuit::experimentalapparatus::electricity::BaseElecResistance;
using circuit::experimentalapparatus::electricity::BaseElecWire;
using namespace solvertest;

class Driver : public SolverFixture {};

// A cell of 3 V behind 1 ohm feeding `load` through two wires.
struct Loop {
    explicit Loop(Bench& b, StandInPtr load_ = nullptr) : load(std::move(load_)) {
        cell = b.cell(3, 1);
        if (!load) load = b.load(5);
        const std::string in = load->kind() == ApparatusKind::ElecLamp ? "lightPoster0" : "bposter0";
        const std::string out = load->kind() == ApparatusKind::ElecLamp ? "lightPoster1" : "bposter1";
        w1 = b.wire(cell->t("bposter0"), load->t(in));
        w2 = b.wire(load->t(out), cell->t("bposter1"));
    }
    StandInPtr cell, load, w1, w2;
};

TEST_F(Driver, LoopOfFourIsSolvedAndHandsOutEveryResult) {
    Loop loop(b);
    s.checkAllChanged(loop.cell.get());
    // Branch sign convention: the cell's current runs against its voltage.
    EXPECT_NEAR(loop.load->U, 2.5, 1e-5);
    EXPECT_NEAR(loop.load->I, 0.5, 1e-5);
    EXPECT_NEAR(loop.cell->U, 2.5, 1e-5);
    EXPECT_NEAR(loop.cell->I, -0.5, 1e-5);
    EXPECT_NEAR(loop.w1->I, 0.5, 1e-5);
    EXPECT_NEAR(loop.cell->t("bposter0").Un - loop.cell->t("bposter1").Un, 2.5, 1e-5);
    EXPECT_NEAR(loop.load->t("bposter0").Un - loop.load->t("bposter1").Un, 2.5, 1e-5);
    // Reset, then the result.
    EXPECT_EQ(loop.load->powerCalls, 2);
}

TEST_F(Driver, ChangeReportedDuringARecomputeRunsAfterIt) {
    Loop loop(b);
    bool reported = false;
    loop.load->onWorkPower = [&](double u) {
        if (u == 0 || reported) return;
        reported = true;
        s.checkAllChanged(loop.load.get());
        EXPECT_EQ(loop.load->powerCalls, 2); // not yet run
    };
    s.checkAllChanged(loop.cell.get());
    EXPECT_EQ(loop.load->powerCalls, 4);
    EXPECT_NEAR(loop.load->I, 0.5, 1e-5);
}

TEST_F(Driver, FewerThanFourSurvivorsSolveNothing) {
    Loop loop(b);
    s.checkAllChanged(loop.cell.get());
    loop.w2->isDamage = true; // the loop opens: everything else dangles
    s.checkAllChanged(loop.cell.get());
    EXPECT_EQ(loop.load->U, 0);
    EXPECT_EQ(loop.load->I, 0);
    EXPECT_EQ(loop.cell->t("bposter0").Un, 0);
    EXPECT_EQ(s.node_branch_count(), 0u);
}

TEST_F(Driver, ResetReachesEveryApparatusAndTheCompoundParts) {
    auto meter = b.add(std::make_shared<StandIn>(
        ApparatusKind::InlandAmpereMeter, std::initializer_list<const char*>{"bposter0", "bposter1"},
        std::initializer_list<Member>{Member::setWorkPower, Member::setDef, Member::caculateBranchOver}));
    meter->zuHe = true;
    auto part = std::make_shared<BaseElecResistance>(meter.get());
    part->set_bposter(meter->sprite("bposter0"), meter->sprite("bposter1"), 0.01);
    part->tempPower = 7;
    meter->parts = {part.get()};
    meter->ownedParts = {part};
    s.checkAllChanged(meter.get());
    EXPECT_EQ(meter->U, 0);
    EXPECT_EQ(meter->defCalls, 1);
    EXPECT_EQ(meter->overCalls, 1);
    EXPECT_EQ(part->tempPower, 0);
}

TEST_F(Driver, CompoundOwnerHearsOncePerGroupThatHoldsItsParts) {
    auto meter = b.add(std::make_shared<StandIn>(
        ApparatusKind::InlandAmpereMeter,
        std::initializer_list<const char*>{"bposter0", "bposter1", "bposter2", "bposter3"},
        std::initializer_list<Member>{Member::caculateBranchOver}));
    meter->zuHe = true;
    // Two resistive parts joined inside by the meter's wire part.
    auto p1 = std::make_shared<BaseElecResistance>(meter.get());
    auto p2 = std::make_shared<BaseElecResistance>(meter.get());
    auto inner = std::make_shared<BaseElecWire>();
    p1->set_bposter(meter->sprite("bposter0"), meter->sprite("bposter1"), 0.01);
    p2->set_bposter(meter->sprite("bposter2"), meter->sprite("bposter3"), 0.04);
    inner->set_bindingers(meter->sprite("bposter1"), meter->sprite("bposter2"));
    // The meter's terminals belong to the parts they lead to.
    meter->t("bposter0").body = meter->t("bposter1").body = p1.get();
    meter->t("bposter2").body = meter->t("bposter3").body = p2.get();
    meter->parts = {p1.get(), inner.get(), p2.get()};
    meter->ownedParts = {p1, inner, p2};
    auto cell = b.cell(3, 1);
    b.wire(cell->t("bposter0"), meter->t("bposter0"));
    b.wire(meter->t("bposter3"), cell->t("bposter1"));
    s.checkAllChanged(cell.get());
    ASSERT_EQ(s.node_branch_count(), 1u);
    EXPECT_EQ(s.zuheCompArr().size(), 1u);
    EXPECT_EQ(meter->overCalls, 2); // reset and the one group
    EXPECT_NEAR(p1->tempPower, 3 * 0.01 / 1.05, 1e-6);
    EXPECT_NEAR(p2->tempPower, 3 * 0.04 / 1.05, 1e-6);
}

TEST_F(Driver, MultimeterInResistanceModeReadsWithoutCurrentAsAMicroampere) {
    auto meter = b.add(std::make_shared<StandIn>(ApparatusKind::UniversalMetre,
                                                 std::initializer_list<const char*>{"bposter0", "bposter1"}));
    meter->fields[Field::mode] = 2;
    Loop loop(b, meter);
    s.checkAllChanged(loop.cell.get());
    const double d = meter->I != 0 ? meter->I : 1e-6;
    // The socket voltage over the current: the meter's own 0.001 ohm is behind the sockets.
    EXPECT_NEAR(meter->R, std::fabs(meter->U / d), 1e-5);
}

class Capacitor : public SolverFixture {
  protected:
    Capacitor() {
        cap = b.add(std::make_shared<StandIn>(ApparatusKind::Capacitance,
                                              std::initializer_list<const char*>{"bposter0", "bposter1"}));
        cap->fields = {{Field::Vu, 0}, {Field::has_set_Vu, 0}};
        loop = std::make_unique<Loop>(b, cap);
    }
    StandInPtr cap;
    std::unique_ptr<Loop> loop;
};

TEST_F(Capacitor, FirstPassMeasuresItsTargetAndStartsCharging) {
    cap->Power = 1;
    s.checkAllChanged(loop->cell.get());
    EXPECT_NEAR(cap->field(Field::Vu), 3 - (3 - 1) * 1 / (1e6 + 1), 1e-5);
    EXPECT_EQ(cap->field(Field::has_set_Vu), 1);
    EXPECT_EQ(cap->stopCharges, 1);
    EXPECT_EQ(cap->startCharges, 1);
    EXPECT_EQ(s.node_branch(0).branchArr.size(), 4u);
    // The read-outs come from the capacitor at its present voltage behind a
    // tenth of an ohm, as a charging step hands them out.
    EXPECT_EQ(loop->cell->powerCalls, 2);
    EXPECT_NEAR(loop->cell->I, -(3.0 - 1.0) / 1.1, 1e-5);
    EXPECT_NEAR(cap->I, (3.0 - 1.0) / 1.1, 1e-5);
}

TEST_F(Capacitor, ARecomputeThatLeavesItsCircuitAsItWasLetsTheChargeRunOn) {
    s.checkAllChanged(loop->cell.get());
    // A loop of its own elsewhere on the bench changes nothing here.
    Loop other(b);
    cap->Power = 1; // a step moved it
    s.checkAllChanged(other.cell.get());
    EXPECT_EQ(cap->startCharges, 1);
    EXPECT_EQ(cap->resumeCharges, 1);
    EXPECT_NEAR(cap->I, (3.0 - 1.0) / 1.1, 1e-5) << "read-outs at its present voltage";
    // A change in its own loop measures a new target and starts again.
    loop->cell->Resistance = 2;
    s.checkAllChanged(loop->cell.get());
    EXPECT_EQ(cap->startCharges, 2);
    EXPECT_EQ(cap->resumeCharges, 1);
    // Left out of a recompute, it starts again when it is back.
    loop->w1->isDamage = true;
    s.checkAllChanged(loop->cell.get());
    loop->w1->isDamage = false;
    s.checkAllChanged(loop->cell.get());
    EXPECT_EQ(cap->startCharges, 3);
    EXPECT_EQ(cap->resumeCharges, 1);
}

TEST_F(Capacitor, ChargingStepResolvesItsGroupBehindATenthOfAnOhm) {
    s.checkAllChanged(loop->cell.get());
    cap->Power = 1;
    s.update_power(cap.get());
    // (1 - 3) / (1 + 0.1): charging current flows into the capacitor's end.
    EXPECT_NEAR(cap->I, (3.0 - 1.0) / 1.1 * 1, 1e-5);
    EXPECT_NEAR(loop->cell->I, -(3.0 - 1.0) / 1.1, 1e-5);
}

TEST_F(Capacitor, StepForAnApparatusInNoGroupDoesNothing) {
    s.checkAllChanged(loop->cell.get());
    const int calls = loop->cell->powerCalls;
    auto stranger = b.load(3);
    s.update_power(stranger.get());
    EXPECT_EQ(loop->cell->powerCalls, calls);
}

TEST_F(Capacitor, GateOnTheBenchStillLeavesItCharging) {
    // A second loop through an OR gate makes the recompute run more than once:
    // the capacitor is stopped in every pass and starts charging once.
    auto cell2 = b.cell(2, 1);
    auto gate = b.make(ApparatusKind::ElecOr, {"bposter0", "bposter1", "bposter2", "bposter3"});
    for (auto f : {Field::resistance0, Field::resistance1, Field::resistance2})
        gate->fields[f] = 0;
    auto lamp = b.lamp(4);
    b.wire(cell2->t("bposter0"), gate->t("bposter0"));
    b.wire(gate->t("bposter2"), lamp->t("lightPoster0"));
    b.wire(lamp->t("lightPoster1"), cell2->t("bposter1"));
    s.checkAllChanged(loop->cell.get());
    EXPECT_EQ(s.elecAndArr().size(), 1u);
    EXPECT_EQ(cap->field(Field::has_set_Vu), 1);
    EXPECT_EQ(cap->startCharges, 1);
    EXPECT_GT(s.passCount(), 1u);
    EXPECT_EQ(cap->stopCharges, static_cast<int>(s.passCount()));
    EXPECT_NEAR(lamp->I, 2.0 / 5, 1e-5);
}

TEST_F(Driver, AndGateJoinsItsOutputToTheLowerInputAlone) {
    // Cells of 3 V and 1 V share their minus side; their plus sides feed an
    // AND gate whose output lights a lamp back to the minus side.
    auto high = b.cell(3, 1);
    auto low = b.cell(1, 1);
    auto gate = b.make(ApparatusKind::ElecAnd, {"bposter0", "bposter1", "bposter2", "bposter3"});
    for (auto f : {Field::resistance0, Field::resistance1, Field::resistance2})
        gate->fields[f] = 0;
    auto lamp = b.lamp(9);
    b.wire(high->t("bposter0"), gate->t("bposter0"));
    b.wire(low->t("bposter0"), gate->t("bposter1"));
    b.wire(gate->t("bposter2"), lamp->t("lightPoster0"));
    b.wire(lamp->t("lightPoster1"), low->t("bposter1"));
    b.wire(high->t("bposter1"), low->t("bposter1"));
    s.checkAllChanged(high.get());
    EXPECT_EQ(s.elecAndArr().size(), 1u);
    EXPECT_EQ(gate->field(Field::resistance0), 1e-6);
    ASSERT_EQ(s.node_branch_count(), 1u);
    // Only the low cell drives the lamp: 1 V over 9 + 1 ohm.
    EXPECT_NEAR(lamp->I, 0.1, 1e-5);
    EXPECT_EQ(high->I, 0);
}

TEST_F(Driver, GatesJoinOneOfTwoSourcesAMillivoltApartAndOneOfOneSource) {
    // Cells of 3 V and 3.0005 V share their minus side. Joining both to the
    // hub would drive a current from one cell into the other.
    struct Case {
        ApparatusKind kind;
        double first, second; // volts at the two inputs; 0: both from the first cell
        double followed;      // the volts the lamp sees
    };
    const Case cases[] = {{ApparatusKind::ElecAnd, 3.0005, 3, 3},
                          {ApparatusKind::ElecOr, 3, 3.0005, 3.0005},
                          {ApparatusKind::ElecAnd, 3, 0, 3},
                          {ApparatusKind::ElecOr, 3, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind == ApparatusKind::ElecAnd ? "AND" : "OR") + " " +
                     std::to_string(c.second));
        b.container->removeChildren();
        auto first = b.cell(c.first, 1);
        auto gate = b.make(c.kind, {"bposter0", "bposter1", "bposter2", "bposter3"});
        for (auto f : {Field::resistance0, Field::resistance1, Field::resistance2})
            gate->fields[f] = 0;
        auto lamp = b.lamp(9);
        b.wire(first->t("bposter0"), gate->t("bposter0"));
        StandInPtr second;
        if (c.second != 0) {
            second = b.cell(c.second, 1);
            b.wire(second->t("bposter0"), gate->t("bposter1"));
            b.wire(second->t("bposter1"), first->t("bposter1"));
        } else {
            b.wire(first->t("bposter0"), gate->t("bposter1"));
        }
        b.wire(gate->t("bposter2"), lamp->t("lightPoster0"));
        b.wire(lamp->t("lightPoster1"), first->t("bposter1"));
        s.checkAllChanged(first.get());
        EXPECT_NEAR(lamp->I, c.followed / 10, 1e-6);
        // Inputs of one source stand level, and still only one is joined.
        EXPECT_EQ(gate->t("bposter3").friendPostersArr.size(), 2u) << "one input and the output";
        if (second) {
            const StandInPtr& idle = c.followed == c.first ? second : first;
            EXPECT_EQ(idle->I, 0) << "no current between the cells";
        }
    }
}

TEST_F(Driver, GroupThatCannotBeSolvedKeepsItsResetValues) {
    auto shorted = b.load(0); // infinite conductance
    Loop loop(b, shorted);
    s.checkAllChanged(loop.cell.get());
    EXPECT_EQ(shorted->powerCalls, 1); // the reset alone
    EXPECT_EQ(shorted->U, 0);
    EXPECT_EQ(loop.cell->I, 0);
    EXPECT_EQ(loop.cell->t("bposter0").Un, 0);
    EXPECT_FALSE(std::isnan(shorted->I));
}

TEST_F(Driver, UnsolvableCapacitorGroupDoesNotStartCharging) {
    auto cap = b.add(std::make_shared<StandIn>(ApparatusKind::Capacitance,
                                               std::initializer_list<const char*>{"bposter0", "bposter1"}));
    cap->fields = {{Field::Vu, 0}, {Field::has_set_Vu, 0}};
    auto cell = b.cell(3, 1);
    auto shorted = b.load(0);
    b.wire(cell->t("bposter0"), cap->t("bposter0"));
    b.wire(cap->t("bposter1"), shorted->t("bposter0"));
    b.wire(shorted->t("bposter1"), cell->t("bposter1"));
    s.checkAllChanged(cell.get());
    EXPECT_EQ(cap->field(Field::has_set_Vu), 0);
    EXPECT_EQ(cap->startCharges, 0);
}

class Diode : public SolverFixture {
  protected:
    StandInPtr diode() {
        auto d = b.add(std::make_shared<StandIn>(ApparatusKind::ElecTwo,
                                                 std::initializer_list<const char*>{"bposter0", "bposter1"}));
        d->fields = {{Field::isElecTwo, 1}, {Field::resMin, 0.1}, {Field::resMax, 1000}};
        d->Resistance = 0.1;
        return d;
    }
};

TEST_F(Diode, ConductingDiodeWithReverseCurrentBlocksAndResultsComeOnce) {
    auto d = diode();
    auto cell = b.cell(3, 1);
    auto load = b.load(5);
    // The diode points against the cell.
    b.wire(cell->t("bposter0"), d->t("bposter1"));
    b.wire(d->t("bposter0"), load->t("bposter0"));
    b.wire(load->t("bposter1"), cell->t("bposter1"));
    // A second loop, solved after the first, is recorded once.
    Loop other(b);
    s.checkAllChanged(cell.get());
    EXPECT_EQ(d->Resistance, 1000);
    EXPECT_NEAR(load->I, 3.0 / 1006, 1e-5);
    EXPECT_EQ(load->powerCalls, 2);
    EXPECT_EQ(other.load->powerCalls, 2);
    EXPECT_EQ(s.node_branch_count(), 2u);
}

TEST_F(Diode, BlockingDiodeWithForwardCurrentConducts) {
    auto d = diode();
    d->Resistance = 1000;
    Loop loop(b, d);
    s.checkAllChanged(loop.cell.get());
    EXPECT_EQ(d->Resistance, 0.1);
    EXPECT_NEAR(loop.w1->I, 3.0 / 1.1, 1e-5);
}

TEST_F(Driver, PotentialsGoToTheNodesTheCoreNumberedAfterAnUnusedNode) {
    // The double-throw prune leaves a node no branch uses (the pruned wire's
    // end where the group's wires meet); two mid-air junctions are numbered
    // after it, the last of them the reference.
    auto cell = b.cell(3, 1);
    auto lamp = b.lamp(5);
    auto sw = b.make(ApparatusKind::ElecSinglePloeDoubleThrowSwitch, {"bposter0", "bposter1", "bposter2"});
    sw->fields[Field::type] = 1;
    b.wire(cell->t("bposter0"), sw->t("bposter0"));
    auto w1 = b.wire(), w2 = b.wire(), w3 = b.wire(), w4 = b.wire();
    join(sw->t("bposter1"), w1->t("h1_mc"));
    join(w1->t("h2_mc"), w2->t("h1_mc"));
    join(w2->t("h2_mc"), lamp->t("lightPoster0"));
    join(lamp->t("lightPoster1"), w3->t("h1_mc"));
    join(w3->t("h2_mc"), w4->t("h1_mc"));
    join(w4->t("h2_mc"), cell->t("bposter1"));
    b.wire(sw->t("bposter2"), cell->t("bposter1")); // lone wire on the idle pole
    s.checkAllChanged(cell.get());
    ASSERT_EQ(s.node_branch_count(), 1u);
    const auto& nodes = s.node_branch(0).nodeArr;
    auto junction = [&](const StandInPtr& a, const StandInPtr& c) -> const Terminal* {
        for (const auto& n : nodes)
            if (n.bindinger == &a->t("h2_mc") || n.bindinger == &c->t("h1_mc")) return n.bindinger;
        return nullptr;
    };
    const Terminal* j1 = junction(w1, w2);
    const Terminal* j2 = junction(w3, w4);
    ASSERT_TRUE(j1 && j2);
    EXPECT_EQ(nodes.size(), 9u); // six part terminals, the unused end, two junctions
    EXPECT_NEAR(j1->Un, lamp->t("lightPoster0").Un, 1e-5);
    EXPECT_NEAR(j1->Un - j2->Un, 2.5, 1e-5);
    EXPECT_NEAR(cell->t("bposter0").Un - cell->t("bposter1").Un, 2.5, 1e-5);
}

} // namespace
