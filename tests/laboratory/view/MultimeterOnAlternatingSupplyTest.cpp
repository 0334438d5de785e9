// The multimeter across the student supply's alternating output at 216 V,
// solved by the real driver on the bench while the output changes sign on
// every frame.
#include "circuit/experimentalapparatus/electricity/UniversalMetre.h"
#include "laboratory/view/HouseholdBench.h"

#include <ostream>
#include <string>

namespace labtest {
namespace {

struct Position {
    const char* name;
    double degrees; // the knob's rotation
    bool signed_;   // the reading changes sign with the output
};
void PrintTo(const Position& p, std::ostream* os) {
    *os << p.name;
}

class MultimeterOnAlternatingSupplyTest : public HouseholdBench,
                                          public testing::WithParamInterface<Position> {};

// The alternating-volt positions show the size of the voltage, the same on
// every frame; a direct-volt position shows it as it stands on each frame.
TEST_P(MultimeterOnAlternatingSupplyTest, ReadsOnEveryFrame) {
    supply = add(SUPPLY, 60, 120);
    meter = add("experimentalApparatus.Electricity::UniversalMetre", 900, 80);
    wire(supply, "bposter0", meter, "bposter1");
    wire(meter, "bposter0", supply, "bposter1");
    if (HasFatalFailure()) return;
    auto& m = part<el::UniversalMetre>(meter);
    m.angle = GetParam().degrees;
    m.change_type();
    powerOn();
    if (HasFatalFailure()) return;
    int negative = 0;
    for (int f = 1; f <= 60; ++f) {
        frame();
        const std::string shown = *m.textOutput->text();
        if (GetParam().signed_ && shown == "-216.0000") {
            ++negative;
            continue;
        }
        ASSERT_EQ(shown, "216.0000") << "frame " << f;
    }
    EXPECT_EQ(negative, GetParam().signed_ ? 30 : 0);
}

INSTANTIATE_TEST_SUITE_P(Positions, MultimeterOnAlternatingSupplyTest,
                         testing::Values(Position{"Alternating750V", 90, false},
                                         Position{"Alternating200V", 108, false},
                                         Position{"Direct1000V", 72, true}),
                         [](const testing::TestParamInfo<Position>& info) { return info.param.name; });

} // namespace
} // namespace labtest
