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
    EXPECT_NEAR(readOut(*m->textOutput->text()), branchCurrent(v, amps[2]) * 1000, 1e-3);

    // On volts it is a 1e10 ohm branch: the loop carries almost nothing.
    m->angle = 36; // 20 V
    m->change_type();
    std::vector<NodalBranch> volts = {{0, 2, 0.5, 3}, {0, 1, 20, 0}, {1, 2, 1e10, 0}};
    v = nodalPotentials(3, volts);
    EXPECT_NEAR(readOut(*m->textOutput->text()), v[1] - v[2], 1e-4);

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
    EXPECT_NEAR(readOut(*alone->textOutput->text()), std::fabs(u / i - 0.001), 1e-3);
    EXPECT_NEAR(readOut(*alone->textOutput->text()), 150.001, 1e-3);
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
    b.wire(load->t("bposter1"), t(am->bposter0));
    auto back = b.wire(t(am->bposter1), cell->t("bposter1"));
    am->diyChanged();
    std::vector<NodalBranch> low = {{0, 2, 1, 3}, {0, 1, 10, 0}, {1, 2, 0.01, 0}};
    auto v = nodalPotentials(3, low);
    const double iLow = branchCurrent(v, low[2]);
    EXPECT_EQ(*am->title->text(),
              platform::lang::NumberFormat::toString(std::floor(iLow * 100) / 100) + " A");
    EXPECT_NEAR(am->bar1_->tempPower, iLow * 0.01, 1e-9);

    // The same loop closed on the 3 A terminal instead: 0.05 ohm in the meter.
    auto ammeterLoad = b.load(5);
    auto cell2 = b.cell(3, 1);
    auto high = put(std::make_shared<InlandAmpereMeter>());
    b.wire(cell2->t("bposter0"), ammeterLoad->t("bposter0"));
    b.wire(ammeterLoad->t("bposter1"), t(high->bposter0));
    b.wire(t(high->bposter2), cell2->t("bposter1"));
    high->diyChanged();
    std::vector<NodalBranch> highLoop = {{0, 2, 1, 3}, {0, 1, 5, 0}, {1, 2, 0.05, 0}};
    v = nodalPotentials(3, highLoop);
    const double iHigh = branchCurrent(v, highLoop[2]);
    EXPECT_EQ(*high->title->text(),
              platform::lang::NumberFormat::toString(std::floor(iHigh * 100) / 100) + " A");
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
    b.wire(t(vm->bposter0), lower->t("bposter0"));
    b.wire(t(vm->bposter2), lower->t("bposter1"));
    vm->diyChanged();
    // Nodes: 0 cell+, 1 common terminal, 2 cell-, 3 the meter's inner junction.
    const auto v =
        nodalPotentials(4, {{0, 2, 1, 12}, {0, 1, 100, 0}, {1, 2, 300, 0}, {1, 3, 1000, 0}, {3, 2, 1000, 0}});
    const double u = v[1] - v[2];
    EXPECT_EQ(*vm->title->text(), platform::lang::NumberFormat::toString(std::floor(u * 100) / 100) + " V");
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
