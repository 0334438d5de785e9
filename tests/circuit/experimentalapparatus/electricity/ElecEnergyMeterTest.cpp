/*
 * Runs both faces of the energy meter through the same tests, setting a power and then stepping
 * frames by hand. The power times 2e9 is the disc's speed, and a speed of 900 is one turn a frame.
 * Frames add to the travel in all_length, at 290 units a turn; whole turns raise lap_n, and every
 * tenth one steps the digits. The mark's place and visibility follow the same travel. Where the
 * faces differ, as in digit text, layout and backward travel, the expectation branches on usa().
 */
#include "circuit/experimentalapparatus/electricity/ElecEnergyMeter.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecEnergyEURO.h"
#include "circuit/experimentalapparatus/electricity/ElecEnergyUSA.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

#include <cmath>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::ElecEnergyEURO;
using circuit::experimentalapparatus::electricity::ElecEnergyMeter;
using circuit::experimentalapparatus::electricity::ElecEnergyUSA;
using platform::lang::Value;

namespace {

// One meter of each face, by the test's parameter.
class ElecEnergyMeterTest : public BenchFixture, public testing::WithParamInterface<bool> {
  protected:
    std::shared_ptr<ElecEnergyMeter> make() {
        if (GetParam()) return std::make_shared<ElecEnergyUSA>();
        return std::make_shared<ElecEnergyEURO>();
    }
    std::shared_ptr<ElecEnergyMeter> placed() {
        auto m = make();
        place(m);
        return m;
    }
    bool usa() const { return GetParam(); }
    // Digit 0 is the rightmost, so each one is put in front of those before it. One character is
    // kept because the EURO face starts with "0 ", and a digit without text reads as "?".
    static std::string digits(const ElecEnergyMeter& m) {
        std::string out;
        for (const auto& d : m.arr)
            out = d->text().value_or("?").substr(0, 1) + out;
        return out;
    }
    // A speed of `turnsPerFrame` turns per frame.
    static void turn(ElecEnergyMeter& m, double turnsPerFrame) { m.setWorkEnergy(turnsPerFrame * 900 / 2e9); }
};

} // namespace

TEST_P(ElecEnergyMeterTest, ANewMeterStandsStillWithSixZeros) {
    auto m = placed();
    EXPECT_EQ(m->kind(), usa() ? circuit::experimentalapparatus::ApparatusKind::ElecEnergyUSA
                               : circuit::experimentalapparatus::ApparatusKind::ElecEnergyEURO);
    EXPECT_EQ(m->category(), "worker");
    EXPECT_EQ(m->Resistance, 0.000001);
    ASSERT_EQ(m->arr.size(), 6u);
    for (const auto& d : m->arr)
        EXPECT_EQ(*d->text(), usa() ? "0" : "0 ");
    EXPECT_GT(m->arr[0]->parent()->x() + m->arr[0]->x(), m->arr[5]->parent()->x() + m->arr[5]->x())
        << "the first digit is the rightmost";
    EXPECT_EQ(m->arr[0]->parent()->y(), usa() ? 80 : 68);
    EXPECT_EQ(m->speed_head->xx, usa() ? 31 : 29.6);
    EXPECT_TRUE(m->speed_head->visible());
    // The speed is NaN until a first power arrives, and frames run before that must leave the mark
    // and the travel alone.
    EXPECT_TRUE(std::isnan(m->now_speed));
    frames(5);
    EXPECT_EQ(m->speed_head->x(), m->speed_head->xx);
    EXPECT_EQ(m->all_length, 0);
}

TEST_P(ElecEnergyMeterTest, TheMarkHidesOnTheBackHalfAndATurnCountsWhenItComesRound) {
    auto m = placed();
    m->setWorkPower(4.5e-8); // a tenth of a turn a frame
    EXPECT_EQ(m->now_speed, 90);
    EXPECT_EQ(m->energyIsHas, !usa());
    struct Step {
        int frame;
        bool shown;
        double lap;
    };
    // At 29 units a frame, frame 5 stands at 145, just half a turn, and still shows the mark;
    // frame 6 at 174 hides it. Frame 10 completes 290 and counts the turn. The frame numbers are
    // totals, so the loop runs the difference.
    const Step steps[] = {{1, true, 0},  {5, true, 0},  {6, false, 0},
                          {9, false, 0}, {10, true, 1}, {16, false, 1}};
    int at = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.frame);
        frames(s.frame - at);
        at = s.frame;
        EXPECT_EQ(m->speed_head->visible(), s.shown);
        EXPECT_EQ(m->lap_n, s.lap);
    }
    // Sixteen frames make 464 units, one turn of 290 and 174 more.
    EXPECT_NEAR(m->speed_head->x(), m->speed_head->xx + 174, 1e-9);

    // Stopped by the recompute's reset, it stays where it is.
    m->setWorkPower(0);
    frames(3);
    EXPECT_NEAR(m->speed_head->x(), m->speed_head->xx + 174, 1e-9);
    // Zero power stops the travel but leaves the last speed standing in now_speed.
    EXPECT_EQ(m->now_speed, 90);

    // However fast the disc turns, and whatever the mark shows between two
    // frames, every whole turn of its travel counts.
    struct Fast {
        double turnsPerFrame, turns;
        const char* counter;
    };
    // Twelve frames at 0.6 make 7.2 turns, of which 7 count and the counter still shows 0; at 2.5
    // they make 30, which reads as 3 tens.
    const Fast fast[] = {{0.5, 6, "000000"}, {0.6, 7, "000000"}, {1.0, 12, "000001"}, {2.5, 30, "000003"}};
    for (const Fast& c : fast) {
        SCOPED_TRACE(c.turnsPerFrame);
        auto f = placed();
        turn(*f, c.turnsPerFrame);
        frames(12);
        EXPECT_EQ(f->lap_n, c.turns);
        EXPECT_EQ(digits(*f), c.counter);
    }
}

TEST_P(ElecEnergyMeterTest, TheCounterShowsTensOfTurnsAndRollsOver) {
    auto m = placed();
    m->lap_n = 8;
    turn(*m, 0.6); // hidden on odd frames, shown and counted on even ones
    frames(4);
    EXPECT_EQ(m->lap_n, 10);
    EXPECT_EQ(digits(*m), "000001");
    EXPECT_EQ(*m->arr[0]->text(), "1");
    // Lap count and digits are set by hand to just before a carry. Zeroing the travel starts again
    // from a whole turn, so four frames at 0.6, or 2.4 turns, add two laps.
    m->lap_n = 98;
    m->all_length = 0;
    m->arr[0]->setText(std::string("9"));
    frames(4);
    EXPECT_EQ(m->lap_n, 100);
    EXPECT_EQ(digits(*m), "000010") << "the hundredth turn moves two digits at once";
    // The carry works on the digits shown, not on lap_n: a million turns would be 100000 tens, yet
    // 999999 rolls over to zeros.
    m->lap_n = 999998;
    m->all_length = 0;
    for (const auto& d : m->arr)
        d->setText(std::string("9"));
    frames(4);
    EXPECT_EQ(digits(*m), "000000") << "after 999999 the counter starts again";
}

TEST_P(ElecEnergyMeterTest, TurningBackwardsCountsNothing) {
    auto m = placed();
    m->setWorkPower(-4.5e-8);
    frames(3);
    EXPECT_NEAR(m->all_length, -87, 1e-9);
    // Three frames backwards make -87. The USA face holds its mark at the start, while the EURO
    // face lets it move left.
    EXPECT_NEAR(m->speed_head->x(), usa() ? m->speed_head->xx : m->speed_head->xx - 87, 1e-9);
    frames(50);
    EXPECT_TRUE(m->speed_head->visible());
    EXPECT_EQ(m->lap_n, 0);
    // After 53 frames the travel is far more than a turn back, yet the EURO mark stays within one
    // turn, 290, of its start.
    EXPECT_GE(m->speed_head->x(), usa() ? m->speed_head->xx : m->speed_head->xx - 290);
}

TEST_P(ElecEnergyMeterTest, SavedCountsAndDigitsComeBack) {
    auto m = placed();
    m->lap_n = 30;
    m->arr[0]->setText(std::string("3"));
    turn(*m, 0.1);
    auto saved = m->getData();
    EXPECT_EQ(saved->get("lap_n").toNumber(), 30);
    EXPECT_EQ(saved->get("energyIsHas").toBoolean(), !usa());
    EXPECT_EQ(saved->get("labelTextArray").asArray()->get(0).toString(), "3");
    EXPECT_EQ(saved->get("labelTextArray").asArray()->length(), 6u);

    auto back = placed();
    back->setData(Value(saved));
    EXPECT_EQ(back->lap_n, 30);
    EXPECT_EQ(digits(*back), "000003");
    // A reopened meter that turned steps before any solve: it waits for a speed.
    frames(5);
    EXPECT_EQ(back->all_length, 0);
    EXPECT_EQ(back->speed_head->x(), back->speed_head->xx);
    back->setWorkPower(4.5e-8);
    frames(1);
    // One frame at a tenth of a turn adds 29, counted from zero: the travel is not restored, only
    // the laps and digits are.
    EXPECT_NEAR(back->all_length, 29, 1e-9);
    EXPECT_EQ(back->lap_n, 30);

    // Damaged counts restart at zero instead of stopping the counter.
    auto bad = platform::lang::Object::make();
    bad->set("lap_n", Value("x"));
    // The list has a single entry, so the second digit finds none and ends up without text.
    bad->set("labelTextArray", Value(platform::lang::Array::make({Value("x")})));
    auto odd = placed();
    odd->setData(Value(bad));
    EXPECT_EQ(odd->lap_n, 0);
    EXPECT_FALSE(odd->arr[1]->text().has_value());
}

// A saved digit too large for any counter wraps to 0 on the next carry.
TEST_P(ElecEnergyMeterTest, ASavedDigitOutOfRangeWrapsToZero) {
    auto m = placed();
    auto saved = platform::lang::Object::make();
    // Two frames at 0.6 make 1.2 turns, which takes 99 to 100 and triggers the carry. Digit 1 is
    // reached because digit 0 wraps and passes the carry on.
    saved->set("lap_n", Value(99));
    saved->set("labelTextArray", Value(platform::lang::Array::make({Value("99999999999"), Value("-7e30")})));
    m->setData(Value(saved));
    turn(*m, 0.6);
    frames(2);
    ASSERT_EQ(m->lap_n, 100);
    EXPECT_EQ(m->arr[0]->text(), "0");
    EXPECT_EQ(m->arr[1]->text(), "0");
}

// Bool() yields false and true, so every TEST_P above runs once as EURO and once as USA, and the
// names below tell the two apart in the results.
INSTANTIATE_TEST_SUITE_P(Faces, ElecEnergyMeterTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "USA" : "EURO";
                         });
