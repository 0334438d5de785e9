// A bench rebuilt from a snapshot (an opened experiment, an undo, a redo) is
// solved once, after everything is back, to the same results.
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/BASEElectricity.h"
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

} // namespace
} // namespace labtest
