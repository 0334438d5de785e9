// Pruning and grouping: what cannot carry current leaves, the rest forms groups.
#include "circuit/Elect_Update.h"
#include "circuit/SolverFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using circuit::Elect_Update;
using namespace solvertest;

bool removed(const Elect_Update& s, const StandInPtr& e) {
    return std::ranges::find(s.delCompArr(), e.get()) != s.delCompArr().end();
}

struct ReductionCase {
    const char* name;
    // Builds the bench; returns the apparatus whose change starts the solve.
    std::function<StandInPtr(Bench&, std::vector<StandInPtr>& watch)> build;
    std::vector<bool> survives; // per watched apparatus: valid after the solve
    size_t groups;
};

class ReductionRules : public SolverFixture {};

class Reduction : public SolverParamFixture<ReductionCase> {};

TEST_P(Reduction, KeepsOnlyWhatCarriesCurrent) {
    std::vector<StandInPtr> watch;
    auto changed = GetParam().build(b, watch);
    s.checkAllChanged(changed.get());
    ASSERT_EQ(watch.size(), GetParam().survives.size());
    for (size_t i = 0; i < watch.size(); ++i)
        EXPECT_EQ(watch[i]->valid, GetParam().survives[i]) << "apparatus " << i;
    EXPECT_EQ(s.huiCount(), GetParam().groups);
}

// A loop of cell, wire, lamp, wire; `extra` adds to it.
StandInPtr loop(Bench& b, std::vector<StandInPtr>& w, StandInPtr& cell, StandInPtr& lamp) {
    cell = b.cell(3, 1);
    lamp = b.lamp(5);
    w.push_back(b.wire(cell->t("bposter0"), lamp->t("lightPoster0")));
    w.push_back(b.wire(lamp->t("lightPoster1"), cell->t("bposter1")));
    w.push_back(cell);
    w.push_back(lamp);
    return cell;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reduction,
    ::testing::Values(
        ReductionCase{"LoneLamp",
                      [](Bench& b, auto& w) {
                          w.push_back(b.lamp(5));
                          return w[0];
                      },
                      {false},
                      0},
        ReductionCase{"WireOnOneLampBothEnds",
                      [](Bench& b, auto& w) {
                          auto lamp = b.lamp(5);
                          w.push_back(b.wire(lamp->t("lightPoster0"), lamp->t("lightPoster1")));
                          w.push_back(lamp);
                          return lamp;
                      },
                      {false, false},
                      0},
        ReductionCase{"LoopOfFour",
                      [](Bench& b, auto& w) {
                          StandInPtr c, l;
                          return loop(b, w, c, l);
                      },
                      {true, true, true, true},
                      1},
        ReductionCase{
            "OpenSwitchEmptiesTheLoop",
            [](Bench& b, auto& w) {
                auto cell = b.cell(3, 1);
                auto sw = b.make(ApparatusKind::ElecSinglePloeSingleThrowSwitch, {"bposter0", "bposter1"});
                auto lamp = b.lamp(5);
                sw->isBreak = true;
                w = {b.wire(cell->t("bposter0"), sw->t("bposter0")),
                     b.wire(sw->t("bposter1"), lamp->t("lightPoster0")),
                     b.wire(lamp->t("lightPoster1"), cell->t("bposter1")),
                     cell,
                     sw,
                     lamp};
                return cell;
            },
            {false, false, false, false, false, false},
            0},
        ReductionCase{"ThreeMembersAreNoGroup",
                      [](Bench& b, auto& w) {
                          // Two wires from the cell's posts meet in mid-air.
                          auto cell = b.cell(3, 1);
                          auto w1 = b.wire();
                          auto w2 = b.wire();
                          join(cell->t("bposter0"), w1->t("h1_mc"));
                          join(cell->t("bposter1"), w2->t("h1_mc"));
                          join(w1->t("h2_mc"), w2->t("h2_mc"));
                          w = {cell, w1, w2};
                          return cell;
                      },
                      {false, false, false},
                      0},
        ReductionCase{"DoubleThrowPrunesALoneWireOnItsIdlePole",
                      [](Bench& b, auto& w) {
                          StandInPtr c, l;
                          auto cell = b.cell(3, 1);
                          auto lamp = b.lamp(5);
                          auto sw = b.make(ApparatusKind::ElecSinglePloeDoubleThrowSwitch,
                                           {"bposter0", "bposter1", "bposter2"});
                          sw->fields[Field::type] = 1;
                          auto idle = b.wire(sw->t("bposter2"), lamp->t("lightPoster0"));
                          w = {b.wire(cell->t("bposter0"), sw->t("bposter0")),
                               b.wire(sw->t("bposter1"), lamp->t("lightPoster0")),
                               b.wire(lamp->t("lightPoster1"), cell->t("bposter1")), sw, idle};
                          return cell;
                      },
                      {true, true, true, true, false},
                      1},
        ReductionCase{"DoubleThrowKeepsTwoWiresOnItsIdlePole",
                      [](Bench& b, auto& w) {
                          auto cell = b.cell(3, 1);
                          auto lamp = b.lamp(5);
                          auto load = b.load(7);
                          auto sw = b.make(ApparatusKind::ElecSinglePloeDoubleThrowSwitch,
                                           {"bposter0", "bposter1", "bposter2"});
                          sw->fields[Field::type] = 1;
                          w = {b.wire(cell->t("bposter0"), sw->t("bposter0")),
                               b.wire(sw->t("bposter1"), lamp->t("lightPoster0")),
                               b.wire(lamp->t("lightPoster1"), cell->t("bposter1")),
                               b.wire(sw->t("bposter2"), load->t("bposter0")),
                               b.wire(sw->t("bposter2"), load->t("bposter1")),
                               sw};
                          return cell;
                      },
                      {true, true, true, true, true, true},
                      1},
        ReductionCase{"RheostatWithTwoWiredEndsStays",
                      [](Bench& b, auto& w) {
                          auto cell = b.cell(3, 1);
                          auto rh = b.make(
                              ApparatusKind::ElecSlideRheostat,
                              {"slidPoster0", "slidPoster1", "slidPoster2", "slidPoster3", "slidPoster4"});
                          w = {b.wire(cell->t("bposter0"), rh->t("slidPoster0")),
                               b.wire(rh->t("slidPoster2"), cell->t("bposter1")), rh};
                          return cell;
                      },
                      {true, true, true},
                      1},
        ReductionCase{"RheostatWithOneWiredEndGoes",
                      [](Bench& b, auto& w) {
                          auto cell = b.cell(3, 1);
                          auto rh = b.make(
                              ApparatusKind::ElecSlideRheostat,
                              {"slidPoster0", "slidPoster1", "slidPoster2", "slidPoster3", "slidPoster4"});
                          auto lamp = b.lamp(5);
                          w = {b.wire(cell->t("bposter0"), rh->t("slidPoster0")),
                               b.wire(rh->t("slidPoster0"), lamp->t("lightPoster0")),
                               b.wire(lamp->t("lightPoster1"), cell->t("bposter1")), rh};
                          return cell;
                      },
                      {true, true, true, false},
                      1},
        ReductionCase{
            "AndGateWithAnUnwiredInputGoes",
            [](Bench& b, auto& w) {
                auto cell = b.cell(3, 1);
                auto gate = b.make(ApparatusKind::ElecAnd, {"bposter0", "bposter1", "bposter2", "bposter3"});
                w = {b.wire(cell->t("bposter0"), gate->t("bposter0")),
                     b.wire(gate->t("bposter2"), cell->t("bposter1")), gate};
                return cell;
            },
            {false, false, false},
            0},
        ReductionCase{
            "OrGateWithAnUnwiredInputStays",
            [](Bench& b, auto& w) {
                auto cell = b.cell(3, 1);
                auto gate = b.make(ApparatusKind::ElecOr, {"bposter0", "bposter1", "bposter2", "bposter3"});
                for (auto f : {Field::resistance0, Field::resistance1, Field::resistance2})
                    gate->fields[f] = 0;
                w = {b.wire(cell->t("bposter0"), gate->t("bposter0")),
                     b.wire(gate->t("bposter2"), cell->t("bposter1")), gate};
                return cell;
            },
            {true, true, true},
            1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReductionRules, RemovedApparatusAreListedAndWiresAreNot) {
    auto cell = b.cell(3, 1);
    auto sw = b.make(ApparatusKind::ElecSinglePloeSingleThrowSwitch, {"bposter0", "bposter1"});
    sw->isBreak = true;
    auto lamp = b.lamp(5);
    auto w1 = b.wire(cell->t("bposter0"), sw->t("bposter0"));
    auto w2 = b.wire(sw->t("bposter1"), lamp->t("lightPoster0"));
    auto w3 = b.wire(lamp->t("lightPoster1"), cell->t("bposter1"));
    s.checkAllChanged(cell.get());
    EXPECT_TRUE(removed(s, sw) && removed(s, cell) && removed(s, lamp));
    EXPECT_FALSE(removed(s, w1) || removed(s, w2) || removed(s, w3));
    EXPECT_EQ(s.delCompArr().front(), sw.get());
}

TEST_F(ReductionRules, UnratedLampHolderConductsNothing) {
    auto cell = b.cell(3, 1);
    auto holder = b.make(ApparatusKind::ElecLampHolder, {"lightPoster0", "lightPoster1"});
    holder->fields[Field::myR] = 0;
    b.wire(cell->t("bposter0"), holder->t("lightPoster0"));
    b.wire(holder->t("lightPoster1"), cell->t("bposter1"));
    s.checkAllChanged(cell.get());
    EXPECT_TRUE(removed(s, holder));
    EXPECT_EQ(s.huiCount(), 0u);
}

TEST_F(ReductionRules, LongDanglingChainsNeedNoDeepStack) {
    // Every removal restarts the scan; a chain of thousands of dangling
    // wires must not exhaust the stack.
    auto cell = b.cell(3, 1);
    auto prev = b.wire();
    join(cell->t("bposter0"), prev->t("h1_mc"));
    for (int i = 0; i < 3000; ++i) {
        auto next = b.wire();
        join(prev->t("h2_mc"), next->t("h1_mc"));
        prev = next;
    }
    s.checkAllChanged(cell.get());
    EXPECT_EQ(s.huiCount(), 0u);
}

TEST_F(ReductionRules, TwoSeparateLoopsAreTwoGroupsInOrder) {
    std::vector<StandInPtr> w;
    StandInPtr c1, l1, c2, l2;
    loop(b, w, c1, l1);
    loop(b, w, c2, l2);
    s.checkAllChanged(c1.get());
    ASSERT_EQ(s.huiCount(), 2u);
    // The seed is the bottom-most apparatus left: the first loop comes first.
    auto has = [&](size_t g, const StandInPtr& e) {
        return std::ranges::find(s.hui(g), e.get()) != s.hui(g).end();
    };
    EXPECT_TRUE(has(0, c1) && has(0, l1) && has(1, c2) && has(1, l2));
    EXPECT_EQ(s.node_branch_count(), 2u);
}

TEST_F(ReductionRules, OffTheBenchNothingIsSolved) {
    std::vector<StandInPtr> w;
    StandInPtr c, l;
    loop(b, w, c, l);
    auto loose = std::make_shared<StandIn>(
        ApparatusKind::ElecLamp, std::initializer_list<const char*>{"lightPoster0", "lightPoster1"});
    s.checkAllChanged(loose.get());
    s.checkAllChanged(nullptr);
    EXPECT_EQ(c->powerCalls, 0);
    EXPECT_EQ(s.huiCount(), 0u);
}

} // namespace
