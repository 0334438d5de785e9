// The AND and OR gates on a bench solved by the real solver: a cell, two
// switches, a gate and a lamp on its output.
#include "circuit/experimentalapparatus/electricity/ElecAnd.h"
#include "circuit/experimentalapparatus/electricity/ElecOr.h"

#include "../ApparatusTestKit.h"

#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/Battery.h"
#include "circuit/experimentalapparatus/electricity/DryBattery.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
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
using circuit::experimentalapparatus::electricity::ElecSinglePloeSingleThrowSwitch;
using circuit::experimentalapparatus::electricity::ElecWire;
using circuit::experimentalapparatus::utils::DynamicSpritePtr;
using platform::geom::Point;
using Field = circuit::experimentalapparatus::BASEElectricity::Field;

namespace {

// Gives the solver's terminal behind a drawn post. The sprite holds it weakly and the temporary
// lock ends with this call, so the apparatus has to stay alive for as long as the reference is
// used.
Terminal& gatePost(const circuit::experimentalapparatus::utils::DynamicSpritePtr& sprite) {
    return *sprite->bindinger.lock();
}

// Connects the bench to a real solver and offers two ways of wiring. The wire helper joins
// terminals directly and ignores positions, which suits tests of the solving alone; drop lays a
// real wire by its position on the bench, so the apparatus must already be placed, and far enough
// apart.
class ElecLogicGateTest : public BenchFixture {
  protected:
    ElecLogicGateTest() {
        // Solve requests run at once and see the bench as it stands at that moment, half wired or
        // not.
        solver.onSolve = [this](BASEElectricity* changed) { real.checkAllChanged(changed); };
    }
    // The real solver belongs to this class and is destroyed before the base fixture, so the hook
    // is cleared first to keep teardown from calling into it.
    ~ElecLogicGateTest() override { solver.onSolve = nullptr; }

    std::shared_ptr<ElecLogicGate> gate(bool isAnd) {
        // The branches build different types, so the pointer to the common base is declared first.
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
        // The first argument gets end h1_mc and the second h2_mc; tests that look at a wire's ends
        // afterwards depend on this order.
        solvertest::join(a, w->t("h1_mc"));
        solvertest::join(b, w->t("h2_mc"));
        return w;
    }
    // The lamp from the gate's output back to `minus`.
    std::shared_ptr<ElecLamp> lampOn(ElecLogicGate& g, Terminal& minus) {
        auto lamp = std::make_shared<ElecLamp>();
        place(lamp, 400, 100);
        // Output to the lamp's first post, then the second post to minus, so the lamp shows the
        // output's level against the cell's minus side.
        wire(gatePost(g.bposter2), gatePost(lamp->lightPoster0));
        wire(gatePost(lamp->lightPoster1), minus);
        return lamp;
    }
    // A burnt lamp does not count as lit, and neither does frame 0. A weak voltage can land on
    // frame 0 too, so the circuits here must give a lit lamp a good part of its rating: a 1.5 V
    // cell on a 2.5 V lamp is a ratio of 0.6.
    static bool lit(const ElecLamp& lamp) { return !lamp.isDamage && lamp.lamp->currentFrame() > 0; }

    // A real wire whose ends are dropped on two posts, as a hand drops them.
    std::shared_ptr<ElecWire> drop(const DynamicSpritePtr& from, const DynamicSpritePtr& to) {
        auto w = std::make_shared<ElecWire>();
        place(w);
        for (const auto& [end, post] : {std::pair{w->h1_mc, from}, std::pair{w->h2_mc, to}}) {
            // A post's position is relative to its parent, so the parent converts it to the
            // bench-wide point where the wire end is let go.
            const Point at = post->parent()->localToGlobal(Point(post->x(), post->y()));
            // A drop that misses its post fails here under the post's name, rather than later as a
            // lamp that stays dark.
            EXPECT_TRUE(layWireEnd(*w, *end, at)) << post->name();
        }
        return w;
    }
    static void setClosed(ElecSinglePloeSingleThrowSwitch& sw, bool closed) {
        // Angle 0 is the closed knife and openAng the open one. The assertion checks that the
        // switch took the state; a failure leaves this helper only, and the calling test goes on.
        sw.updata(closed ? 0 : sw.openAng);
        ASSERT_EQ(sw.isBreak, !closed);
    }

    circuit::Elect_Update real;
};

} // namespace

TEST_F(ElecLogicGateTest, AGateHasThreeTerminalsAndAHubNoWireCanReach) {
    for (bool isAnd : {true, false}) {
        auto g = gate(isAnd);
        EXPECT_EQ(g->kind(), isAnd ? ApparatusKind::ElecAnd : ApparatusKind::ElecOr);
        EXPECT_EQ(g->classType(),
                  std::string("experimentalApparatus.Electricity::") + (isAnd ? "ElecAnd" : "ElecOr"));
        // Three of the gate's four posts are open to wires. The fourth, bposter3, is the hub: it
        // is missing from owenBindingers and has no parent, so it is not drawn on the gate and
        // cannot be hit by a wire end.
        EXPECT_EQ(g->bPsArr.size(), 3u);
        EXPECT_EQ(g->owenBindingers.count("bposter3"), 0u);
        EXPECT_EQ(g->bposter3->parent(), nullptr);
        auto hub = g->bposter3->bindinger.lock();
        // The hub still has a terminal of its own, with the gate as its body, because the solver
        // uses it to link the other three.
        ASSERT_TRUE(hub);
        EXPECT_EQ(hub->name, "slidPoster4");
        EXPECT_EQ(hub->body, g.get());
        // A gate has no single resistance to report, and NaN marks that.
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
    // The items double as keys: an order lists them, and each wire names the two it has to wait
    // for.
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
    // An entry of false means that the input is wired straight to the cell and is therefore on in
    // each state. At least one input keeps a switch, so the output can always be changed.
    const Wiring wirings[] = {{{true, true}}, {{false, true}}, {{true, false}}};
    struct State {
        bool closed[2];
    };
    // Together with two gate kinds, four orders and three wirings this makes 96 checks.
    const State states[] = {{{true, true}}, {{true, false}}, {{false, true}}, {{false, false}}};

    for (bool isAnd : {true, false})
        for (const Order& order : orders)
            for (const Wiring& wiring : wirings) {
                // One fixture serves all the combinations, so the previous circuit has to be
                // cleared away first.
                bench->removeChildren();
                auto cell = std::make_shared<DryBattery>();
                auto lamp = std::make_shared<ElecLamp>();
                // Built here and not through the gate helper, which would place it at once and so
                // defeat the chosen order.
                std::shared_ptr<ElecLogicGate> g;
                if (isAnd)
                    g = std::make_shared<ElecAnd>();
                else
                    g = std::make_shared<ElecOr>();
                // A switch that the wiring does not use stays null, and the code below reads that
                // as an input fed by a wire alone.
                std::shared_ptr<testsupport::TestSwitch> sw[2];
                for (int i : {0, 1})
                    if (wiring.switched[i]) sw[i] = std::make_shared<testsupport::TestSwitch>();
                // A terminal exists as soon as its apparatus is built, but is joined only once the
                // apparatus stands on the bench; the item tells when that is.
                struct End {
                    Item item;
                    Terminal* post;
                };
                // Output to lamp and lamp to minus are needed in each wiring. The inputs add one
                // wire each without a switch and two with one, so two switches make six wires in
                // all.
                std::vector<std::pair<End, End>> pending = {
                    {{Gate, &gatePost(g->bposter2)}, {Lamp, &gatePost(lamp->lightPoster0)}},
                    {{Lamp, &gatePost(lamp->lightPoster1)}, {Cell, &gatePost(cell->bposter1)}}};
                for (int i : {0, 1}) {
                    Terminal* input = &gatePost(i == 0 ? g->bposter0 : g->bposter1);
                    const Item s = i == 0 ? Switch0 : Switch1;
                    // The plus pole goes directly to the gate's input here, in place of the pair
                    // of wires through a switch.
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
                        // This continues the loop over the items, not the switch statement, so an
                        // unused switch is not counted as placed. No waiting wire names it either.
                        if (!s) continue;
                        place(s, 80, item == Switch0 ? 0 : 200);
                        break;
                    }
                    }
                    placed.push_back(item);
                    auto isPlaced = [&](Item i) { return std::ranges::find(placed, i) != placed.end(); };
                    // The predicate does the wiring as well as the choosing: a wire whose two ends
                    // stand is joined and then dropped from the list. With the gate first and two
                    // switches, nothing is joined for the gate and the cell, then two wires follow
                    // for each switch and two for the lamp.
                    std::erase_if(pending, [&](const std::pair<End, End>& w) {
                        if (!isPlaced(w.first.item) || !isPlaced(w.second.item)) return false;
                        wire(*w.first.post, *w.second.post);
                        return true;
                    });
                }
                // A wire left over would mean an incomplete circuit, and the truth table below
                // would then prove nothing.
                ASSERT_TRUE(pending.empty());
                for (const State& state : states) {
                    bool on[2];
                    for (int i : {0, 1}) {
                        // An input without a switch is on whatever the state says, so some states
                        // repeat the same inputs; that also shows the result does not depend on
                        // what was solved before.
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

// Two cells of 1.5 V and 3 V share their minus side and feed the two inputs.
TEST_F(ElecLogicGateTest, WithTwoSourcesAndFollowsTheLowerInputAndOrTheHigher) {
    for (bool isAnd : {true, false})
        for (bool highFirst : {true, false}) {
            // Each of the four combinations starts from an empty bench.
            bench->removeChildren();
            auto low = std::make_shared<DryBattery>();
            auto high = std::make_shared<Battery>();
            place(low, 0, 0);
            place(high, 0, 200);
            auto g = gate(isAnd);
            // A common minus gives both plus poles the same reference. Without it the two input
            // levels could not be compared.
            wire(gatePost(low->bposter1), gatePost(high->bposter1));
            // The cells swap inputs between rounds, so a gate that simply followed its first input
            // would fail in one of them.
            auto highWire = wire(gatePost(high->bposter0), gatePost(highFirst ? g->bposter0 : g->bposter1));
            auto lowWire = wire(gatePost(low->bposter0), gatePost(highFirst ? g->bposter1 : g->bposter0));
            auto lamp = lampOn(*g, gatePost(low->bposter1));
            // The lamp is rated for the higher cell: 3 V is then exactly full brightness, where
            // the default 2.5 V lamp would be at the very edge of burning.
            lamp->deassignData(lamp->numerical.asArray()->get(1).get("data")); // 2.5W,3V
            SCOPED_TRACE(std::string(isAnd ? "AND" : "OR") + (highFirst ? ", 3 V first" : ", 3 V second"));
            // The expected voltages below rest on these two cell values, so a changed default
            // stops the test here.
            ASSERT_EQ(low->Power, 1.5);
            ASSERT_EQ(high->Power, 3);
            // The voltage over the lamp is the difference of the potentials at its two posts.
            const double u = gatePost(lamp->lightPoster0).Un - gatePost(lamp->lightPoster1).Un;
            EXPECT_NEAR(u, isAnd ? 1.5 : 3, 1e-4);
            // 1.5 V on a 3 V lamp is half its rating, frame 3, and 3 V is full rating, frame 7.
            EXPECT_EQ(lamp->lamp->currentFrame(), isAnd ? 3 : 7);
            EXPECT_FALSE(lamp->isDamage);
            const auto& followed = isAnd ? lowWire : highWire;
            const auto& other = isAnd ? highWire : lowWire;
            // The lamp's 3.6 ohms draw about 0.417 A from the 1.5 V cell behind an AND and about
            // 0.833 A from the 3 V cell behind an OR, and the followed input's wire must carry all
            // of it.
            EXPECT_NEAR(followed->I, u / lamp->myR, 1e-6);
            EXPECT_EQ(other->I, 0) << "the input not followed: its single wire carries nothing";
        }
}

TEST_F(ElecLogicGateTest, AGateWithoutAWiredOutputIsNeverSolvedAndDiesCleanly) {
    auto cell = std::make_shared<DryBattery>();
    place(cell);
    auto g = gate(false);
    auto lamp = std::make_shared<ElecLamp>();
    place(lamp, 400, 100);
    // The lamp gets a loop of its own past the gate, so it lights only if the gate leaves the cell
    // alone.
    wire(gatePost(cell->bposter0), gatePost(lamp->lightPoster0));
    wire(gatePost(lamp->lightPoster1), gatePost(cell->bposter1));
    // The gate's inputs go to plus and minus. If they were joined inside the gate, the cell would
    // be shorted and the lamp go dark.
    auto in = wire(gatePost(cell->bposter0), gatePost(g->bposter0));
    wire(gatePost(cell->bposter1), gatePost(g->bposter1));
    lamp->diyChanged();
    EXPECT_TRUE(lit(*lamp)) << "the gate does not join the poles";
    // With no wire on its output the gate is not taken into the solver's list, and its resistance
    // stays NaN. The list is used for OR gates as well, as the count below shows.
    EXPECT_TRUE(real.elecAndArr().empty());
    EXPECT_TRUE(std::isnan(g->field(Field::resistance0)));

    // Wired, solved, then gone: its hub listed its terminals, and nothing
    // anywhere points at them afterwards.
    auto out = wire(gatePost(g->bposter2), gatePost(lamp->lightPoster1));
    lamp->diyChanged();
    EXPECT_EQ(real.elecAndArr().size(), 1u);
    // The hub's links to the gate's terminals are still there after the solve, so the destruction
    // below really has something to undo.
    EXPECT_FALSE(gatePost(g->bposter3).friendPostersArr.empty());
    // A weak pointer watches the gate without keeping it alive.
    std::weak_ptr<ElecLogicGate> gone = g;
    // Leaving the bench and dropping the test's own pointer must be enough to free the gate; any
    // other owner, such as a link from the hub back to it, would keep the weak pointer valid.
    g->realer()->removeFromParent();
    g.reset();
    EXPECT_TRUE(gone.expired());
    // Both wires outlive the gate. Their ends that touched it must list no neighbours, or the next
    // solve would follow a pointer to a destroyed terminal.
    EXPECT_TRUE(in->t("h2_mc").friendPostersArr.empty());
    EXPECT_TRUE(out->t("h1_mc").friendPostersArr.empty());
}

namespace {

// A cell, knife switches, gates and lamps laid out apart on the bench, wired
// by real wires dropped on their posts once everything stands.
struct GateCircuit {
    // The parts are created without being placed. Each test sets its own positions and order first
    // and drops the wires afterwards, since a drop needs the final place of both posts.
    std::shared_ptr<DryBattery> cell = std::make_shared<DryBattery>();
    std::vector<std::shared_ptr<ElecSinglePloeSingleThrowSwitch>> switches;
    std::vector<std::shared_ptr<ElecLogicGate>> gates;
    std::vector<std::shared_ptr<ElecLamp>> lamps;
};

// Returns a gate that is not yet on the bench, so the caller decides when it is placed.
std::shared_ptr<ElecLogicGate> makeGate(bool isAnd) {
    if (isAnd) return std::make_shared<ElecAnd>();
    return std::make_shared<ElecOr>();
}

} // namespace

// The classroom's side-by-side lesson: switch A feeds the first input of an
// AND and an OR gate (two wires from one post), switch B their second inputs,
// and each gate lights its own lamp. An open switch's wires stay in the
// circuit through the other gate's input, which must not make either gate
// read its other input wrong.
TEST_F(ElecLogicGateTest, GatesSideBySideFollowTheirTruthTablesInEveryStateAndToggleOrder) {
    struct Toggle {
        int sw;
        bool closed;
    };
    // Each order passes through one switch closed, both, the other alone and none. They differ in
    // which switch leads, and both end with everything open, so an order can be run a second time
    // from the same start.
    const std::vector<Toggle> orders[] = {{{0, true}, {1, true}, {0, false}, {1, false}},
                                          {{1, true}, {0, true}, {1, false}, {0, false}}};
    for (bool gatesFirst : {true, false})
        for (const auto& order : orders) {
            bench->removeChildren();
            GateCircuit c;
            c.gates = {makeGate(true), makeGate(false)};
            for (int k = 0; k < 2; ++k) {
                c.switches.push_back(std::make_shared<ElecSinglePloeSingleThrowSwitch>());
                c.lamps.push_back(std::make_shared<ElecLamp>());
            }
            // Kept as a function so that the same placing can run before or after the switches;
            // being placed later puts the gates above them.
            auto placeGates = [&] {
                for (int i : {0, 1})
                    place(c.gates[i], 900, 100 + 600 * i);
            };
            if (gatesFirst) placeGates();
            place(c.cell, 0, 400);
            for (int i : {0, 1})
                place(c.switches[i], 350, 100 + 600 * i);
            if (!gatesFirst) placeGates();
            for (int i : {0, 1})
                place(c.lamps[i], 1400, 100 + 600 * i);
            // The bench keeps the dropped wires, but this one is remembered because it is taken
            // off later.
            std::shared_ptr<ElecWire> aToAnd;
            // The index serves for switch, gate and lamp alike. Each round lays five wires: plus
            // to a switch, the switch to both gates, a gate to its lamp, and the lamp back to
            // minus.
            for (int i : {0, 1}) {
                drop(c.cell->bposter0, c.switches[i]->bposter0);
                for (const auto& g : c.gates) {
                    // Switch A goes to the first input of both gates and switch B to the second.
                    auto w = drop(c.switches[i]->bposter1, i == 0 ? g->bposter0 : g->bposter1);
                    if (i == 0 && g == c.gates[0]) aToAnd = w;
                }
                drop(c.gates[i]->bposter2, c.lamps[i]->lightPoster0);
                drop(c.lamps[i]->lightPoster1, c.cell->bposter1);
            }
            // Assumes that a new switch is open; the first check runs before any toggle and would
            // fail otherwise.
            bool closed[2] = {false, false};
            bool andWired = true;
            auto check = [&] {
                SCOPED_TRACE(std::string(gatesFirst ? "gates placed first" : "switches placed first") +
                             (andWired ? "" : ", AND's first input unwired") + ", A " +
                             (closed[0] ? "closed" : "open") + ", B " + (closed[1] ? "closed" : "open"));
                // With an input unwired the AND lamp has to stay dark in each state, while the OR
                // lamp goes by the switches as before.
                EXPECT_EQ(lit(*c.lamps[0]), andWired && closed[0] && closed[1]) << "AND";
                EXPECT_EQ(lit(*c.lamps[1]), closed[0] || closed[1]) << "OR";
            };
            check();
            for (const Toggle& t : order) {
                closed[t.sw] = t.closed;
                // No solve is asked for by hand here: moving the knife has to bring the lamps up
                // to date by itself.
                setClosed(*c.switches[t.sw], t.closed);
                check();
            }
            // Taking the wire off the AND gate's first input drops that gate
            // and leaves switch A to the OR gate alone.
            aToAnd->realer()->removeFromParent();
            andWired = false;
            for (const Toggle& t : order) {
                closed[t.sw] = t.closed;
                setClosed(*c.switches[t.sw], t.closed);
                check();
            }
        }
}

// One switch's post feeds the first input of three gates, a second switch's
// post their second inputs.
TEST_F(ElecLogicGateTest, OneSwitchFeedingThreeGatesLeavesEachItsOwnTruthTable) {
    // The middle gate differs from its neighbours in both rows, so a gate that took over another's
    // result would show up.
    const bool kinds[][3] = {{true, false, true}, {false, true, false}};
    for (const auto& kind : kinds) {
        bench->removeChildren();
        GateCircuit c;
        place(c.cell, 0, 600);
        for (int i : {0, 1}) {
            c.switches.push_back(std::make_shared<ElecSinglePloeSingleThrowSwitch>());
            // Wires find their posts by position, so the apparatus stand hundreds of units apart
            // to keep each drop unambiguous.
            place(c.switches[i], 350, 300 + 600 * i);
        }
        for (int g = 0; g < 3; ++g) {
            c.gates.push_back(makeGate(kind[g]));
            place(c.gates[g], 900, 100 + 500 * g);
            c.lamps.push_back(std::make_shared<ElecLamp>());
            place(c.lamps[g], 1400, 100 + 500 * g);
        }
        // Three wires leave each switch's far post, one for each gate. This gives fourteen wires
        // in all, with six for the lamps and two from the cell.
        for (int i : {0, 1}) {
            drop(c.cell->bposter0, c.switches[i]->bposter0);
            for (const auto& g : c.gates)
                drop(c.switches[i]->bposter1, i == 0 ? g->bposter0 : g->bposter1);
        }
        for (int g = 0; g < 3; ++g) {
            drop(c.gates[g]->bposter2, c.lamps[g]->lightPoster0);
            drop(c.lamps[g]->lightPoster1, c.cell->bposter1);
        }
        // Bit 0 is switch A and bit 1 switch B, so the states run none, A alone, B alone, both.
        for (int state = 0; state < 4; ++state) {
            const bool a = state & 1, b = state & 2;
            setClosed(*c.switches[0], a);
            setClosed(*c.switches[1], b);
            for (int g = 0; g < 3; ++g) {
                SCOPED_TRACE(std::string(kind[g] ? "AND " : "OR ") + std::to_string(g) + ", A " +
                             (a ? "closed" : "open") + ", B " + (b ? "closed" : "open"));
                // All three lamps are checked in each state, since a fault in one gate's inputs
                // may show only at another gate's lamp.
                EXPECT_EQ(lit(*c.lamps[g]), kind[g] ? a && b : a || b);
            }
        }
    }
}

// The first gate's output is the second gate's first input; a third switch
// feeds its second input. The first gate's output also lights a lamp of its
// own in one wiring and feeds the second gate alone in the other.
TEST_F(ElecLogicGateTest, AGatesOutputFeedingAnotherGateIsReadAsItsLevel) {
    // The second gate is of the opposite kind, so the circuit is (A AND B) OR C or else (A OR B)
    // AND C.
    for (bool firstIsAnd : {true, false})
        for (bool firstHasLamp : {true, false}) {
            bench->removeChildren();
            GateCircuit c;
            place(c.cell, 0, 600);
            for (int i = 0; i < 3; ++i) {
                c.switches.push_back(std::make_shared<ElecSinglePloeSingleThrowSwitch>());
                place(c.switches[i], 350, 100 + 500 * i);
            }
            // The second gate placed first: the reduction meets it before the first.
            c.gates = {makeGate(firstIsAnd), makeGate(!firstIsAnd)};
            place(c.gates[1], 1300, 600);
            place(c.gates[0], 800, 300);
            c.lamps = {std::make_shared<ElecLamp>(), std::make_shared<ElecLamp>()};
            place(c.lamps[0], 1100, 0);
            place(c.lamps[1], 1800, 600);
            for (int i = 0; i < 3; ++i)
                drop(c.cell->bposter0, c.switches[i]->bposter0);
            drop(c.switches[0]->bposter1, c.gates[0]->bposter0);
            drop(c.switches[1]->bposter1, c.gates[0]->bposter1);
            // One wire carries the first gate's output to the second gate's first input. Without a
            // first lamp nothing else hangs on that output, and its level must still be read
            // correctly.
            drop(c.gates[0]->bposter2, c.gates[1]->bposter0);
            drop(c.switches[2]->bposter1, c.gates[1]->bposter1);
            // The first lamp is placed in both cases but wired only here, so in the other case it
            // is left unchecked.
            if (firstHasLamp) {
                drop(c.gates[0]->bposter2, c.lamps[0]->lightPoster0);
                drop(c.lamps[0]->lightPoster1, c.cell->bposter1);
            }
            drop(c.gates[1]->bposter2, c.lamps[1]->lightPoster0);
            drop(c.lamps[1]->lightPoster1, c.cell->bposter1);
            // Three switches give eight states, with bit 0 for A, bit 1 for B and bit 2 for the
            // third switch, held in d and called C in the trace.
            for (int state = 0; state < 8; ++state) {
                const bool a = state & 1, b = state & 2, d = state & 4;
                for (int i = 0; i < 3; ++i)
                    setClosed(*c.switches[i], state >> i & 1);
                const bool first = firstIsAnd ? a && b : a || b;
                // State 5 has A and C closed: an AND gives first false and second true, an OR
                // gives both true. State 3, with A and B closed, makes the OR pair differ instead:
                // first true, second false.
                const bool second = firstIsAnd ? first || d : first && d;
                SCOPED_TRACE(std::string(firstIsAnd ? "(A AND B) OR C" : "(A OR B) AND C") +
                             (firstHasLamp ? ", first lamp" : "") + ", state " + std::to_string(state));
                if (firstHasLamp) {
                    EXPECT_EQ(lit(*c.lamps[0]), first);
                }
                EXPECT_EQ(lit(*c.lamps[1]), second);
            }
        }
}

// A third gate reads the outputs of an AND and an OR gate fed by the same two
// switches. Both outputs start low, so the third gate meets its inputs level
// before either gate has settled: it must not join them to each other, or the
// OR gate's output would light the AND gate's lamp through it.
TEST_F(ElecLogicGateTest, AGateReadingTwoGatesKeepsTheirOutputsApart) {
    for (bool lastIsAnd : {true, false}) {
        bench->removeChildren();
        GateCircuit c;
        place(c.cell, 0, 600);
        for (int i : {0, 1}) {
            c.switches.push_back(std::make_shared<ElecSinglePloeSingleThrowSwitch>());
            place(c.switches[i], 350, 300 + 600 * i);
        }
        // The gate that reads the others is placed last, so here the reduction reaches it before
        // the two that feed it.
        c.gates = {makeGate(true), makeGate(false), makeGate(lastIsAnd)};
        for (int g = 0; g < 3; ++g) {
            place(c.gates[g], g == 2 ? 1300 : 800, 100 + 500 * g);
            c.lamps.push_back(std::make_shared<ElecLamp>());
            place(c.lamps[g], 1800, 100 + 500 * g);
        }
        // The two switches feed only gates 0 and 1; the third gate gets its inputs from those
        // gates' outputs alone.
        for (int i : {0, 1}) {
            drop(c.cell->bposter0, c.switches[i]->bposter0);
            for (int g : {0, 1})
                drop(c.switches[i]->bposter1, i == 0 ? c.gates[g]->bposter0 : c.gates[g]->bposter1);
        }
        // From here both outputs meet at one gate, the only place besides the shared switches and
        // the minus pole where they come near each other.
        drop(c.gates[0]->bposter2, c.gates[2]->bposter0);
        drop(c.gates[1]->bposter2, c.gates[2]->bposter1);
        // Each output also has a lamp of its own, so current leaking between outputs becomes
        // visible.
        for (int g = 0; g < 3; ++g) {
            drop(c.gates[g]->bposter2, c.lamps[g]->lightPoster0);
            drop(c.lamps[g]->lightPoster1, c.cell->bposter1);
        }
        for (int state = 0; state < 4; ++state) {
            const bool a = state & 1, b = state & 2;
            setClosed(*c.switches[0], a);
            setClosed(*c.switches[1], b);
            // If both are closed then either is too, so an AND of the two results equals both and
            // an OR equals either. With only A closed the AND lamp is dark and the OR lamp lit,
            // and the third lamp is dark for a last AND and lit for a last OR.
            const bool both = a && b, either = a || b;
            SCOPED_TRACE(std::string(lastIsAnd ? "AND" : "OR") + " of AND and OR, A " +
                         (a ? "closed" : "open") + ", B " + (b ? "closed" : "open"));
            // The states with a single closed switch matter most: there the outputs differ, and a
            // joined pair would wrongly light this lamp.
            EXPECT_EQ(lit(*c.lamps[0]), both) << "AND";
            EXPECT_EQ(lit(*c.lamps[1]), either) << "OR";
            EXPECT_EQ(lit(*c.lamps[2]), lastIsAnd ? both && either : both || either)
                << "the gate reading both";
        }
    }
}
