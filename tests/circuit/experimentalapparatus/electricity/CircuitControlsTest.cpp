// The switches, the rheostat, the diode and the resistor each in a small
// circuit with a dry cell and a lamp, wired by real wires dropped on their posts
// and solved by the real driver on every change. The lamp's current is held
// against a nodal solve made here from the same branches.
#include "../ApparatusTestKit.h"

#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/DryBattery.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecResistance.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeDoubleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecSlideRheostat.h"
#include "circuit/experimentalapparatus/electricity/ElecTwo.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

using namespace apparatustest;
using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::electricity::DryBattery;
using circuit::experimentalapparatus::electricity::ElecLamp;
using circuit::experimentalapparatus::electricity::ElecWire;
using circuit::experimentalapparatus::utils::DynamicSpritePtr;
using platform::geom::Point;
using platform::lang::Value;

namespace {

constexpr double kOhmOfWire = 1e-6;

// Node potentials of a network of branches, by plain nodal analysis: each
// branch a conductance and, for a source, its Norton current; the first node is
// the reference. Dense Gaussian elimination with partial pivoting.
class ControlsNodalNet {
  public:
    // Node a is v above node b when no current flows.
    void branch(const Terminal* a, const Terminal* b, double r, double v = 0) {
        mBranches.push_back({node(a), node(b), r, v});
    }
    double potential(const Terminal* t) {
        solve();
        return mPotentials.at(node(t));
    }

  private:
    struct Branch {
        size_t a, b;
        double r, v;
    };
    size_t node(const Terminal* t) {
        const auto found = mNodes.find(t);
        if (found != mNodes.end()) return found->second;
        const size_t n = mNodes.size();
        mNodes[t] = n;
        return n;
    }
    void solve() {
        const size_t n = mNodes.size();
        std::vector<std::vector<double>> g(n, std::vector<double>(n + 1, 0));
        for (const Branch& br : mBranches) {
            const double c = 1 / br.r;
            g[br.a][br.a] += c;
            g[br.b][br.b] += c;
            g[br.a][br.b] -= c;
            g[br.b][br.a] -= c;
            g[br.a][n] += br.v * c;
            g[br.b][n] -= br.v * c;
        }
        // The reference node: its row says V0 = 0.
        std::fill(g[0].begin(), g[0].end(), 0);
        g[0][0] = 1;
        for (size_t col = 0; col < n; ++col) {
            size_t pivot = col;
            for (size_t row = col + 1; row < n; ++row)
                if (std::fabs(g[row][col]) > std::fabs(g[pivot][col])) pivot = row;
            std::swap(g[col], g[pivot]);
            for (size_t row = 0; row < n; ++row) {
                if (row == col || g[row][col] == 0) continue;
                const double f = g[row][col] / g[col][col];
                for (size_t k = col; k <= n; ++k)
                    g[row][k] -= f * g[col][k];
            }
        }
        mPotentials.assign(n, 0);
        for (size_t i = 0; i < n; ++i)
            mPotentials[i] = g[i][n] / g[i][i];
    }

    std::map<const Terminal*, size_t> mNodes;
    std::vector<Branch> mBranches;
    std::vector<double> mPotentials;
};

const Terminal* postTerminal(const DynamicSpritePtr& post) {
    return post->bindinger.lock().get();
}

class CircuitControlsTest : public BenchFixture {
  protected:
    CircuitControlsTest() { seat.solver = &driverSolver; }
    ~CircuitControlsTest() override { bench->removeChildren(); }

    // A cell at the left and a lamp at the right of the bench; the apparatus
    // under test goes between them.
    void cellAndLamp() {
        place(cell, 0, 300);
        place(lamp, 1400, 300);
    }
    // A wire from one post to another, its ends dropped on them; every wire
    // also goes into the independent net.
    void wire(const DynamicSpritePtr& from, const DynamicSpritePtr& to) {
        auto w = std::make_shared<ElecWire>();
        place(w);
        for (auto [end, post] : {std::pair{w->h1_mc, from}, std::pair{w->h2_mc, to}}) {
            // A post's place is its position in the apparatus (its pivot), not its corner.
            ASSERT_TRUE(layWireEnd(*w, *end, post->parent()->localToGlobal(Point(post->x(), post->y()))))
                << post->name();
        }
        wires.emplace_back(from, to);
        w->followLinkObj();
    }
    // The independent net of the circuit: the cell, the lamp and the wires,
    // with the branches of the apparatus under test added by the caller.
    ControlsNodalNet net() const {
        ControlsNodalNet n;
        n.branch(postTerminal(cell->bposter0), postTerminal(cell->bposter1), cell->Resistance, cell->Power);
        n.branch(postTerminal(lamp->lightPoster0), postTerminal(lamp->lightPoster1), lamp->myR);
        for (const auto& [a, b] : wires)
            n.branch(postTerminal(a), postTerminal(b), kOhmOfWire);
        return n;
    }
    // The lamp's current from its posts' potentials, as the driver left them.
    double lampCurrent() const {
        return (postTerminal(lamp->lightPoster0)->Un - postTerminal(lamp->lightPoster1)->Un) / lamp->myR;
    }
    static double lampCurrentIn(ControlsNodalNet& n, const ElecLamp& l) {
        return (n.potential(postTerminal(l.lightPoster0)) - n.potential(postTerminal(l.lightPoster1))) /
               l.myR;
    }

    circuit::Elect_Update driverSolver;
    std::shared_ptr<DryBattery> cell = std::make_shared<DryBattery>();
    std::shared_ptr<ElecLamp> lamp = std::make_shared<ElecLamp>();
    std::vector<std::pair<DynamicSpritePtr, DynamicSpritePtr>> wires;
};

void expectSameLampCurrent(double driver, double independent) {
    EXPECT_NEAR(driver, independent, 1e-9 + std::fabs(independent) * 1e-9);
}

Value controlRecord(std::initializer_list<std::pair<const char*, Value>> keys) {
    auto obj = platform::lang::Object::make();
    for (const auto& [k, v] : keys)
        obj->set(k, v);
    return Value(obj);
}

} // namespace

TEST_F(CircuitControlsTest, TheKnifeSwitchLightsTheLampOnlyWhileClosed) {
    auto sw =
        std::make_shared<circuit::experimentalapparatus::electricity::ElecSinglePloeSingleThrowSwitch>();
    cellAndLamp();
    place(sw, 600, 300);
    wire(cell->bposter0, sw->bposter0);
    wire(sw->bposter1, lamp->lightPoster0);
    wire(lamp->lightPoster1, cell->bposter1);
    sw->updata(-0.2);
    EXPECT_EQ(lampCurrent(), 0);
    sw->updata(-0.1);
    ControlsNodalNet n = net();
    n.branch(postTerminal(sw->bposter0), postTerminal(sw->bposter1), kOhmOfWire);
    EXPECT_GT(lampCurrent(), 0.17);
    expectSameLampCurrent(lampCurrent(), lampCurrentIn(n, *lamp));
}

TEST_F(CircuitControlsTest, TheChangeoverSwitchLightsTheLampOnTheSideItJoins) {
    auto sw =
        std::make_shared<circuit::experimentalapparatus::electricity::ElecSinglePloeDoubleThrowSwitch>();
    auto right = std::make_shared<ElecLamp>();
    cellAndLamp();
    place(sw, 600, 300);
    place(right, 1400, 700);
    wire(cell->bposter0, sw->bposter1);
    wire(sw->bposter0, lamp->lightPoster0);
    wire(lamp->lightPoster1, cell->bposter1);
    wire(sw->bposter2, right->lightPoster0);
    wire(right->lightPoster1, cell->bposter1);
    auto rightCurrent = [&] {
        return (postTerminal(right->lightPoster0)->Un - postTerminal(right->lightPoster1)->Un) / right->myR;
    };
    EXPECT_EQ(lampCurrent(), 0);
    EXPECT_EQ(rightCurrent(), 0);

    struct Case {
        double rotation;
        const DynamicSpritePtr* joined;
        bool leftLit;
    };
    const Case cases[] = {{-std::numbers::pi, &sw->bposter0, true}, {0, &sw->bposter2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        sw->setData(controlRecord({{"rotation", Value(c.rotation)}}));
        ControlsNodalNet n = net();
        n.branch(postTerminal(right->lightPoster0), postTerminal(right->lightPoster1), right->myR);
        n.branch(postTerminal(*c.joined), postTerminal(sw->bposter1), kOhmOfWire);
        expectSameLampCurrent(lampCurrent(), lampCurrentIn(n, *lamp));
        expectSameLampCurrent(rightCurrent(), lampCurrentIn(n, *right));
        EXPECT_EQ(lampCurrent() > 0.1, c.leftLit);
        EXPECT_EQ(rightCurrent() > 0.1, !c.leftLit);
    }
}

// Wired at the coil's two ends it is the whole coil; at one end and the bar,
// the part of the coil on that side of the slider.
TEST_F(CircuitControlsTest, TheRheostatsWiringsAndSliderSetTheLampsCurrent) {
    struct Case {
        int in, out; // the posts the cell's and the lamp's wires go to
        double per;
        double ohms; // what the rheostat should be
    };
    const Case cases[] = {{0, 1, 0, 20}, {0, 1, 0.7, 20}, {0, 2, 0, 2e-6}, {0, 2, 1, 20},
                          {1, 3, 0, 20}, {1, 3, 1, 2e-6}, {0, 3, 0.25, 5}, {1, 2, 0.25, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in << "-" << c.out << " at " << c.per);
        bench->removeChildren();
        wires.clear();
        cell = std::make_shared<DryBattery>();
        lamp = std::make_shared<ElecLamp>();
        auto rh = std::make_shared<circuit::experimentalapparatus::electricity::ElecSlideRheostat>();
        cellAndLamp();
        place(rh, 600, 300);
        const DynamicSpritePtr posts[] = {rh->slidPoster0, rh->slidPoster1, rh->slidPoster2, rh->slidPoster3};
        wire(cell->bposter0, posts[c.in]);
        wire(posts[c.out], lamp->lightPoster0);
        wire(lamp->lightPoster1, cell->bposter1);
        rh->setData(controlRecord({{"per", Value(c.per)}, {"dragerX", Value(93 + 320 * c.per)}}));

        const auto& links = *rh->link_resistanceArr();
        auto toSlider = [&](int post) { return post == 0 ? links[5] : post == 1 ? links[4] : kOhmOfWire; };
        EXPECT_NEAR(toSlider(c.in) + toSlider(c.out), c.ohms, 1e-5);
        ControlsNodalNet n = net();
        const auto* slider = postTerminal(rh->slidPoster4);
        n.branch(postTerminal(posts[c.in]), slider, toSlider(c.in));
        n.branch(postTerminal(posts[c.out]), slider, toSlider(c.out));
        expectSameLampCurrent(lampCurrent(), lampCurrentIn(n, *lamp));
        EXPECT_NEAR(lampCurrent(), 1.5 / (lamp->myR + c.ohms), 1e-5);
    }
}

// A new diode conducts at 0.1 ohm, as one that has blocked does; against the
// current it blocks at 1000 ohm after one more solve and stays so; a blocking
// diode turned the right way conducts at 0.1 ohm.
TEST_F(CircuitControlsTest, TheDiodeSwitchesOnceByTheDirectionOfItsCurrent) {
    struct Case {
        bool forward;
        double startOhms; // negative: as new
        double endOhms;
    };
    const Case cases[] = {{true, -1, 0.1}, {false, -1, 1000}, {true, 1000, 0.1}, {false, 0.1, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.forward ? "forward from " : "reverse from ") << c.startOhms);
        bench->removeChildren();
        wires.clear();
        cell = std::make_shared<DryBattery>();
        lamp = std::make_shared<ElecLamp>();
        auto d = std::make_shared<circuit::experimentalapparatus::electricity::ElecTwo>();
        if (c.startOhms >= 0) d->Resistance = c.startOhms;
        cellAndLamp();
        place(d, 600, 300);
        wire(cell->bposter0, c.forward ? d->bposter0 : d->bposter1);
        wire(c.forward ? d->bposter1 : d->bposter0, lamp->lightPoster0);
        wire(lamp->lightPoster1, cell->bposter1);
        // The bench solves once a wire end is dropped; then the diode is asked again.
        lamp->diyChanged();
        EXPECT_EQ(d->Resistance, c.endOhms);
        d->diyChanged();
        EXPECT_EQ(d->Resistance, c.endOhms);
        ControlsNodalNet n = net();
        n.branch(postTerminal(d->bposter0), postTerminal(d->bposter1), c.endOhms);
        expectSameLampCurrent(lampCurrent(), lampCurrentIn(n, *lamp));
    }
}

// Four diodes bridging the cell to the lamp: whichever of them conducted or
// blocked before, the bench settles on the one set of states and reading the
// new diodes settle on.
TEST_F(CircuitControlsTest, ADiodeBridgeSettlesToOneReadingFromEveryStartingState) {
    using circuit::experimentalapparatus::electricity::ElecTwo;
    const std::array<std::shared_ptr<ElecTwo>, 4> d = {
        std::make_shared<ElecTwo>(), std::make_shared<ElecTwo>(), std::make_shared<ElecTwo>(),
        std::make_shared<ElecTwo>()};
    cellAndLamp();
    place(d[0], 500, 100);
    place(d[1], 500, 600);
    place(d[2], 900, 100);
    place(d[3], 900, 600);
    // Each post of the cell feeds the lamp's first post through one diode and
    // takes its second post's current back through another.
    wire(cell->bposter0, d[0]->bposter0);
    wire(cell->bposter1, d[1]->bposter0);
    wire(d[0]->bposter1, lamp->lightPoster0);
    wire(d[1]->bposter1, lamp->lightPoster0);
    wire(lamp->lightPoster1, d[2]->bposter0);
    wire(lamp->lightPoster1, d[3]->bposter0);
    wire(d[2]->bposter1, cell->bposter0);
    wire(d[3]->bposter1, cell->bposter1);
    if (HasFatalFailure()) return;
    lamp->diyChanged();
    const double fresh = lampCurrent();
    std::array<double, 4> settled{};
    ControlsNodalNet n = net();
    for (size_t i = 0; i < d.size(); ++i) {
        settled[i] = d[i]->Resistance;
        n.branch(postTerminal(d[i]->bposter0), postTerminal(d[i]->bposter1), settled[i]);
    }
    EXPECT_EQ(std::ranges::count(settled, 0.1), 2);
    EXPECT_EQ(std::ranges::count(settled, 1000), 2);
    expectSameLampCurrent(fresh, lampCurrentIn(n, *lamp));
    EXPECT_NEAR(std::fabs(fresh), 1.5 / (lamp->myR + 0.2), 1e-3);
    for (unsigned blocked = 0; blocked < 16; ++blocked) {
        SCOPED_TRACE(testing::Message() << "blocking before: " << blocked);
        for (size_t i = 0; i < d.size(); ++i)
            d[i]->Resistance = (blocked >> i & 1) != 0 ? 1000 : 0.1;
        lamp->diyChanged();
        for (size_t i = 0; i < d.size(); ++i)
            EXPECT_EQ(d[i]->Resistance, settled[i]) << i;
        EXPECT_NEAR(lampCurrent(), fresh, 1e-12);
    }
}

TEST_F(CircuitControlsTest, TheResistorsOptionSetsTheLampsCurrent) {
    auto r = std::make_shared<circuit::experimentalapparatus::electricity::ElecResistance>();
    cellAndLamp();
    place(r, 600, 300);
    wire(cell->bposter0, r->bposter0);
    wire(r->bposter1, lamp->lightPoster0);
    wire(lamp->lightPoster1, cell->bposter1);
    for (double ohms : {0.6, 5.0, 20.0}) {
        SCOPED_TRACE(ohms);
        r->deassignData(Value(platform::lang::Array::make({Value(ohms)})));
        ControlsNodalNet n = net();
        n.branch(postTerminal(r->bposter0), postTerminal(r->bposter1), ohms);
        expectSameLampCurrent(lampCurrent(), lampCurrentIn(n, *lamp));
        EXPECT_NEAR(lampCurrent(), 1.5 / (lamp->myR + ohms), 1e-5);
    }
}
