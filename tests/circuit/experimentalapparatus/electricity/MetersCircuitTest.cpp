// Each meter in a small circuit through the real solver driver, its reading
// checked against a nodal solve written here.
#include "../ApparatusTestKit.h"

#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"
#include "circuit/experimentalapparatus/electricity/ElecVoltmeter.h"
#include "circuit/experimentalapparatus/electricity/InlandAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/InlandElecEnergy.h"
#include "circuit/experimentalapparatus/electricity/InlandVoltmeter.h"
#include "circuit/experimentalapparatus/electricity/UniversalMetre.h"
#include "platform/lang/NumberFormat.h"
#include "support/circuit/SolverStandIns.h"
#include "tween/TweenEngine.h"

#include <cmath>
#include <string>
#include <vector>

using circuit::experimentalapparatus::electricity::ElecVoltmeter;
using circuit::experimentalapparatus::electricity::InlandAmpereMeter;
using circuit::experimentalapparatus::electricity::InlandElecEnergy;
using circuit::experimentalapparatus::electricity::InlandMeterBase;
using circuit::experimentalapparatus::electricity::InlandVoltmeter;
using circuit::experimentalapparatus::electricity::Terminal;
using circuit::experimentalapparatus::electricity::UniversalMetre;

namespace {

// A branch from node `a` to node `b`: resistance r and an EMF that raises `a`
// over `b`, so that V(a) - V(b) = emf + I r for the current I from a to b.
struct NodalBranch {
    int a, b;
    double r, emf;
};

// Potentials of `nodes` nodes, the last one at 0, by Gaussian elimination of
// the conductance equations.
std::vector<double> nodalPotentials(int nodes, const std::vector<NodalBranch>& branches) {
    const int n = nodes - 1;
    std::vector<std::vector<double>> g(n, std::vector<double>(n + 1, 0));
    auto add = [&](int row, int col, double v) {
        if (row < n && col <= n && (col < n || col == n)) g[row][col] += v;
    };
    for (const NodalBranch& br : branches) {
        const double c = 1 / br.r;
        if (br.a < n) {
            add(br.a, br.a, c);
            if (br.b < n) add(br.a, br.b, -c);
            add(br.a, n, br.emf * c);
        }
        if (br.b < n) {
            add(br.b, br.b, c);
            if (br.a < n) add(br.b, br.a, -c);
            add(br.b, n, -br.emf * c);
        }
    }
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(g[i][k]) > std::fabs(g[pivot][k])) pivot = i;
        std::swap(g[k], g[pivot]);
        for (int i = 0; i < n; ++i) {
            if (i == k) continue;
            const double f = g[i][k] / g[k][k];
            for (int j = k; j <= n; ++j)
                g[i][j] -= f * g[k][j];
        }
    }
    std::vector<double> v(nodes, 0);
    for (int i = 0; i < n; ++i)
        v[i] = g[i][n] / g[i][i];
    return v;
}

double branchCurrent(const std::vector<double>& v, const NodalBranch& br) {
    return (v[br.a] - v[br.b] - br.emf) / br.r;
}

double readOut(const std::string& text) {
    return platform::lang::NumberFormat::parseFloat(text);
}

class MetersCircuitTest : public resourcetest::ResourceFixture {
  protected:
    MetersCircuitTest() {
        tween::TweenEngine::reset();
        b.seat.solver = &s;
        driver->stage()->addChild(b.container);
        using shell::assets::EmbeddedAsset;
        shell::manager::RManager::getInstance().addBitmapFont(
            "SYSTEM_FONT", platform::lang::Value(EmbeddedAsset::get("SystemFont_0_png")),
            platform::lang::Value(EmbeddedAsset::get("SystemFont_fnt")));
    }
    ~MetersCircuitTest() override {
        b.seat.solver = nullptr;
        b.container->removeFromParent();
        tween::TweenEngine::reset();
    }
    template <typename T> std::shared_ptr<T> put(std::shared_ptr<T> meter) {
        auto shell = std::make_shared<solvertest::Shell>(meter);
        shell->addChild(meter);
        b.container->handOver(*meter);
        b.container->addChild(shell);
        return meter;
    }
    static Terminal& t(const circuit::experimentalapparatus::utils::DynamicSpritePtr& post) {
        return *post->bindinger.lock();
    }

    circuit::Elect_Update s;
    solvertest::Bench b;
};

} // namespace

TEST_F(MetersCircuitTest, TheMultimeterReadsCurrentVoltageAndResistance) {
    auto cell = b.cell(3, 0.5);
    auto load = b.load(20);
    auto m = put(std::make_shared<UniversalMetre>());
    // + -> load -> meter -> -
    b.wire(cell->t("bposter0"), load->t("bposter0"));
    b.wire(load->t("bposter1"), t(m->bposter0));
    b.wire(t(m->bposter1), cell->t("bposter1"));

    // Nodes: 0 cell+ and load, 1 load and meter, 2 meter and cell-.
    m->angle = 180; // 200 mA
    m->change_type();
    std::vector<NodalBranch> amps = {{0, 2, 0.5, 3}, {0, 1, 20, 0}, {1, 2, 1e-6, 0}};
    auto v = nodalPotentials(3, amps);
    // The current enters at COM: against the marking, so it reads negative.
    EXPECT_NEAR(readOut(*m->textOutput->text()), -branchCurrent(v, amps[2]) * 1000, 1e-3);

    // On volts it is a 1e10 ohm branch: the loop carries almost nothing.
    m->angle = 36; // 20 V
    m->change_type();
    std::vector<NodalBranch> volts = {{0, 2, 0.5, 3}, {0, 1, 20, 0}, {1, 2, 1e10, 0}};
    v = nodalPotentials(3, volts);
    EXPECT_NEAR(readOut(*m->textOutput->text()), v[2] - v[1], 1e-4);

    // On ohms, across the load alone, its own source drives the current.
    auto resistor = b.load(150);
    auto alone = put(std::make_shared<UniversalMetre>());
    b.wire(t(alone->bposter0), resistor->t("bposter0"));
    b.wire(resistor->t("bposter1"), t(alone->bposter1));
    alone->angle = 324; // 200 ohm
    alone->change_type();
    std::vector<NodalBranch> ohms = {{0, 1, 0.001, 0.001}, {1, 0, 150, 0}};
    v = nodalPotentials(2, ohms);
    const double u = v[0] - v[1], i = branchCurrent(v, ohms[0]);
    EXPECT_NEAR(readOut(*alone->textOutput->text()), std::fabs(u / i), 1e-3);
    EXPECT_EQ(*alone->textOutput->text(), "150.0000");
}

TEST_F(MetersCircuitTest, TheVoltmeterReadsTheVoltageAcrossALoad) {
    auto cell = b.cell(6, 1);
    auto upper = b.load(100);
    auto lower = b.load(200);
    auto vm = put(std::make_shared<ElecVoltmeter>());
    vm->deassignData(vm->numerical.asArray()->get(1).get("data")); // 0~15V
    b.wire(cell->t("bposter0"), upper->t("bposter0"));
    b.wire(upper->t("bposter1"), lower->t("bposter0"));
    b.wire(lower->t("bposter1"), cell->t("bposter1"));
    b.wire(t(vm->bposter0), lower->t("bposter0"));
    b.wire(t(vm->bposter1), lower->t("bposter1"));
    vm->diyChanged();
    // Nodes: 0 cell+, 1 between the loads, 2 cell-.
    const auto v = nodalPotentials(3, {{0, 2, 1, 6}, {0, 1, 100, 0}, {1, 2, 200, 0}, {1, 2, 1e6, 0}});
    const std::string title = *vm->title->text();
    ASSERT_EQ(title.back(), 'V');
    EXPECT_NEAR(readOut(title), v[1] - v[2], 0.0005 + 1e-9);
    EXPECT_FALSE(vm->isDamage);
}

TEST_F(MetersCircuitTest, TheSchoolAmmeterReadsBothRangesAndBurntKeepsOnlyTheRangePath) {
    auto cell = b.cell(3, 1);
    auto load = b.load(10);
    auto am = put(std::make_shared<InlandAmpereMeter>());
    b.wire(cell->t("bposter0"), load->t("bposter0"));
    // In at "0.6", out at "−", as marked.
    b.wire(load->t("bposter1"), t(am->bposter1));
    auto back = b.wire(t(am->bposter0), cell->t("bposter1"));
    am->diyChanged();
    std::vector<NodalBranch> low = {{0, 2, 1, 3}, {0, 1, 10, 0}, {1, 2, 0.01, 0}};
    auto v = nodalPotentials(3, low);
    const double iLow = branchCurrent(v, low[2]);
    EXPECT_NEAR(iLow, 3 / 11.01, 1e-6);
    EXPECT_EQ(*am->title->text(), "0.27 A");
    EXPECT_NEAR(am->bar1_->tempPower, -iLow * 0.01, 1e-9) << "bar1_ runs from the common terminal";

    // The same loop closed on the 3 A terminal instead: 0.05 ohm in the meter.
    auto ammeterLoad = b.load(5);
    auto cell2 = b.cell(3, 1);
    auto high = put(std::make_shared<InlandAmpereMeter>());
    b.wire(cell2->t("bposter0"), ammeterLoad->t("bposter0"));
    b.wire(ammeterLoad->t("bposter1"), t(high->bposter2));
    b.wire(t(high->bposter0), cell2->t("bposter1"));
    high->diyChanged();
    std::vector<NodalBranch> highLoop = {{0, 2, 1, 3}, {0, 1, 5, 0}, {1, 2, 0.05, 0}};
    v = nodalPotentials(3, highLoop);
    const double iHigh = branchCurrent(v, highLoop[2]);
    EXPECT_NEAR(iHigh, 3 / 6.05, 1e-6);
    EXPECT_EQ(*high->title->text(), "0.5 A") << "0.4959 A rounds up";
    EXPECT_NEAR(high->pointer->rotation(), -0.41887902047863906, 1e-9) << "the needle is still on its way";
    runtime.advanceTime(300);
    EXPECT_NEAR(high->pointer->rotation(), iHigh / 2.38 - 0.41887902047863906, 1e-6);

    // Over range on the low range: it burns, and the re-solve leaves the
    // common terminal open.
    load->Resistance = 0.5;
    am->diyChanged();
    EXPECT_TRUE(am->isDamage);
    EXPECT_EQ(*am->title->text(), "0 A");
    EXPECT_TRUE(am->bar1_->isBreak);
    EXPECT_NE(cell->I, 0);
    runtime.advanceTime(20);
    EXPECT_EQ(am->bar1_->tempPower, 0) << "no current through the open common terminal";
    EXPECT_EQ(cell->I, 0) << "the loop is open";

    // The two range terminals still conduct through the conductor and bar2_.
    auto cell3 = b.cell(2, 1);
    auto r3 = b.load(9);
    b.wire(cell3->t("bposter0"), r3->t("bposter0"));
    b.wire(r3->t("bposter1"), t(am->bposter2));
    b.wire(t(am->bposter1), cell3->t("bposter1"));
    am->diyChanged();
    // bar2_ runs from the junction to bposter2: the current flows against it.
    std::vector<NodalBranch> rangePath = {{0, 2, 1, 2}, {0, 1, 9, 0}, {1, 2, 0.04, 0}};
    v = nodalPotentials(3, rangePath);
    EXPECT_NEAR(am->bar2_->tempPower, -(v[1] - v[2]), 1e-6 * std::fabs(v[1] - v[2]));
    (void)back;
}

TEST_F(MetersCircuitTest, TheSchoolVoltmeterReadsAcrossALoadOnItsHighRange) {
    auto cell = b.cell(12, 1);
    auto upper = b.load(100);
    auto lower = b.load(300);
    auto vm = put(std::make_shared<InlandVoltmeter>());
    b.wire(cell->t("bposter0"), upper->t("bposter0"));
    b.wire(upper->t("bposter1"), lower->t("bposter0"));
    b.wire(lower->t("bposter1"), cell->t("bposter1"));
    // "15" on the + side, "−" on the other, as marked.
    b.wire(t(vm->bposter2), lower->t("bposter0"));
    b.wire(t(vm->bposter0), lower->t("bposter1"));
    vm->diyChanged();
    // Nodes: 0 cell+, 1 the 15 V terminal, 2 cell- and "−", 3 the meter's inner junction.
    const auto v =
        nodalPotentials(4, {{0, 2, 1, 12}, {0, 1, 100, 0}, {1, 2, 300, 0}, {1, 3, 1000, 0}, {3, 2, 1000, 0}});
    const double u = v[1] - v[2];
    EXPECT_NEAR(u, 8.6507, 1e-4);
    EXPECT_EQ(*vm->title->text(), "8.65 V");
    EXPECT_FALSE(vm->isDamage);
    runtime.advanceTime(300);
    EXPECT_NEAR(vm->pointer->rotation(), vm->getPointRotation(u, 15), 1e-6);
}

TEST_F(MetersCircuitTest, TheEnergyMetersDiscTurnsWithTheCurrentThroughIt) {
    auto cell = b.cell(3, 1);
    auto load = b.load(100);
    auto em = put(std::make_shared<InlandElecEnergy>());
    b.wire(cell->t("bposter0"), t(em->bposter0));
    b.wire(t(em->bposter1), load->t("bposter0"));
    b.wire(load->t("bposter1"), cell->t("bposter1"));
    em->diyChanged();
    std::vector<NodalBranch> loop = {{0, 2, 1, 3}, {0, 1, 1e-6, 0}, {1, 2, 100, 0}};
    const auto v = nodalPotentials(3, loop);
    const double amperes = branchCurrent(v, loop[1]);
    EXPECT_NEAR(em->now_speed, 2000 * amperes, 1e-4 * 2000 * amperes);
    const double before = em->speed_head->x();
    for (int i = 0; i < 3; ++i)
        driver->stage()->advanceTime(1.0 / 60);
    EXPECT_GT(em->speed_head->x(), before) << "the disc turns on the frames";
}

TEST_F(MetersCircuitTest, EveryMeterIsMadeByItsSavedClassName) {
    using Kind = circuit::experimentalapparatus::ApparatusKind;
    const std::pair<const char*, Kind> kinds[] = {{"UniversalMetre", Kind::UniversalMetre},
                                                  {"ElecVoltmeter", Kind::ElecVoltmeter},
                                                  {"InlandAmpereMeter", Kind::InlandAmpereMeter},
                                                  {"InlandVoltmeter", Kind::InlandVoltmeter},
                                                  {"InlandElecEnergy", Kind::InlandElecEnergy}};
    for (const auto& [name, kind] : kinds) {
        const std::string qualified = std::string("experimentalApparatus.Electricity::") + name;
        SCOPED_TRACE(qualified);
        auto made = std::dynamic_pointer_cast<circuit::experimentalapparatus::BASEElectricity>(
            circuit::experimentalapparatus::EABase::create(qualified));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->kind(), kind);
        EXPECT_EQ(made->getData()->get("classType").toString(), qualified);
    }
}

namespace {

// Which meter, and through which of its terminals, a sign case uses.
enum class Meter { MultimeterAmps, MultimeterVolts, SchoolAmmeter, SchoolVoltmeter };

struct SignCase {
    const char* name;
    Meter meter;
    int rangeTerminal; // the school meters' 1 (low) or 2 (high)
    bool asMarked;     // current in at red / a range terminal, that side on +
    double load;       // ohms, in series with a 3 V cell of 1 ohm
    double expected;   // hand-calculated reading; 0 for a burn-out
    bool burns;
    const char* shows = nullptr; // a school meter's title: the reading to hundredths
};

// The multimeter's red socket is bposter1 (VΩmA), COM bposter0; a school
// meter's "−" is bposter0.
constexpr SignCase kSignCases[] = {
    // 3 / (1 + 19) A in the loop; x1000 on the 200 mA position.
    {"multimeter amps as marked", Meter::MultimeterAmps, 0, true, 19, 150, false},
    {"multimeter amps reversed", Meter::MultimeterAmps, 0, false, 19, -150, false},
    // 3 x 10 / 11 V across the load, the meter's 1e10 ohm aside.
    {"multimeter volts as marked", Meter::MultimeterVolts, 0, true, 10, 30.0 / 11, false},
    {"multimeter volts reversed", Meter::MultimeterVolts, 0, false, 10, -30.0 / 11, false},
    // 3 / (1 + 19 + 0.01) A, and 0.05 ohm in the meter on its 3 A terminal.
    {"ammeter 0.6 A as marked", Meter::SchoolAmmeter, 1, true, 19, 3 / 20.01, false, "0.15 A"},
    {"ammeter 0.6 A reversed", Meter::SchoolAmmeter, 1, false, 19, -3 / 20.01, false, "-0.15 A"},
    {"ammeter 3 A as marked", Meter::SchoolAmmeter, 2, true, 19, 3 / 20.05, false, "0.15 A"},
    {"ammeter 3 A reversed", Meter::SchoolAmmeter, 2, false, 19, -3 / 20.05, false, "-0.15 A"},
    // 3 / 11.01 A: fine one way, past the -0.2 A reverse limit the other.
    {"ammeter 0.6 A at 0.27 A as marked", Meter::SchoolAmmeter, 1, true, 10, 3 / 11.01, false, "0.27 A"},
    {"ammeter 0.6 A at 0.27 A reversed", Meter::SchoolAmmeter, 1, false, 10, 0, true, "0 A"},
    // The load in parallel with 1000 (2000) ohm: 3 x Rp / (1 + Rp) V, that is
    // 2.7248 V (2.7260 V, which rounds up).
    {"voltmeter 3 V as marked", Meter::SchoolVoltmeter, 1, true, 10,
     3 * (10000.0 / 1010) / (1 + 10000.0 / 1010), false, "2.72 V"},
    {"voltmeter 3 V reversed", Meter::SchoolVoltmeter, 1, false, 10, 0, true, "0 V"},
    {"voltmeter 15 V as marked", Meter::SchoolVoltmeter, 2, true, 10,
     3 * (20000.0 / 2010) / (1 + 20000.0 / 2010), false, "2.73 V"},
    {"voltmeter 15 V reversed", Meter::SchoolVoltmeter, 2, false, 10, 0, true, "0 V"},
};

} // namespace

TEST_F(MetersCircuitTest, EveryMeterWiredAsMarkedReadsPositiveAndReversedNegative) {
    for (const SignCase& c : kSignCases) {
        SCOPED_TRACE(c.name);
        auto cell = b.cell(3, 1);
        auto load = b.load(c.load);
        b.wire(cell->t("bposter0"), load->t("bposter0"));
        Terminal* plus = nullptr;  // the marked + side: red socket or range terminal
        Terminal* minus = nullptr; // COM or "−"
        std::shared_ptr<UniversalMetre> multimeter;
        std::shared_ptr<InlandMeterBase> school;
        if (c.meter == Meter::MultimeterAmps || c.meter == Meter::MultimeterVolts) {
            multimeter = put(std::make_shared<UniversalMetre>());
            plus = &t(multimeter->bposter1);
            minus = &t(multimeter->bposter0);
        } else {
            if (c.meter == Meter::SchoolAmmeter)
                school = put(std::make_shared<InlandAmpereMeter>());
            else
                school = put(std::make_shared<InlandVoltmeter>());
            plus = &t(c.rangeTerminal == 1 ? school->bposter1 : school->bposter2);
            minus = &t(school->bposter0);
        }
        if (!c.asMarked) std::swap(plus, minus);
        const bool series = c.meter == Meter::MultimeterAmps || c.meter == Meter::SchoolAmmeter;
        if (series) {
            // cell + -> load -> meter -> cell -
            b.wire(load->t("bposter1"), *plus);
            b.wire(*minus, cell->t("bposter1"));
        } else {
            b.wire(load->t("bposter1"), cell->t("bposter1"));
            b.wire(*plus, load->t("bposter0"));
            b.wire(*minus, load->t("bposter1"));
        }
        if (multimeter) {
            multimeter->angle = c.meter == Meter::MultimeterAmps ? 180 : 36; // 200 mA, 20 V
            multimeter->change_type();
            EXPECT_NEAR(readOut(*multimeter->textOutput->text()), c.expected, 1e-3);
        } else {
            school->diyChanged();
            EXPECT_EQ(*school->title->text(), c.shows);
            EXPECT_EQ(school->isDamage, c.burns);
            if (!c.burns) {
                const double u1 = school->bar1_->tempPower;
                const double value =
                    c.meter == Meter::SchoolAmmeter ? -u1 / 0.01 : -(u1 + school->bar2_->tempPower);
                EXPECT_NEAR(value, c.expected, 1e-6) << "the parts' voltages agree with the hand calculation";
            }
            runtime.advanceTime(300);
            if (!c.burns) {
                const double rest = school->restAngle();
                if (c.expected > 0)
                    EXPECT_GT(school->pointer->rotation(), rest) << "the needle turns right";
                else
                    EXPECT_LT(school->pointer->rotation(), rest) << "the needle turns left";
            }
        }
        runtime.advanceTime(20);
        b.container->removeChildren();
    }
}

TEST_F(MetersCircuitTest, TheMultimeterOnOhmsReadsTheResistanceAndMarksOverRange) {
    struct OhmCase {
        const char* name;
        double knob;     // the knob's rotation in degrees: 324 is 200 ohm, 306 2 kohm
        double resistor; // across the leads; -1 for a lead off
        const char* shows;
    };
    const OhmCase cases[] = {
        {"a lone 0.6 ohm on 200 ohm", 324, 0.6, "0.6000"},
        {"150 ohm on 200 ohm", 324, 150, "150.0000"},
        {"1500 ohm on 2 kohm", 306, 1500, "1.5000"},
        {"1500 ohm beyond 200 ohm", 324, 1500, "OL"},
        {"a dead short", 324, 1e-5, "0.0000"},
        {"a lead off", 324, -1, "OL"},
        {"a lead off on 2 kohm", 306, -1, "OL"},
    };
    for (const OhmCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = put(std::make_shared<UniversalMetre>());
        auto r = b.load(c.resistor > 0 ? c.resistor : 100);
        b.wire(t(m->bposter1), r->t("bposter0"));
        if (c.resistor > 0) b.wire(r->t("bposter1"), t(m->bposter0));
        m->angle = c.knob;
        m->change_type();
        EXPECT_EQ(*m->textOutput->text(), c.shows);
        b.container->removeChildren();
    }
    // Back on volts, a lead off reads 0 again.
    auto m = put(std::make_shared<UniversalMetre>());
    m->angle = 324;
    m->change_type();
    EXPECT_EQ(*m->textOutput->text(), "OL");
    m->angle = 36;
    m->change_type();
    EXPECT_EQ(*m->textOutput->text(), "0");
}

TEST_F(MetersCircuitTest, TheEnergyMeterCountsInProportionToTheCurrent) {
    // A 3 V cell of 1 ohm through the meter and a load: the disc turns
    // 2000 I / 900 turns a frame, every ten turns a digit.
    struct Load {
        double ohms;
        double turns; // after 50 frames, by hand
        const char* tens;
        const char* hundreds;
    };
    const Load loads[] = {
        {7, 50 * 2000 * (3.0 / 8) / 900, "4", "0"},     // 0.375 A: 41.7 turns
        {2.6, 50 * 2000 * (3.0 / 3.6) / 900, "9", "0"}, // 0.833 A: 92.6 turns
        {0.8, 50 * 2000 * (3.0 / 1.8) / 900, "8", "1"}, // 1.667 A: 185.2 turns
    };
    for (const Load& l : loads) {
        SCOPED_TRACE(l.ohms);
        auto cell = b.cell(3, 1);
        auto load = b.load(l.ohms);
        auto em = put(std::make_shared<InlandElecEnergy>());
        b.wire(cell->t("bposter0"), t(em->bposter0));
        b.wire(t(em->bposter1), load->t("bposter0"));
        b.wire(load->t("bposter1"), cell->t("bposter1"));
        em->diyChanged();
        for (int i = 0; i < 50; ++i)
            driver->stage()->advanceTime(1.0 / 60);
        EXPECT_EQ(em->lap_n, std::floor(l.turns));
        EXPECT_EQ(*em->arr[0]->text(), l.tens);
        EXPECT_EQ(*em->arr[1]->text(), l.hundreds);
        b.container->removeChildren();
    }
}
