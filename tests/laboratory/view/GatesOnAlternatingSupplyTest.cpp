// Gates on the student supply's alternating output, solved by the real driver
// on the bench: the output changes sign on every frame, and a gate must read
// its inputs the same way on both halves.
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecPowerStudent.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "laboratory/view/BenchTestKit.h"
#include "platform/lang/Array.h"

#include <string>
#include <tuple>

namespace labtest {
namespace {

namespace el = circuit::experimentalapparatus::electricity;
using circuit::experimentalapparatus::BASEElectricity;

class GatesOnAlternatingSupplyTest : public LabBenchFixture {
  protected:
    GatesOnAlternatingSupplyTest() { seat.solver = &real; }
    ~GatesOnAlternatingSupplyTest() override { seat.solver = &solver; }

    template <typename T> static T& part(const EquipmentShellPtr& shell) {
        return dynamic_cast<T&>(*shell->component());
    }
    void wire(const EquipmentShellPtr& a, const char* from, const EquipmentShellPtr& b, const char* to) {
        auto& w = part<el::ElecWire>(add(WIRE, 0, 0));
        for (auto [end, owner, post] : {std::tuple{w.h1_mc, a, from}, std::tuple{w.h2_mc, b, to}})
            ASSERT_TRUE(apparatustest::layWireEnd(w, *end, part<BASEElectricity>(owner), post)) << post;
    }
    static void setClosed(const EquipmentShellPtr& shell, bool closed) {
        auto& sw = part<el::ElecSinglePloeSingleThrowSwitch>(shell);
        sw.updata(closed ? 0 : sw.openAng);
    }
    static bool lit(const EquipmentShellPtr& lamp) {
        return part<el::ElecLamp>(lamp).lamp->currentFrame() > 0;
    }

    circuit::Elect_Update real;
};

// Switches A and B from the supply's post (each of its posts takes one wire:
// a closed switch spreads it). An AND gate reads A and B; an OR gate reads
// the AND gate's output and B. With A open and B closed the AND gate's output
// is low, joined through its lamp to the supply's other post, which stands
// above the first on every other frame: the OR gate still follows B.
TEST_F(GatesOnAlternatingSupplyTest, AGateReadsAGateOutputAlikeOnBothHalves) {
    auto supply = add("experimentalApparatus.Electricity::ElecPowerStudent", 60, 120);
    auto spread = add(SWITCH, 60, 700);
    auto gather = add(SWITCH, 60, 1100);
    auto a = add(SWITCH, 500, 100);
    auto b = add(SWITCH, 500, 600);
    auto both = add("experimentalApparatus.Electricity::ElecAnd", 1000, 100);
    auto either = add("experimentalApparatus.Electricity::ElecOr", 1150, 500);
    auto bothLamp = add(LAMP, 1600, 100);
    auto eitherLamp = add(LAMP, 1600, 500);
    for (const auto& lamp : {bothLamp, eitherLamp})
        part<el::ElecLamp>(lamp).deassignData(Value(platform::lang::Array::make({Value(15), Value(220)})));
    wire(supply, "bposter0", spread, "bposter0");
    wire(gather, "bposter1", supply, "bposter1");
    wire(spread, "bposter1", a, "bposter0");
    wire(spread, "bposter1", b, "bposter0");
    wire(a, "bposter1", both, "bposter0");
    wire(b, "bposter1", both, "bposter1");
    wire(both, "bposter2", either, "bposter0");
    wire(b, "bposter1", either, "bposter1");
    wire(both, "bposter2", bothLamp, "lightPoster0");
    wire(bothLamp, "lightPoster1", gather, "bposter0");
    wire(either, "bposter2", eitherLamp, "lightPoster0");
    wire(eitherLamp, "lightPoster1", gather, "bposter0");
    if (HasFatalFailure()) return;
    setClosed(spread, true);
    setClosed(gather, true);
    auto& s = part<el::ElecPowerStudent>(supply);
    ASSERT_EQ(s.power_mode, 1) << "wired on the alternating row";
    s.now_ro = s.rangle_arr[0] * 216 / 240;
    s.open_jiao();
    s.power_open = true;
    s.bar1_->isBreak = false;
    s.timerHandle();
    for (int state = 0; state < 4; ++state) {
        const bool closedA = state & 1, closedB = state & 2;
        setClosed(a, closedA);
        setClosed(b, closedB);
        for (int frame = 0; frame < 4; ++frame) {
            driver->stage()->advanceTime(1.0 / 60);
            SCOPED_TRACE(std::string("A ") + (closedA ? "closed" : "open") + ", B " +
                         (closedB ? "closed" : "open") + ", frame " + std::to_string(frame));
            EXPECT_EQ(lit(bothLamp), closedA && closedB) << "AND";
            EXPECT_EQ(lit(eitherLamp), (closedA && closedB) || closedB) << "OR";
        }
    }
}

} // namespace
} // namespace labtest
