// Node numbering and branch records of a group.
#include "circuit/Elect_Update.h"
#include "circuit/SolverFixture.h"

#include <gtest/gtest.h>

namespace {

using circuit::Elect_Update;
using namespace solvertest;

using Record = Elect_Update::GroupRecord;

// Solves small benches and reads back the group record: which terminals became nodes, and between
// which of them the branches run. The tests lay out parts with the bench `b`, start the solve from
// one changed part and find a part's branches by its element pointer. A branch stores node
// numbers, and these index nodeArr, so the checks can name posts and need not know the order in
// which the solver numbered them. A table then checks the resistance and source that a range of
// kinds contributes, and the last tests cover missing posts, junctions in mid-air and posts of an
// apparatus that is off the bench.
const Terminal* nodeTerminal(const Record& r, int32_t number) {
    return r.nodeArr.at(number).bindinger;
}

// The count goes down only on a match, because && stops at a branch of another element. With nth =
// 1 it skips the first branch of `e` and returns the second; with too few branches it returns
// null.
const Elect_Update::Branch* branchOf(const Record& r, const StandInPtr& e, size_t nth = 0) {
    for (const auto& b : r.branchArr)
        if (b.elecComp == e.get() && nth-- == 0) return &b;
    return nullptr;
}

class Nodes : public SolverFixture {
  protected:
    // Expects the bench to form exactly one group, which is why the callers can work with record 0
    // alone.
    const Record& solve(const StandInPtr& changed) {
        s.checkAllChanged(changed.get());
        EXPECT_EQ(s.node_branch_count(), 1u);
        return s.node_branch(0);
    }
};

TEST_F(Nodes, LoopOfFourHasATerminalNodePerPartAndWiresBetweenThem) {
    auto cell = b.cell(3, 1);
    auto lamp = b.lamp(5);
    auto w1 = b.wire(cell->t("bposter0"), lamp->t("lightPoster0"));
    auto w2 = b.wire(lamp->t("lightPoster1"), cell->t("bposter1"));
    const Record& r = solve(cell);
    // Four posts and four parts: the cell, the lamp and two wires are one branch each, and each
    // post is a node.
    ASSERT_EQ(r.nodeArr.size(), 4u);
    ASSERT_EQ(r.branchArr.size(), 4u);
    for (size_t i = 0; i < r.nodeArr.size(); ++i) {
        // nodeTerminal relies on this: a node's number is also its place in nodeArr.
        EXPECT_EQ(r.nodeArr[i].number, static_cast<int32_t>(i));
        EXPECT_FALSE(r.nodeArr[i].isWire);
    }
    const auto* wb = branchOf(r, w1);
    ASSERT_NE(wb, nullptr);
    // The branch runs in the order in which the wire's ends were given.
    EXPECT_EQ(nodeTerminal(r, wb->startNodeFlag), &cell->t("bposter0"));
    EXPECT_EQ(nodeTerminal(r, wb->endNodeFlag), &lamp->t("lightPoster0"));
    // A wire is a small resistance and not zero, so its conductance stays finite at 1e6.
    EXPECT_DOUBLE_EQ(wb->resistance, 1e-6);
    const auto* cb = branchOf(r, cell);
    EXPECT_EQ(cb->voltageSource, 3);
    EXPECT_EQ(cb->resistance, 1);
    EXPECT_EQ(branchOf(r, lamp)->resistance, 5);
    for (size_t i = 0; i < r.branchArr.size(); ++i)
        EXPECT_EQ(r.branchArr[i].branchFlag, static_cast<int32_t>(i));
}

TEST_F(Nodes, TwoWiresOnOneTerminalMeetAtItsNode) {
    auto cell = b.cell(3, 1);
    auto lamp = b.lamp(5);
    auto load = b.load(10);
    auto w1 = b.wire(cell->t("bposter0"), lamp->t("lightPoster0"));
    auto w2 = b.wire(cell->t("bposter0"), load->t("bposter0"));
    b.wire(lamp->t("lightPoster1"), cell->t("bposter1"));
    b.wire(load->t("bposter1"), cell->t("bposter1"));
    const Record& r = solve(cell);
    EXPECT_EQ(nodeTerminal(r, branchOf(r, w1)->startNodeFlag), &cell->t("bposter0"));
    // Both wires start at the same post, so they must share one number and not get a node each.
    EXPECT_EQ(branchOf(r, w1)->startNodeFlag, branchOf(r, w2)->startNodeFlag);
}

TEST_F(Nodes, DoubleThrowInPositionTwoRunsFromItsPoleAndJoinsWiresOnItsIdlePole) {
    auto cell = b.cell(3, 1);
    auto lamp = b.lamp(5);
    auto load = b.load(7);
    auto sw = b.make(ApparatusKind::ElecSinglePloeDoubleThrowSwitch, {"bposter0", "bposter1", "bposter2"});
    // In this position the branch joins bposter1 and bposter2, which leaves bposter0 idle.
    sw->fields[Field::type] = 2;
    b.wire(cell->t("bposter0"), sw->t("bposter1"));
    b.wire(sw->t("bposter2"), lamp->t("lightPoster0"));
    b.wire(lamp->t("lightPoster1"), cell->t("bposter1"));
    // Two wires still meet at the idle pole: a load across it and the lamp.
    auto i1 = b.wire(sw->t("bposter0"), load->t("bposter0"));
    b.wire(sw->t("bposter0"), lamp->t("lightPoster1"));
    b.wire(load->t("bposter1"), cell->t("bposter1"));
    const Record& r = solve(cell);
    const auto* sb = branchOf(r, sw);
    ASSERT_NE(sb, nullptr);
    EXPECT_EQ(nodeTerminal(r, sb->startNodeFlag), &sw->t("bposter1"));
    EXPECT_EQ(nodeTerminal(r, sb->endNodeFlag), &sw->t("bposter2"));
    // The switch's own branch does not touch the idle pole, so its node is reached through a wire
    // that starts there.
    const auto& idle = r.nodeArr.at(branchOf(r, i1)->startNodeFlag);
    EXPECT_EQ(idle.bindinger, &sw->t("bposter0"));
    // The terminal belongs to the switch, yet the node counts as a wire junction because only
    // wires meet in it.
    EXPECT_TRUE(idle.isWire);
}

TEST_F(Nodes, RheostatRunsFromEachWiredEndToItsSlider) {
    auto cell = b.cell(3, 1);
    auto rh = b.make(ApparatusKind::ElecSlideRheostat,
                     {"slidPoster0", "slidPoster1", "slidPoster2", "slidPoster3", "slidPoster4"});
    rh->links = {4, 1e-6, 10, 6, 6, 4};
    b.wire(cell->t("bposter0"), rh->t("slidPoster0"));
    b.wire(rh->t("slidPoster2"), cell->t("bposter1"));
    const Record& r = solve(cell);
    ASSERT_EQ(r.nodeArr.size(), 5u); // two cell posts, two wired ends, the slider
    // Both halves carry the same element pointer, so they are told apart by their order in
    // branchArr.
    const auto* first = branchOf(r, rh, 0);
    const auto* second = branchOf(r, rh, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->resistance, 4);
    EXPECT_EQ(nodeTerminal(r, first->startNodeFlag), &rh->t("slidPoster0"));
    EXPECT_EQ(nodeTerminal(r, first->endNodeFlag), &rh->t("slidPoster4"));
    // slidPoster2 lies on the bar, so hardly any resistance separates it from the slider, while
    // the coil end has 4 ohm.
    EXPECT_EQ(second->resistance, 1e-6);
    EXPECT_EQ(nodeTerminal(r, second->startNodeFlag), &rh->t("slidPoster2"));
}

// One row of the table: kind, fields, resistanceMember and power go in, and resistance and source
// are what the branch must show.
struct RowCase {
    const char* name;
    ApparatusKind kind;
    std::map<Field, double> fields;
    // Also set for kinds that do not use it: the voltmeter gets 5 here and must still give
    // 1000000.
    double resistanceMember;
    double power;
    double resistance; // of the branch
    double source;
};

class Rows : public SolverParamFixture<RowCase> {};

// The element closes a loop with a cell, since without a loop it would be pruned before it got a
// branch.
TEST_P(Rows, KindGivesItsBranch) {
    const RowCase& c = GetParam();
    auto cell = b.cell(3, 1);
    auto e = b.make(c.kind, {"bposter0", "bposter1"});
    e->fields = c.fields;
    e->Resistance = c.resistanceMember;
    e->Power = c.power;
    b.wire(cell->t("bposter0"), e->t("bposter0"));
    b.wire(e->t("bposter1"), cell->t("bposter1"));
    s.checkAllChanged(cell.get());
    ASSERT_EQ(s.node_branch_count(), 1u);
    const auto* br = branchOf(s.node_branch(0), e);
    ASSERT_NE(br, nullptr);
    // Compared exactly, as the expected numbers are meant to arrive unrounded.
    EXPECT_EQ(br->resistance, c.resistance);
    EXPECT_EQ(br->voltageSource, c.source);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rows,
    ::testing::Values(
        RowCase{"BatteryWithoutResistance", ApparatusKind::DryBattery, {}, 0, 1.5, 1e-6, 1.5},
        RowCase{"Voltmeter", ApparatusKind::ElecVoltmeter, {}, 5, 0, 1000000, 0},
        RowCase{"ClosedSwitch", ApparatusKind::ElecSinglePloeSingleThrowSwitch, {}, 5, 0, 1e-6, 0},
        RowCase{"MultimeterVoltage", ApparatusKind::UniversalMetre, {{Field::mode, 0}}, 5, 0, 1e10, 0},
        RowCase{"MultimeterCurrent", ApparatusKind::UniversalMetre, {{Field::mode, 1}}, 5, 0, 1e-6, 0},
        RowCase{
            "MultimeterResistance", ApparatusKind::UniversalMetre, {{Field::mode, 2}}, 5, 0, 0.001, 0.001},
        RowCase{"Resistor", ApparatusKind::ElecResistance, {}, 47, 0, 47, 0},
        RowCase{
            "Capacitor", ApparatusKind::Capacitance, {{Field::Vu, 0}, {Field::has_set_Vu, 0}}, 5, 2, 0.1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Nodes, MemberWithoutATerminalItsRowNamesIsLeftOut) {
    auto cell = b.cell(3, 1);
    auto lamp = b.lamp(5);
    // A kind of the last row with only one post: reduction keeps it, no row.
    auto odd = b.make(ApparatusKind::ElecResistance, {"bposter0"});
    b.wire(cell->t("bposter0"), lamp->t("lightPoster0"));
    b.wire(lamp->t("lightPoster1"), cell->t("bposter1"));
    b.wire(odd->t("bposter0"), lamp->t("lightPoster1"));
    const Record& r = solve(cell);
    // The lookup finds nothing, and the solve still delivers one group for the other parts.
    EXPECT_EQ(branchOf(r, odd), nullptr);
}

TEST_F(Nodes, WireEndsMeetingInMidAirShareAJunctionNotNodeZero) {
    auto cell = b.cell(3, 1);
    auto load = b.load(5);
    auto w1 = b.wire();
    auto w2 = b.wire();
    join(cell->t("bposter0"), w1->t("h1_mc"));
    // This joint has no apparatus post at all, so the node has to come from the two wire ends
    // themselves.
    join(w1->t("h2_mc"), w2->t("h1_mc"));
    join(w2->t("h2_mc"), load->t("bposter0"));
    b.wire(load->t("bposter1"), cell->t("bposter1"));
    const Record& r = solve(cell);
    const auto* b1 = branchOf(r, w1);
    const auto* b2 = branchOf(r, w2);
    EXPECT_EQ(b1->endNodeFlag, b2->startNodeFlag);
    EXPECT_TRUE(r.nodeArr.at(b1->endNodeFlag).isWire);
    // A joint wrongly given the number of one of the cell's posts would short part of the loop.
    EXPECT_NE(nodeTerminal(r, b1->endNodeFlag)->body, cell.get());
    // The load sees the whole cell voltage less the drop on 1 ohm.
    EXPECT_NEAR(load->U, 3.0 * 5 / 6, 1e-5);
    EXPECT_NEAR(load->I, 0.5, 1e-5);
}

TEST_F(Nodes, WireEndsLeftOnARemovedApparatusJoinEachOther) {
    auto cell = b.cell(3, 1);
    auto load = b.load(5);
    // Taken off the bench while two wire ends stay joined on its post.
    auto gone = std::make_shared<StandIn>(ApparatusKind::ElecResistance,
                                          std::initializer_list<const char*>{"bposter0", "bposter1"});
    b.wire(cell->t("bposter0"), gone->t("bposter0"));
    b.wire(gone->t("bposter0"), load->t("bposter0"));
    b.wire(load->t("bposter1"), cell->t("bposter1"));
    solve(cell);
    // The post still ties the two wires together although its apparatus is gone: 3 V over 1 + 5
    // ohm is 0.5 A.
    EXPECT_NEAR(load->I, 0.5, 1e-5);
}

} // namespace
