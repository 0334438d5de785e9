// A bench rebuilt from a snapshot (an opened experiment, an undo, a redo) is
// solved once, after everything is back, to the same results.
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "laboratory/view/BenchTestKit.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace labtest {
namespace {

using circuit::experimentalapparatus::BASEElectricity;

class BenchRestoreTest : public LabBenchFixture {
  protected:
    BenchRestoreTest() { seat.solver = &real; }
    // The bench outlives this solver.
    ~BenchRestoreTest() override { seat.solver = &solver; }

    static BASEElectricity& apparatus(const EquipmentShellPtr& shell) {
        return dynamic_cast<BASEElectricity&>(*shell->component());
    }
    // A new wire from terminal `from` of one shell to `to` of another, both
    // ends bound where they lie.
    void wire(const EquipmentShellPtr& a, const char* from, const EquipmentShellPtr& b, const char* to) {
        EquipmentShellPtr shell = add(WIRE, 0, 0);
        auto& w = dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire&>(*shell->component());
        for (auto [end, owner, post] : {std::tuple{w.h1_mc, a, from}, std::tuple{w.h2_mc, b, to}})
            ASSERT_TRUE(apparatustest::layWireEnd(w, *end, apparatus(owner), post)) << post;
    }
    // The potential of every terminal on the bench, in bench order.
    std::vector<double> potentials() const {
        std::vector<double> out;
        for (int i = 0; i < body->equipmentContainer->numChildren(); ++i)
            for (const auto& t : apparatus(shellAt(i)).bPsArr)
                out.push_back(t->Un);
        return out;
    }

    static bool lit(const EquipmentShellPtr& shell) {
        const auto& lamp =
            dynamic_cast<circuit::experimentalapparatus::electricity::ElecLamp&>(apparatus(shell));
        return !lamp.isDamage && lamp.lamp->currentFrame() > 0;
    }

    circuit::Elect_Update real;
};

TEST_F(BenchRestoreTest, ARebuildSolvesOnceToTheSameResults) {
    EquipmentShellPtr cell = add(CELL, 300, 400);
    EquipmentShellPtr ammeter = add(AMMETER, 700, 300);
    EquipmentShellPtr lamp = add(LAMP, 1100, 400);
    wire(cell, "bposter0", ammeter, "bposter0");
    wire(ammeter, "bposter1", lamp, "lightPoster0");
    wire(lamp, "lightPoster1", cell, "bposter1");
    if (HasFatalFailure()) return;
    apparatus(lamp).diyChanged();
    const std::vector<double> solved = potentials();
    ASSERT_NE(std::count(solved.begin(), solved.end(), 0.0), static_cast<long>(solved.size()))
        << "the loop carries current";
    const Value snapshot(body->getEquipmentShellDataArray());

    struct Case {
        const char* name;
        bool fromEmpty; // an experiment opened on an empty bench
    };
    for (const Case& c : {Case{"over the same bench", false}, Case{"onto an empty bench", true}}) {
        SCOPED_TRACE(c.name);
        if (c.fromEmpty) body->updateEquipmentContainer(Value::null());
        const size_t before = real.recomputeCount();
        body->updateEquipmentContainer(snapshot);
        EXPECT_EQ(real.recomputeCount() - before, 1u);
        EXPECT_EQ(potentials(), solved);
    }
}

// Gates side by side with one switch closed, and a wire across one of two
// lamps in series: what the solve decides is decided again after a rebuild.
TEST_F(BenchRestoreTest, GatesAndAShortingWireRebuildToTheSameLamps) {
    constexpr const char* AND = "experimentalApparatus.Electricity::ElecAnd";
    constexpr const char* OR = "experimentalApparatus.Electricity::ElecOr";
    EquipmentShellPtr cell = add(DRY_CELL, 100, 700);
    EquipmentShellPtr a = add(SWITCH, 400, 300);
    EquipmentShellPtr b = add(SWITCH, 400, 1100);
    EquipmentShellPtr andGate = add(AND, 900, 300);
    EquipmentShellPtr orGate = add(OR, 900, 1100);
    EquipmentShellPtr andLamp = add(LAMP, 1400, 300);
    EquipmentShellPtr orLamp = add(LAMP, 1400, 1100);
    EquipmentShellPtr shorted = add(LAMP, 400, 1500);
    EquipmentShellPtr partner = add(LAMP, 900, 1500);
    for (const auto& sw : {a, b}) {
        wire(cell, "bposter0", sw, "bposter0");
        wire(sw, "bposter1", andGate, sw == a ? "bposter0" : "bposter1");
        wire(sw, "bposter1", orGate, sw == a ? "bposter0" : "bposter1");
    }
    wire(andGate, "bposter2", andLamp, "lightPoster0");
    wire(andLamp, "lightPoster1", cell, "bposter1");
    wire(orGate, "bposter2", orLamp, "lightPoster0");
    wire(orLamp, "lightPoster1", cell, "bposter1");
    wire(cell, "bposter0", shorted, "lightPoster0");
    wire(shorted, "lightPoster1", partner, "lightPoster0");
    wire(partner, "lightPoster1", cell, "bposter1");
    wire(shorted, "lightPoster0", shorted, "lightPoster1");
    if (HasFatalFailure()) return;
    dynamic_cast<circuit::experimentalapparatus::electricity::ElecSinglePloeSingleThrowSwitch&>(apparatus(a))
        .updata(0);
    ASSERT_FALSE(apparatus(a).isBreak);
    ASSERT_TRUE(apparatus(b).isBreak);
    auto check = [&] {
        EXPECT_FALSE(lit(andLamp));
        EXPECT_TRUE(lit(orLamp));
        EXPECT_FALSE(lit(shorted));
        EXPECT_TRUE(lit(partner));
    };
    check();
    const std::vector<double> solved = potentials();
    const Value snapshot(body->getEquipmentShellDataArray());
    for (bool fromEmpty : {false, true}) {
        SCOPED_TRACE(fromEmpty ? "onto an empty bench" : "over the same bench");
        if (fromEmpty) body->updateEquipmentContainer(Value::null());
        body->updateEquipmentContainer(snapshot);
        EXPECT_EQ(potentials(), solved);
        andLamp = shellAt(5);
        orLamp = shellAt(6);
        shorted = shellAt(7);
        partner = shellAt(8);
        check();
    }
}

} // namespace
} // namespace labtest
