// Pruning and grouping: what cannot carry current leaves, the rest forms groups.
#include "circuit/Elect_Update.h"
#include "circuit/SolverFixture.h"
#include "circuit/experimentalapparatus/electricity/UniversalMetre.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManager.h"
#include "tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

using circuit::Elect_Update;
using namespace solvertest;

// Checks how a bench is cut down before it is solved, and what a wire across an apparatus does to
// the result. The first table builds a bench, solves it and compares the valid flag of the watched
// parts and the number of groups with the expected ones. Single tests then look at the list of
// removed apparatus, long chains, separate loops and a start from something off the bench. The
// second table goes on to voltages and currents, worked out by hand for circuits in which a wire
// bypasses a part.
bool removed(const Elect_Update& s, const StandInPtr& e) {
    return std::ranges::find(s.delCompArr(), e.get()) != s.delCompArr().end();
}

struct ReductionCase {
    // Becomes the test's name through the generator at the end of the table, so it must be unique
    // and made of letters, digits or underscores.
    const char* name;
    // Builds the bench; returns the apparatus whose change starts the solve.
    std::function<StandInPtr(Bench&, std::vector<StandInPtr>& watch)> build;
    // Matched by position with what `build` puts into `watch`, so a change in the order there
    // needs the same change here.
    std::vector<bool> survives; // per watched apparatus: valid after the solve
    size_t groups;
};

// For rules that need more than flags and a group count, and so do not fit the table.
class ReductionRules : public SolverFixture {};

class Reduction : public SolverParamFixture<ReductionCase> {};

TEST_P(Reduction, KeepsOnlyWhatCarriesCurrent) {
    std::vector<StandInPtr> watch;
    auto changed = GetParam().build(b, watch);
    s.checkAllChanged(changed.get());
    // Fatal, because the loop below indexes `survives` by the position in `watch`.
    ASSERT_EQ(watch.size(), GetParam().survives.size());
    for (size_t i = 0; i < watch.size(); ++i)
        EXPECT_EQ(watch[i]->valid, GetParam().survives[i]) << "apparatus " << i;
    EXPECT_EQ(s.huiCount(), GetParam().groups);
}

// A loop of cell, wire, lamp, wire; `extra` adds to it.
StandInPtr loop(Bench& b, std::vector<StandInPtr>& w, StandInPtr& cell, StandInPtr& lamp) {
    cell = b.cell(3, 1);
    lamp = b.lamp(5);
    // The order wire, wire, cell, lamp is part of the contract: cases that call this list these
    // four flags first and then those of their own parts.
    w.push_back(b.wire(cell->t("bposter0"), lamp->t("lightPoster0")));
    w.push_back(b.wire(lamp->t("lightPoster1"), cell->t("bposter1")));
    w.push_back(cell);
    w.push_back(lamp);
    // The cell doubles as the apparatus whose change starts the solve.
    return cell;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reduction,
    ::testing::Values(
        ReductionCase{"LoneLamp",
                      [](Bench& b, auto& w) {
                          // With nothing joined to its posts the lamp cannot carry current, so it
                          // goes and no group is left.
                          w.push_back(b.lamp(5));
                          return w[0];
                      },
                      {false},
                      0},
        ReductionCase{"WireAcrossOneLampClosesALoopWithIt",
                      [](Bench& b, auto& w) {
                          auto lamp = b.lamp(5);
                          // Grouping does not ask for a source: the lamp and the wire close a
                          // loop, and both stay although no current will flow.
                          w.push_back(b.wire(lamp->t("lightPoster0"), lamp->t("lightPoster1")));
                          w.push_back(lamp);
                          return lamp;
                      },
                      {true, true},
                      1},
        ReductionCase{"WireWithBothEndsOnOneTerminalGoes",
                      [](Bench& b, auto& w) {
                          StandInPtr c, l;
                          loop(b, w, c, l);
                          // It closes on itself without passing through a part, so it is the fifth
                          // flag that is false while the loop stays whole.
                          w.push_back(b.wire(l->t("lightPoster0"), l->t("lightPoster0")));
                          return c;
                      },
                      {true, true, true, true, false},
                      1},
        ReductionCase{"WireBetweenEndsOnNoApparatusGoes",
                      [](Bench& b, auto& w) {
                          // Two wires from the lamp's posts end in mid-air; a
                          // third joins those two ends.
                          StandInPtr c, l;
                          loop(b, w, c, l);
                          auto left = b.wire();
                          auto right = b.wire();
                          auto between = b.wire();
                          join(l->t("lightPoster0"), left->t("h1_mc"));
                          join(l->t("lightPoster1"), right->t("h1_mc"));
                          join(left->t("h2_mc"), between->t("h1_mc"));
                          join(right->t("h2_mc"), between->t("h2_mc"));
                          // Only two of the three extra wires are watched, after the four of the
                          // loop. The lamp has its own way round, so losing this detour leaves the
                          // one group intact.
                          w.push_back(between);
                          w.push_back(left);
                          return c;
                      },
                      {true, true, true, true, false, false},
                      1},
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
                // The break takes the switch out, its wires then hang loose, and the removal runs
                // round the loop until none of the six is left.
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
                          // The ring is closed, but it has one apparatus and a joint without a
                          // post; such a ring of three is dropped whole.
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
                          // Position 1 joins bposter0 and bposter1, so bposter2 is the idle pole
                          // here.
                          sw->fields[Field::type] = 1;
                          // The only wire on the idle pole: nothing can flow on from there, so it
                          // goes, although its other end sits on a live lamp.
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
                          // The two wires on bposter2 go to the two posts of one load, so each
                          // continues into the other and neither dangles. They stay in the same
                          // group as the switch.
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
                          // One coil end and the bar are wired, which gives the current a way in
                          // and a way out.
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
                          // Both wires sit on the same post, so the current passes from one to the
                          // other without entering the coil. The rheostat goes, while the wires
                          // stay joined at its post and the loop survives.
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
                // bposter1 and bposter3 are left free. For this kind that is enough to remove the
                // gate, and with it the two wires and the only group.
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
                // The same wiring as for the other gate, so only the kind accounts for the
                // different outcome.
                w = {b.wire(cell->t("bposter0"), gate->t("bposter0")),
                     b.wire(gate->t("bposter2"), cell->t("bposter1")), gate};
                return cell;
            },
            {true, true, true},
            1}),
    [](const auto& info) { return std::string(info.param.name); });

// The list holds apparatus only: wires are pruned by the same solve but must not appear in it.
TEST_F(ReductionRules, RemovedApparatusAreListedAndWiresAreNot) {
    auto cell = b.cell(3, 1);
    auto sw = b.make(ApparatusKind::ElecSinglePloeSingleThrowSwitch, {"bposter0", "bposter1"});
    sw->isBreak = true;
    auto lamp = b.lamp(5);
    auto w1 = b.wire(cell->t("bposter0"), sw->t("bposter0"));
    auto w2 = b.wire(sw->t("bposter1"), lamp->t("lightPoster0"));
    auto w3 = b.wire(lamp->t("lightPoster1"), cell->t("bposter1"));
    s.checkAllChanged(cell.get());
    // The cell and the lamp are sound themselves; they go because the open switch leaves their
    // wires without a way on.
    EXPECT_TRUE(removed(s, sw) && removed(s, cell) && removed(s, lamp));
    EXPECT_FALSE(removed(s, w1) || removed(s, w2) || removed(s, w3));
    // The switch comes first, since its removal is what brings down the rest.
    EXPECT_EQ(s.delCompArr().front(), sw.get());
}

TEST_F(ReductionRules, UnratedLampHolderConductsNothing) {
    auto cell = b.cell(3, 1);
    auto holder = b.make(ApparatusKind::ElecLampHolder, {"lightPoster0", "lightPoster1"});
    // Zero means that no lamp is rated here. It must not be taken for a conductor of 0 ohm, which
    // would short the cell.
    holder->fields[Field::myR] = 0;
    b.wire(cell->t("bposter0"), holder->t("lightPoster0"));
    b.wire(holder->t("lightPoster1"), cell->t("bposter1"));
    s.checkAllChanged(cell.get());
    EXPECT_TRUE(removed(s, holder));
    // The holder was the only way round, so no group remains without it.
    EXPECT_EQ(s.huiCount(), 0u);
}

TEST_F(ReductionRules, LongDanglingChainsNeedNoDeepStack) {
    // Every removal restarts the scan; a chain of thousands of dangling
    // wires must not exhaust the stack.
    auto cell = b.cell(3, 1);
    auto prev = b.wire();
    join(cell->t("bposter0"), prev->t("h1_mc"));
    // With the first wire this makes a chain of 3001 whose far end is free. Only the last one
    // dangles at first, and each removal exposes the one before it.
    for (int i = 0; i < 3000; ++i) {
        auto next = b.wire();
        join(prev->t("h2_mc"), next->t("h1_mc"));
        prev = next;
    }
    s.checkAllChanged(cell.get());
    // The chain is eaten back to the cell, which then has nothing on its posts that leads
    // anywhere.
    EXPECT_EQ(s.huiCount(), 0u);
}

TEST_F(ReductionRules, TwoSeparateLoopsAreTwoGroupsInOrder) {
    std::vector<StandInPtr> w;
    StandInPtr c1, l1, c2, l2;
    loop(b, w, c1, l1);
    loop(b, w, c2, l2);
    // Only the first cell is named as changed, yet both loops are expected among the groups: the
    // solve covers the bench and not just the loop of the change.
    s.checkAllChanged(c1.get());
    ASSERT_EQ(s.huiCount(), 2u);
    // The seed is the bottom-most apparatus left: the first loop comes first.
    auto has = [&](size_t g, const StandInPtr& e) {
        // Membership by pointer in group g; the order inside a group is left open.
        return std::ranges::find(s.hui(g), e.get()) != s.hui(g).end();
    };
    EXPECT_TRUE(has(0, c1) && has(0, l1) && has(1, c2) && has(1, l2));
    // Each group gets a record of its own, so the two loops are solved apart.
    EXPECT_EQ(s.node_branch_count(), 2u);
}

TEST_F(ReductionRules, OffTheBenchNothingIsSolved) {
    std::vector<StandInPtr> w;
    StandInPtr c, l;
    loop(b, w, c, l);
    // Made directly and not through the bench, so the solver does not find it among the parts
    // there.
    auto loose = std::make_shared<StandIn>(
        ApparatusKind::ElecLamp, std::initializer_list<const char*>{"lightPoster0", "lightPoster1"});
    s.checkAllChanged(loose.get());
    // Null is accepted and treated like an apparatus that is off the bench.
    s.checkAllChanged(nullptr);
    // The loop on the bench is complete and would be solved from its own cell, so a count of 0
    // shows that the solve never began.
    EXPECT_EQ(c->powerCalls, 0);
    EXPECT_EQ(s.huiCount(), 0u);
}

} // namespace

namespace {

// A wire whose two ends sit on two terminals of one apparatus carries the
// current past it. Each case is solved by hand: sources, wires and switches
// are 1e-6 ohm, so a bypassed element keeps a voltage of the order of 1e-6 of
// the loop's, and the rest of the loop sees the whole source.
struct BypassCase {
    const char* name;
    // Builds the circuit, solves it and checks the readings itself, because the quantities worth
    // checking differ from case to case.
    std::function<void(Bench&, Elect_Update&)> run;
};

class WireAcrossOneApparatus : public SolverParamFixture<BypassCase> {
  protected:
    // Runs before the case builds its parts, so the font is registered by the time a real
    // multimeter is made.
    WireAcrossOneApparatus() {
        // The multimeter's range label tweens; its read-out draws in its font.
        tween::TweenEngine::reset();
        using shell::assets::EmbeddedAsset;
        shell::manager::RManager::getInstance().addBitmapFont(
            "SYSTEM_FONT", platform::lang::Value(EmbeddedAsset::get("SystemFont_0_png")),
            platform::lang::Value(EmbeddedAsset::get("SystemFont_fnt")));
    }
    ~WireAcrossOneApparatus() override {
        // The base's bench is still alive in this body, so the parts can be taken off it before
        // the tweens are reset.
        b.container->removeChildren();
        tween::TweenEngine::reset();
    }
};

// The hand calculations use this for a wire's resistance, so it has to agree with the value the
// solver gives a wire branch.
constexpr double kWire = 1e-6;

TEST_P(WireAcrossOneApparatus, CarriesTheCurrentPastIt) {
    GetParam().run(b, s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WireAcrossOneApparatus,
    ::testing::Values(
        BypassCase{"LampShortedInASeriesPair",
                   [](Bench& b, Elect_Update& s) {
                       // 3 V without inner resistance, 5 and 10 ohm lamps in
                       // series, a wire across the first and a voltmeter too.
                       auto cell = b.cell(3);
                       auto shorted = b.lamp(5);
                       auto partner = b.lamp(10);
                       auto vm = b.make(ApparatusKind::ElecVoltmeter, {"bposter0", "bposter1"});
                       b.wire(cell->t("bposter0"), shorted->t("lightPoster0"));
                       b.wire(shorted->t("lightPoster1"), partner->t("lightPoster0"));
                       b.wire(partner->t("lightPoster1"), cell->t("bposter1"));
                       b.wire(shorted->t("lightPoster0"), shorted->t("lightPoster1"));
                       b.wire(vm->t("bposter0"), shorted->t("lightPoster0"));
                       b.wire(vm->t("bposter1"), shorted->t("lightPoster1"));
                       s.checkAllChanged(cell.get());
                       // The loop is 10 ohm and 1e-6 ohm parts: the cell, three
                       // wires and the shorted lamp's wire (with the lamp and
                       // the voltmeter's wires beside it, ~1e-6 together).
                       const double i = 3 / (10 + 5 * kWire);
                       // The current is 3 / 10.000005, about 0.29999985 A, which leaves 2.9999985
                       // V on the 10 ohm lamp.
                       EXPECT_NEAR(partner->U, 10 * i, 1e-6);
                       EXPECT_NEAR(partner->U, 3, 2e-6) << "the partner takes the whole voltage";
                       // Nearly the whole 0.3 A flows through the bypass wire, and 0.3 A over 1e-6
                       // ohm is 3e-7 V.
                       EXPECT_NEAR(shorted->U, i * kWire, 1e-9) << "the shorted lamp is dark";
                       // The same 3e-7 V over 5 ohm leaves 6e-8 A in the lamp itself.
                       EXPECT_NEAR(shorted->I, i * kWire / 5, 1e-9);
                       EXPECT_NEAR(vm->U, 0, 1e-5) << "the voltmeter across it reads 0";
                   }},
        BypassCase{
            "OpenSwitchBypassed",
            [](Bench& b, Elect_Update& s) {
                auto cell = b.cell(3, 1);
                auto sw = b.make(ApparatusKind::ElecSinglePloeSingleThrowSwitch, {"bposter0", "bposter1"});
                sw->isBreak = true;
                auto lamp = b.lamp(5);
                b.wire(cell->t("bposter0"), sw->t("bposter0"));
                b.wire(sw->t("bposter1"), lamp->t("lightPoster0"));
                b.wire(lamp->t("lightPoster1"), cell->t("bposter1"));
                // Keeps both switch posts connected, so the wires there do not dangle and the loop
                // is not pruned as it would be with the open switch alone.
                b.wire(sw->t("bposter0"), sw->t("bposter1"));
                s.checkAllChanged(cell.get());
                // 3 V over 1 + 5 ohm: the open switch is no break.
                EXPECT_NEAR(lamp->U, 2.5, 1e-5);
                // Negative because the cell delivers: with 2.5 V on its posts, (2.5 - 3) / 1 is
                // -0.5 A.
                EXPECT_NEAR(cell->I, -0.5, 1e-6);
            }},
        BypassCase{"ResistorBypassed",
                   [](Bench& b, Elect_Update& s) {
                       auto cell = b.cell(3, 1);
                       auto resistor = b.load(20);
                       auto lamp = b.lamp(5);
                       b.wire(cell->t("bposter0"), resistor->t("bposter0"));
                       b.wire(resistor->t("bposter1"), lamp->t("lightPoster0"));
                       b.wire(lamp->t("lightPoster1"), cell->t("bposter1"));
                       // The ends are given in the opposite order to the loop's direction, which
                       // must make no difference.
                       b.wire(resistor->t("bposter1"), resistor->t("bposter0"));
                       s.checkAllChanged(cell.get());
                       // 3 V over 1 + 5 ohm, not 1 + 20 + 5.
                       EXPECT_NEAR(lamp->U, 2.5, 1e-5);
                       // The bypass carries 0.5 A, so the posts are 5e-7 V apart, and the 20 ohm
                       // beside it take 2.5e-8 A of that.
                       EXPECT_NEAR(resistor->U, 0.5 * kWire, 1e-9);
                       EXPECT_NEAR(resistor->I, 0.5 * kWire / 20, 1e-10);
                   }},
        BypassCase{"PartOfARheostatBypassed",
                   [](Bench& b, Elect_Update& s) {
                       // The coil's ends wired, 12 ohm from the first end to the
                       // slider and 8 from the second; a wire from the first end
                       // to the bar (on the slider) leaves the second part.
                       auto cell = b.cell(3, 1);
                       auto rh = b.make(
                           ApparatusKind::ElecSlideRheostat,
                           {"slidPoster0", "slidPoster1", "slidPoster2", "slidPoster3", "slidPoster4"});
                       // The last two entries are the parts in play, 8 and 12 ohm, which add up to
                       // the whole coil of 20.
                       rh->links = {20, 0, 0, 0, 8, 12};
                       auto lamp = b.lamp(5);
                       b.wire(cell->t("bposter0"), rh->t("slidPoster0"));
                       b.wire(rh->t("slidPoster1"), lamp->t("lightPoster0"));
                       b.wire(lamp->t("lightPoster1"), cell->t("bposter1"));
                       // Puts the 12 ohm part between two joined points, so only the 8 ohm part
                       // remains in the loop.
                       b.wire(rh->t("slidPoster0"), rh->t("slidPoster2"));
                       s.checkAllChanged(cell.get());
                       // 3 V over 1 + 8 + 5 ohm, not 1 + 20 + 5.
                       EXPECT_NEAR(lamp->U, 3.0 * 5 / 14, 1e-5);
                       // 3 V over 14 ohm is 0.214 A, which puts 1.07 V on the lamp. With the whole
                       // coil in the loop it would be 3 / 26, about 0.115 A.
                       EXPECT_NEAR(cell->I, -3.0 / 14, 1e-6);
                   }},
        BypassCase{"MultimeterSocketsJoined",
                   [](Bench& b, Elect_Update& s) {
                       auto meter =
                           std::make_shared<circuit::experimentalapparatus::electricity::UniversalMetre>();
                       b.addReal(meter);
                       meter->angle = 324; // 200 ohm
                       meter->change_type();
                       // The pointer from lock() lasts only for the statement, so the reference
                       // stays good only as long as another owner keeps the terminal.
                       auto t = [](const auto& post) -> Terminal& { return *post->bindinger.lock(); };
                       // Solved once with nothing on its sockets, to show the open reading before
                       // the wire changes it.
                       s.checkAllChanged(meter.get());
                       EXPECT_EQ(*meter->textOutput->text(), "OL") << "a lead off";
                       auto w = b.wire(t(meter->bposter0), t(meter->bposter1));
                       // This time the solve starts from the wire, and the meter's display has to
                       // follow all the same.
                       s.checkAllChanged(w.get());
                       // Its 0.001 V behind 0.001 ohm drives ~1 A through the
                       // wire, whose 1e-6 ohm is all there is to read.
                       EXPECT_NEAR(std::fabs(w->I), 1 / 1.001, 1e-6);
                       // The wire's 1e-6 ohm vanishes in four decimals, but a reading of zero is
                       // still different from the open one.
                       EXPECT_EQ(*meter->textOutput->text(), "0.0000");
                   }},
        BypassCase{"WireAcrossACellAlone",
                   [](Bench& b, Elect_Update& s) {
                       auto cell = b.cell(3, 1);
                       // The smallest circuit that is solved: one apparatus and one wire, with the
                       // wire's two ends on different posts.
                       b.wire(cell->t("bposter0"), cell->t("bposter1"));
                       s.checkAllChanged(cell.get());
                       // A short as through a closed switch: 3 V over 1 ohm
                       // and the wire.
                       EXPECT_NEAR(cell->I, -3 / (1 + kWire), 1e-9);
                       // Almost the whole source voltage is lost in the inner resistance: about 3
                       // A through 1e-6 ohm leaves 3e-6 V on the posts.
                       EXPECT_NEAR(cell->U, 3 * kWire / (1 + kWire), 1e-12);
                   }},
        BypassCase{"WireAcrossACellBesideALamp",
                   [](Bench& b, Elect_Update& s) {
                       auto cell = b.cell(3, 1);
                       auto lamp = b.lamp(5);
                       b.wire(cell->t("bposter0"), lamp->t("lightPoster0"));
                       b.wire(lamp->t("lightPoster1"), cell->t("bposter1"));
                       // Again laid against the loop's direction, from the second post to the
                       // first.
                       b.wire(cell->t("bposter1"), cell->t("bposter0"));
                       s.checkAllChanged(cell.get());
                       // The posts are 1e-6 ohm apart: the lamp gets 3e-6 V.
                       EXPECT_NEAR(cell->I, -3 / (1 + kWire), 1e-9);
                       EXPECT_NEAR(lamp->U, 3 * kWire, 1e-9);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
