// An undo or redo rebuilds the bench from a step taken before the energy
// meters counted on; a meter the step leaves on the bench keeps its count and
// its disc's turn, one the step brings back shows what its record holds.
#include "circuit/experimentalapparatus/electricity/ElecEnergyMeter.h"
#include "laboratory/view/BenchTestKit.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

#include <string>
#include <vector>

namespace labtest {
namespace {

namespace el = circuit::experimentalapparatus::electricity;
using OwnMotion = BodyView::OwnMotion;

constexpr const char* INLAND = "experimentalApparatus.Electricity::InlandElecEnergy";
constexpr const char* EURO = "experimentalApparatus.Electricity::ElecEnergyEURO";
constexpr const char* USA = "experimentalApparatus.Electricity::ElecEnergyUSA";

// A meter on the bench, or its record in a step: its kind, place and count.
struct Counting {
    const char* kind;
    double x, y;
    double laps;
};

// The counter's digits for `laps` turns, rightmost first.
std::vector<std::string> digitsFor(double laps) {
    std::vector<std::string> out;
    auto tens = static_cast<long>(laps / 10);
    for (int i = 0; i < 6; ++i, tens /= 10)
        out.push_back(std::to_string(tens % 10));
    return out;
}

std::vector<std::string> digitsOf(const el::ElecEnergyMeter& meter) {
    std::vector<std::string> out;
    for (const auto& digit : meter.arr)
        out.push_back(digit->text().value_or("-"));
    return out;
}

class StayingApparatusTest : public LabBenchFixture {
  protected:
    el::ElecEnergyMeter& meterAt(int index) const {
        return dynamic_cast<el::ElecEnergyMeter&>(*shellAt(index)->component());
    }
    // Counted `laps` turns and turned a third of the next one since its step.
    void counted(const Counting& c) {
        auto& meter = dynamic_cast<el::ElecEnergyMeter&>(*add(c.kind, c.x, c.y)->component());
        meter.lap_n = c.laps;
        const std::vector<std::string> digits = digitsFor(c.laps);
        for (size_t i = 0; i < digits.size(); ++i)
            meter.arr[i]->setText(digits[i]);
        meter.all_length = c.laps * 290 + 100;
        meter.speed_head->setX(meter.speed_head->xx + 100);
    }
    static Value recordOf(const Counting& c) {
        auto texts = platform::lang::Array::make();
        for (const std::string& digit : digitsFor(c.laps))
            texts->push(Value(digit));
        return Value(platform::lang::Object::make({{"isDamage", Value(false)},
                                                   {"classType", Value(c.kind)},
                                                   {"lap_n", Value(c.laps)},
                                                   {"energyIsHas", Value(false)},
                                                   {"labelTextArray", Value(texts)},
                                                   {"x", Value(c.x)},
                                                   {"y", Value(c.y)}}));
    }
    static Value stepOf(const std::vector<Counting>& records) {
        auto step = platform::lang::Array::make();
        for (const Counting& c : records)
            step->push(recordOf(c));
        return Value(step);
    }
    // Each meter of the rebuilt bench, in order: counting on from `laps`, its
    // mark a third of a turn on, or, where `laps` is a record's, shown as it
    // holds with the mark at rest.
    void expectCounts(const std::vector<double>& laps, const std::vector<bool>& ranOn) {
        ASSERT_EQ(body->equipmentContainer->numChildren(), static_cast<int>(laps.size()));
        for (size_t i = 0; i < laps.size(); ++i) {
            SCOPED_TRACE("meter " + std::to_string(i));
            const el::ElecEnergyMeter& meter = meterAt(static_cast<int>(i));
            EXPECT_EQ(meter.lap_n, laps[i]);
            EXPECT_EQ(digitsOf(meter), digitsFor(laps[i]));
            EXPECT_EQ(meter.all_length, ranOn[i] ? laps[i] * 290 + 100 : 0);
            EXPECT_EQ(meter.speed_head->x(), meter.speed_head->xx + (ranOn[i] ? 100 : 0));
        }
    }
};

// An undo or redo hands on what the meters it leaves did by themselves; an
// opened experiment, or the screen coming back, shows what was saved.
TEST_F(StayingApparatusTest, AMeterTheStepLeavesCountsOnAndOneItBringsBackStartsFromItsRecord) {
    struct Case {
        const char* name;
        std::vector<Counting> now;
        std::vector<Counting> next;
        std::vector<double> laps;
        std::vector<bool> ranOn;
        OwnMotion ownMotion = OwnMotion::runsOn;
    };
    const Case cases[] = {
        {"left where it stood", {{INLAND, 300, 400, 1234}}, {{INLAND, 300, 400, 50}}, {1234}, {true}},
        {"moved by the step", {{INLAND, 300, 400, 1234}}, {{INLAND, 900, 500, 50}}, {1234}, {true}},
        {"brought back", {}, {{INLAND, 300, 400, 50}}, {50}, {false}},
        {"one of two brought back",
         {{INLAND, 900, 400, 1234}},
         {{INLAND, 300, 400, 50}, {INLAND, 900, 400, 70}},
         {50, 1234},
         {false, true}},
        {"one of two taken away",
         {{INLAND, 300, 400, 1234}, {INLAND, 900, 400, 2345}},
         {{INLAND, 900, 400, 70}},
         {2345},
         {true}},
        {"two in another order",
         {{INLAND, 300, 400, 1234}, {INLAND, 900, 400, 2345}},
         {{INLAND, 900, 400, 70}, {INLAND, 300, 400, 50}},
         {2345, 1234},
         {true, true}},
        {"each of two kinds",
         {{EURO, 300, 400, 1234}, {USA, 900, 400, 2345}},
         {{USA, 900, 400, 70}, {EURO, 300, 400, 50}},
         {2345, 1234},
         {true, true}},
        {"another kind where it stood", {{EURO, 300, 400, 1234}}, {{USA, 300, 400, 50}}, {50}, {false}},
        {"an opened experiment",
         {{INLAND, 300, 400, 1234}},
         {{INLAND, 300, 400, 50}},
         {50},
         {false},
         OwnMotion::asRecorded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body->equipmentRemoveChildren();
        for (const Counting& meter : c.now)
            counted(meter);
        body->updateEquipmentContainer(stepOf(c.next), c.ownMotion);
        expectCounts(c.laps, c.ranOn);
    }
}

} // namespace
} // namespace labtest
