// A bench rebuilt from a snapshot (an opened experiment, an undo, a redo) is
// solved once, after everything is back, to the same results.
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/ElecAmpereMeter.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "laboratory/view/BenchTestKit.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace labtest {
namespace {

using circuit::experimentalapparatus::BASEElectricity;

// Runs the bench on a real circuit::Elect_Update instead of the kit's recording solver, so
// potentials, lamps and meters come from an actual solve. Each test builds a circuit with add and
// wire, keeps the solved results and a snapshot, feeds the snapshot to updateEquipmentContainer
// and compares. Shell pointers taken before a rebuild must not be read for results after it;
// shellAt fetches the current ones by index.
class BenchRestoreTest : public LabBenchFixture {
  protected:
    // The base constructor has already handed the body the address of `seat`, so changing the
    // pointer inside it is enough and setSolver need not be called again.
    BenchRestoreTest() { seat.solver = &real; }
    // The bench outlives this solver.
    ~BenchRestoreTest() override { seat.solver = &solver; }

    // The cast to a reference throws std::bad_cast for a component that is no BASEElectricity, so
    // a wrong index fails the test loudly. The shell itself must not be null.
    static BASEElectricity& apparatus(const EquipmentShellPtr& shell) {
        return dynamic_cast<BASEElectricity&>(*shell->component());
    }
    // A new wire from terminal `from` of one shell to `to` of another, both
    // ends bound where they lie.
    void wire(const EquipmentShellPtr& a, const char* from, const EquipmentShellPtr& b, const char* to) {
        // The wire becomes a bench child like any apparatus, so the order of the calls decides its
        // index: after four apparatus at 0 to 3, the first wire is 4 and the fourth is 7.
        EquipmentShellPtr shell = add(WIRE, 0, 0);
        auto& w = dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire&>(*shell->component());
        // h1_mc goes to `a` and h2_mc to `b`; the diode test relies on this when it lays single
        // ends anew. A failed ASSERT only leaves this helper, which is why the tests check
        // HasFatalFailure after their wiring.
        for (auto [end, owner, post] : {std::tuple{w.h1_mc, a, from}, std::tuple{w.h2_mc, b, to}})
            ASSERT_TRUE(apparatustest::layWireEnd(w, *end, apparatus(owner), post)) << post;
    }
    // The potential of every terminal on the bench, in bench order.
    std::vector<double> potentials() const {
        std::vector<double> out;
        // Wires are children too, so their terminals are walked as well. Two results match
        // position by position only if a rebuild keeps both the order of the children and that of
        // each one's terminals.
        for (int i = 0; i < body->equipmentContainer->numChildren(); ++i)
            for (const auto& t : apparatus(shellAt(i)).bPsArr)
                out.push_back(t->Un);
        return out;
    }

    static bool lit(const EquipmentShellPtr& shell) {
        // A damaged lamp counts as dark whatever frame it shows; otherwise frame 0 is dark and a
        // higher one is lit.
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
    // If every potential were 0.0, the comparisons below would also pass on a dead circuit, so at
    // least one has to differ.
    ASSERT_NE(std::count(solved.begin(), solved.end(), 0.0), static_cast<long>(solved.size()))
        << "the loop carries current";
    const Value snapshot(body->getEquipmentShellDataArray());

    struct Case {
        const char* name;
        bool fromEmpty; // an experiment opened on an empty bench
    };
    for (const Case& c : {Case{"over the same bench", false}, Case{"onto an empty bench", true}}) {
        SCOPED_TRACE(c.name);
        // Emptied before the count is read, so that a solve caused by the clearing is not charged
        // to the rebuild.
        if (c.fromEmpty) body->updateEquipmentContainer(Value::null());
        const size_t before = real.recomputeCount();
        body->updateEquipmentContainer(snapshot);
        // Six shells come back, three apparatus and three wires. A solve for each one placed or
        // bound would raise the count by more than one.
        EXPECT_EQ(real.recomputeCount() - before, 1u);
        EXPECT_EQ(potentials(), solved);
    }
}

// Gates side by side with one switch closed, and a wire across one of two
// lamps in series: what the solve decides is decided again after a rebuild.
TEST_F(BenchRestoreTest, GatesAndAShortingWireRebuildToTheSameLamps) {
    constexpr const char* AND = "experimentalApparatus.Electricity::ElecAnd";
    constexpr const char* OR = "experimentalApparatus.Electricity::ElecOr";
    // The order of these nine calls fixes the indices 0 to 8 by which the lamps are found again
    // after a rebuild: andLamp 5, orLamp 6, shorted 7, partner 8. An apparatus added in between
    // would shift them.
    EquipmentShellPtr cell = add(DRY_CELL, 100, 700);
    EquipmentShellPtr a = add(SWITCH, 400, 300);
    EquipmentShellPtr b = add(SWITCH, 400, 1100);
    EquipmentShellPtr andGate = add(AND, 900, 300);
    EquipmentShellPtr orGate = add(OR, 900, 1100);
    EquipmentShellPtr andLamp = add(LAMP, 1400, 300);
    EquipmentShellPtr orLamp = add(LAMP, 1400, 1100);
    EquipmentShellPtr shorted = add(LAMP, 400, 1500);
    EquipmentShellPtr partner = add(LAMP, 900, 1500);
    // Switch `a` feeds bposter0 of both gates and `b` feeds bposter1. With only one switch closed
    // the inputs differ, which is the case that tells AND from OR.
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
    // Both ends lie on the same lamp, so its two posts share one potential and it stays dark,
    // while the partner in series with it gets the cell's voltage and lights.
    wire(shorted, "lightPoster0", shorted, "lightPoster1");
    if (HasFatalFailure()) return;
    dynamic_cast<circuit::experimentalapparatus::electricity::ElecSinglePloeSingleThrowSwitch&>(apparatus(a))
        .updata(0);
    ASSERT_FALSE(apparatus(a).isBreak);
    ASSERT_TRUE(apparatus(b).isBreak);
    // The lambda captures the shell variables by reference, so once they are assigned from shellAt
    // below it looks at the rebuilt lamps.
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

// Cell, ammeter, diode and lamp in series: the same circuit reads the same
// when the diode is new, after it has blocked once, and rebuilt from the
// bench's snapshot or from an older record that carried the diode's former
// starting value.
TEST_F(BenchRestoreTest, ADiodeReadsTheSameWhateverItWentThrough) {
    constexpr const char* DIODE = "experimentalApparatus.Electricity::ElecTwo";
    EquipmentShellPtr cell = add(DRY_CELL, 300, 400);
    EquipmentShellPtr ammeter = add(AMMETER, 700, 300);
    EquipmentShellPtr diode = add(DIODE, 1100, 300);
    EquipmentShellPtr lamp = add(LAMP, 1500, 400);
    wire(cell, "bposter0", ammeter, "bposter0");
    wire(ammeter, "bposter1", diode, "bposter0");
    wire(diode, "bposter1", lamp, "lightPoster0");
    wire(lamp, "lightPoster1", cell, "bposter1");
    if (HasFatalFailure()) return;
    // Indices 4 and 7 are the first and the fourth wire, the two that touch the cell. The test
    // holds no shell pointer for them, so these references are for use before the bench is
    // emptied, not after.
    auto& out = dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire&>(apparatus(shellAt(4)));
    auto& back = dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire&>(apparatus(shellAt(7)));
    // Confirms that the wire at index 4 is the one leaving the cell; a different bench order would
    // make cellPosts move the wrong ends.
    ASSERT_EQ(out.h1_mc->bindinger.lock()->friendPostersArr.front()->body, &apparatus(cell));
    auto reading = [&] {
        return dynamic_cast<circuit::experimentalapparatus::electricity::ElecAmpereMeter&>(apparatus(ammeter))
            .title->text()
            .value_or("");
    };
    // Ohm's law over the lamp, with a sign: the value turns negative when the current runs the
    // other way, which the meter's text alone need not show.
    auto current = [&] {
        const auto& posts = apparatus(lamp).bPsArr;
        const auto& l = dynamic_cast<circuit::experimentalapparatus::electricity::ElecLamp&>(apparatus(lamp));
        return (posts[0]->Un - posts[1]->Un) / l.myR;
    };
    // The cell's two wires change posts: the current runs the other way.
    auto cellPosts = [&](bool reversed) {
        // Only the ends at the cell move, h1_mc of the first wire and h2_mc of the last, so the
        // rest of the loop stays as it was wired.
        ASSERT_TRUE(
            apparatustest::layWireEnd(out, *out.h1_mc, apparatus(cell), reversed ? "bposter1" : "bposter0"));
        ASSERT_TRUE(apparatustest::layWireEnd(back, *back.h2_mc, apparatus(cell),
                                              reversed ? "bposter0" : "bposter1"));
        apparatus(lamp).diyChanged();
    };
    apparatus(lamp).diyChanged();
    const std::string fresh = reading();
    const double freshCurrent = current();
    const double lampOhms =
        dynamic_cast<circuit::experimentalapparatus::electricity::ElecLamp&>(apparatus(lamp)).myR;
    // The lamp and the conducting diode's 0.1 are in series across 1.5. If myR were 9.9, for
    // example, the current would be 1.5 / 10 = 0.15.
    EXPECT_NEAR(freshCurrent, 1.5 / (lampOhms + 0.1), 1e-5);
    EXPECT_EQ(apparatus(diode).Resistance, 0.1);

    cellPosts(true);
    if (HasFatalFailure()) return;
    // Blocking is a resistance of 1000 rather than an open circuit, so a small reversed current
    // remains: with a myR of 9.9, -1.5 / 1009.9, about -0.0015.
    ASSERT_EQ(apparatus(diode).Resistance, 1000) << "the reversed diode blocks";
    EXPECT_NEAR(current(), -1.5 / (lampOhms + 1000), 1e-6);
    // Turned back, the diode has to leave its blocking value of 1000 again, or the reading would
    // stay near zero.
    cellPosts(false);
    if (HasFatalFailure()) return;
    EXPECT_EQ(reading(), fresh) << "after a block";
    EXPECT_NEAR(current(), freshCurrent, 1e-12);

    const Value snapshot(body->getEquipmentShellDataArray());
    // A record written with the diode's starting value beside it.
    const Value older(platform::lang::Array::make());
    // Each item is copied key by key into a new object, so adding a key for the older record
    // leaves the snapshot used by the first case unchanged.
    for (uint32_t i = 0; i < snapshot.asArray()->length(); ++i) {
        auto item = platform::lang::Object::make();
        const Value saved = snapshot.asArray()->get(i);
        for (const auto& key : saved.asObject()->keys())
            item->set(key, saved.get(key));
        // Only the diode's item gets the extra key. The check for 0.1 after the rebuild shows that
        // this 1e-6 does not decide the resistance.
        if (saved.get("classType").toString() == DIODE) item->set("Resistance", Value(1e-6));
        older.asArray()->push(Value(item));
    }
    for (const auto& [name, record] : {std::pair{"rebuilt (undo, redo, reopen)", snapshot},
                                       std::pair{"from a record with the starting value", older}}) {
        SCOPED_TRACE(name);
        body->updateEquipmentContainer(Value::null());
        body->updateEquipmentContainer(record);
        // `reading` and `current` see these variables by reference, so they must be renewed before
        // either is called. The indices follow the order of the add calls.
        ammeter = shellAt(1);
        diode = shellAt(2);
        lamp = shellAt(3);
        EXPECT_EQ(apparatus(diode).Resistance, 0.1);
        EXPECT_EQ(reading(), fresh);
        EXPECT_NEAR(current(), freshCurrent, 1e-12);
    }
}

} // namespace
} // namespace labtest
