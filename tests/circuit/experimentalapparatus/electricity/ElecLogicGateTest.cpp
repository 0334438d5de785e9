// The AND and OR gates on a bench solved by the real solver: a cell, two
// switches, a gate and a lamp on its output.
#include "circuit/experimentalapparatus/electricity/ElecAnd.h"
#include "circuit/experimentalapparatus/electricity/ElecOr.h"

#include "../ApparatusTestKit.h"

#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/Battery.h"
#include "circuit/experimentalapparatus/electricity/DryBattery.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "platform/lang/Array.h"
#include "support/circuit/SolverStandIns.h"
#include "support/circuit/TestSwitch.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace apparatustest;
using circuit::experimentalapparatus::ApparatusKind;
using circuit::experimentalapparatus::electricity::Battery;
using circuit::experimentalapparatus::electricity::DryBattery;
using circuit::experimentalapparatus::electricity::ElecAnd;
using circuit::experimentalapparatus::electricity::ElecLamp;
using circuit::experimentalapparatus::electricity::ElecLogicGate;
using circuit::experimentalapparatus::electricity::ElecOr;
using Field = circuit::experimentalapparatus::BASEElectricity::Field;

namespace {

Terminal& gatePost(const circuit::experimentalapparatus::utils::DynamicSpritePtr& sprite) {
    return *sprite->bindinger.lock();
}

class ElecLogicGateTest : public BenchFixture {
  protected:
    ElecLogicGateTest() {
        solver.onSolve = [this](BASEElectricity* changed) { real.checkAllChanged(changed); };
    }
    ~ElecLogicGateTest() override { solver.onSolve = nullptr; }

    std::shared_ptr<ElecLogicGate> gate(bool isAnd) {
        std::shared_ptr<ElecLogicGate> g;
        if (isAnd)
            g = std::make_shared<ElecAnd>();
        else
            g = std::make_shared<ElecOr>();
        place(g, 200, 100);
        return g;
    }
    solvertest::StandInPtr wire(Terminal& a, Terminal& b) {
        auto w = std::make_shared<solvertest::StandIn>(ApparatusKind::ElecWire,
                                                       std::initializer_list<const char*>{"h1_mc", "h2_mc"});
        place(w);
        solvertest::join(a, w->t("h1_mc"));
        solvertest::join(b, w->t("h2_mc"));
        return w;
    }
    // The lamp from the gate's output back to `minus`.
    std::shared_ptr<ElecLamp> lampOn(ElecLogicGate& g, Terminal& minus) {
        auto lamp = std::make_shared<ElecLamp>();
        place(lamp, 400, 100);
        wire(gatePost(g.bposter2), gatePost(lamp->lightPoster0));
        wire(gatePost(lamp->lightPoster1), minus);
        return lamp;
    }
    static bool lit(const ElecLamp& lamp) { return !lamp.isDamage && lamp.lamp->currentFrame() > 0; }

    circuit::Elect_Update real;
};

} // namespace

TEST_F(ElecLogicGateTest, AGateHasThreeTerminalsAndAHubNoWireCanReach) {
    for (bool isAnd : {true, false}) {
        auto g = gate(isAnd);
        EXPECT_EQ(g->kind(), isAnd ? ApparatusKind::ElecAnd : ApparatusKind::ElecOr);
        EXPECT_EQ(g->classType(),
                  std::string("experimentalApparatus.Electricity::") + (isAnd ? "ElecAnd" : "ElecOr"));
        EXPECT_EQ(g->bPsArr.size(), 3u);
        EXPECT_EQ(g->owenBindingers.count("bposter3"), 0u);
        EXPECT_EQ(g->bposter3->parent(), nullptr);
        auto hub = g->bposter3->bindinger.lock();
        ASSERT_TRUE(hub);
        EXPECT_EQ(hub->name, "slidPoster4");
        EXPECT_EQ(hub->body, g.get());
        EXPECT_TRUE(std::isnan(g->field(Field::resistance0)));
        EXPECT_EQ(g->bposter2->x(), isAnd ? 130.5 : 132.65);
        EXPECT_EQ(g->bposter1->pivotY(), 25);
        EXPECT_TRUE(g->getData()->has("classType"));
    }
}

// The reduction reaches the topmost apparatus first, so a gate placed before,
// between or after the switches meets their wires in other states. Each input
// comes from the cell through a switch or through a wire alone; every wire is
// placed as soon as both its ends are.
TEST_F(ElecLogicGateTest, TruthTablesWhateverThePlacementOrder) {
    enum Item { Cell, Lamp, Switch0, Switch1, Gate };
    struct Order {
        const char* name;
        std::vector<Item> items;
    };
    const Order orders[] = {{"gate first", {Gate, Cell, Switch0, Switch1, Lamp}},
                            {"gate between", {Cell, Switch0, Gate, Switch1, Lamp}},
                            {"gate last", {Cell, Lamp, Switch0, Switch1, Gate}},
                            {"switches last", {Lamp, Gate, Cell, Switch1, Switch0}}};
    struct Wiring {
        bool switched[2];
    };
    const Wiring wirings[] = {{{true, true}}, {{false, true}}, {{true, false}}};
    struct State {
        bool closed[2];
    };
    const State states[] = {{{true, true}}, {{true, false}}, {{false, true}}, {{false, false}}};

    for (bool isAnd : {true, false})
        for (const Order& order : orders)
            for (const Wiring& wiring : wirings) {
                bench->removeChildren();
                auto cell = std::make_shared<DryBattery>();
                auto lamp = std::make_shared<ElecLamp>();
                std::shared_ptr<ElecLogicGate> g;
                if (isAnd)
                    g = std::make_shared<ElecAnd>();
                else
                    g = std::make_shared<ElecOr>();
                std::shared_ptr<testsupport::TestSwitch> sw[2];
                for (int i : {0, 1})
                    if (wiring.switched[i]) sw[i] = std::make_shared<testsupport::TestSwitch>();
                struct End {
                    Item item;
                    Terminal* post;
                };
                std::vector<std::pair<End, End>> pending = {
                    {{Gate, &gatePost(g->bposter2)}, {Lamp, &gatePost(lamp->lightPoster0)}},
                    {{Lamp, &gatePost(lamp->lightPoster1)}, {Cell, &gatePost(cell->bposter1)}}};
                for (int i : {0, 1}) {
                    Terminal* input = &gatePost(i == 0 ? g->bposter0 : g->bposter1);
                    const Item s = i == 0 ? Switch0 : Switch1;
                    if (!sw[i]) {
                        pending.push_back({{Cell, &gatePost(cell->bposter0)}, {Gate, input}});
                        continue;
                    }
                    pending.push_back({{Cell, &gatePost(cell->bposter0)}, {s, &gatePost(sw[i]->bposter0)}});
                    pending.push_back({{s, &gatePost(sw[i]->bposter1)}, {Gate, input}});
                }
                std::vector<Item> placed;
                for (Item item : order.items) {
                    switch (item) {
                    case Cell:
                        place(cell, 0, 100);
                        break;
                    case Lamp:
                        place(lamp, 400, 100);
                        break;
                    case Gate:
                        place(g, 200, 100);
                        break;
                    case Switch0:
                    case Switch1: {
                        auto& s = sw[item == Switch0 ? 0 : 1];
                        if (!s) continue;
                        place(s, 80, item == Switch0 ? 0 : 200);
                        break;
                    }
                    }
                    placed.push_back(item);
                    auto isPlaced = [&](Item i) { return std::ranges::find(placed, i) != placed.end(); };
                    std::erase_if(pending, [&](const std::pair<End, End>& w) {
                        if (!isPlaced(w.first.item) || !isPlaced(w.second.item)) return false;
                        wire(*w.first.post, *w.second.post);
                        return true;
                    });
                }
                ASSERT_TRUE(pending.empty());
                for (const State& state : states) {
                    bool on[2];
                    for (int i : {0, 1}) {
                        on[i] = !sw[i] || state.closed[i];
                        if (sw[i]) sw[i]->setClosed(state.closed[i]);
                    }
                    // A change anywhere re-solves the whole bench.
                    lamp->diyChanged();
                    SCOPED_TRACE(std::string(isAnd ? "AND, " : "OR, ") + order.name + ", inputs " +
                                 (sw[0] ? "switch " : "wire ") + (on[0] ? "on" : "off") + ", " +
                                 (sw[1] ? "switch " : "wire ") + (on[1] ? "on" : "off"));
                    EXPECT_EQ(lit(*lamp), isAnd ? on[0] && on[1] : on[0] || on[1]);
                }
            }
}

TEST_F(ElecLogicGateTest, WithTwoSourcesTheOutputFollowsTheLowerInput) {
    for (bool isAnd : {true, false}) {
        bench->removeChildren();
        auto low = std::make_shared<DryBattery>();
        auto high = std::make_shared<Battery>();
        place(low, 0, 0);
        place(high, 0, 200);
        auto g = gate(isAnd);
        wire(gatePost(low->bposter1), gatePost(high->bposter1));
        // The higher source on the first input this time, the second the next.
        const bool highFirst = isAnd;
        auto highWire = wire(gatePost(high->bposter0), gatePost(highFirst ? g->bposter0 : g->bposter1));
        wire(gatePost(low->bposter0), gatePost(highFirst ? g->bposter1 : g->bposter0));
        auto lamp = lampOn(*g, gatePost(low->bposter1));
        lamp->deassignData(lamp->numerical.asArray()->get(1).get("data")); // 2.5W,3V
        SCOPED_TRACE(isAnd ? "AND" : "OR");
        // 1.5 V of the 3 V rating, not 3 V.
        EXPECT_EQ(lamp->lamp->currentFrame(), 3);
        EXPECT_FALSE(lamp->isDamage);
        EXPECT_EQ(highWire->I, 0) << "the higher input's single wire carries nothing";
    }
}

TEST_F(ElecLogicGateTest, AGateWithoutAWiredOutputIsNeverSolvedAndDiesCleanly) {
    auto cell = std::make_shared<DryBattery>();
    place(cell);
    auto g = gate(false);
    auto lamp = std::make_shared<ElecLamp>();
    place(lamp, 400, 100);
    wire(gatePost(cell->bposter0), gatePost(lamp->lightPoster0));
    wire(gatePost(lamp->lightPoster1), gatePost(cell->bposter1));
    auto in = wire(gatePost(cell->bposter0), gatePost(g->bposter0));
    wire(gatePost(cell->bposter1), gatePost(g->bposter1));
    lamp->diyChanged();
    EXPECT_TRUE(lit(*lamp)) << "the gate does not join the poles";
    EXPECT_TRUE(real.elecAndArr().empty());
    EXPECT_TRUE(std::isnan(g->field(Field::resistance0)));

    // Wired, solved, then gone: its hub listed its terminals, and nothing
    // anywhere points at them afterwards.
    auto out = wire(gatePost(g->bposter2), gatePost(lamp->lightPoster1));
    lamp->diyChanged();
    EXPECT_EQ(real.elecAndArr().size(), 1u);
    EXPECT_FALSE(gatePost(g->bposter3).friendPostersArr.empty());
    std::weak_ptr<ElecLogicGate> gone = g;
    g->realer()->removeFromParent();
    g.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(in->t("h2_mc").friendPostersArr.empty());
    EXPECT_TRUE(out->t("h1_mc").friendPostersArr.empty());
}
