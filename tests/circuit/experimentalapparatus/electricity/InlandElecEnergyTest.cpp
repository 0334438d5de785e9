/*
 * Tests the disc, the counter and the saved record of InlandElecEnergy on the bench. A test places
 * a meter, sets a voltage with setWorkPower and mostly calls start_animation itself, so it decides
 * how far the mark travels. Finished forward turns raise lap_n, every tenth one advances the
 * digits in arr, and counter joins those digits into one string to compare. Other tests send
 * records through setData and getData, among them a counter about to roll over and records with
 * unusable values.
 */
#include "circuit/experimentalapparatus/electricity/InlandElecEnergy.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecEnergyUSA.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/display/Image.h"
#include "shell/manager/RManager.h"

#include <cmath>
#include <limits>
#include <string>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::InlandElecEnergy;
using platform::lang::Value;

namespace {

// The voltage across the meter's 1e-6 ohm at `amperes`.
constexpr double voltsAt(double amperes) {
    return amperes * 1e-6;
}

class InlandElecEnergyTest : public BenchFixture {
  protected:
    std::shared_ptr<InlandElecEnergy> placed() {
        auto m = std::make_shared<InlandElecEnergy>();
        place(m);
        return m;
    }
    // Steps the disc until `turns` more turns were counted (or a bound is hit).
    static void turnsOf(InlandElecEnergy& m, double turns) {
        // A step must stay below one turn for the loop to stop on an exact count: at 0.2 A the
        // speed is 400 and a turn is 900. The step bound ends the loop when the disc stands still,
        // so the checks that follow fail instead of the test hanging.
        const double target = m.lap_n + turns;
        for (int i = 0; i < 100000 && m.lap_n < target; ++i)
            m.start_animation();
    }
    static std::string counter(const InlandElecEnergy& m) {
        // arr holds the lowest digit first, so it is read backwards to get the number as
        // displayed. A digit without text becomes "?", which no expected string contains.
        std::string shown;
        for (auto it = m.arr.rbegin(); it != m.arr.rend(); ++it)
            shown += (*it)->text().value_or("?");
        return shown;
    }
    // Both laps and texts are plain Values, so that a test can put a string or an empty Value
    // where a number or an array belongs.
    static Value energyRecord(const Value& laps, const Value& texts, bool turning) {
        auto obj = platform::lang::Object::make();
        obj->set("isDamage", Value(false));
        obj->set("lap_n", laps);
        obj->set("energyIsHas", Value(turning));
        obj->set("labelTextArray", texts);
        return Value(obj);
    }
    // The lowest digit comes first, as in arr: {"2", "0"} is displayed as 02.
    static Value digits(std::initializer_list<const char*> texts) {
        auto list = platform::lang::Array::make();
        for (const char* t : texts)
            list->push(Value(t));
        return Value(list);
    }
};

} // namespace

// The domestic meter shares the American meter's atlas and layout, but on the
// bench it shows a face of its own, the one its toolbox icon shows.
TEST_F(InlandElecEnergyTest, ItsFaceIsItsOwnNotTheAmericanMeters) {
    auto inland = placed();
    auto american = std::make_shared<circuit::experimentalapparatus::electricity::ElecEnergyUSA>();
    place(american, 400, 0);
    // The face is found by position, so it must remain child 0 of both meters. The cast gives null
    // for a child that is not an Image, and the ASSERT stops the test before the pointers are
    // used.
    auto face = std::dynamic_pointer_cast<scene::display::Image>(inland->getChildAt(0));
    auto other = std::dynamic_pointer_cast<scene::display::Image>(american->getChildAt(0));
    ASSERT_TRUE(face && other);
    EXPECT_NE(face->texture(), other->texture());
    EXPECT_EQ(face->texture(),
              shell::manager::RManager::getInstance().getTexture("ELEC_ENERGY_USA", "inland_bg"));
    EXPECT_EQ(face->width(), other->width()) << "one layout for both";
}

TEST_F(InlandElecEnergyTest, TheMarkCrossesTheWindowHidesAndEveryTenTurnsCount) {
    auto m = placed();
    EXPECT_EQ(counter(*m), "000000");
    EXPECT_EQ(m->speed_head->x(), 31);
    EXPECT_TRUE(m->speed_head->visible());
    EXPECT_EQ(m->Resistance, 1e-6);
    EXPECT_EQ(m->category(), "worker");

    m->setWorkPower(voltsAt(0.01));
    EXPECT_NEAR(m->now_speed, 20, 1e-9) << "2000 times the current";
    m->start_animation();
    // One step moves the mark by 290 x speed / 900, here 6.44, from 31 to about 37.44.
    EXPECT_NEAR(m->speed_head->x(), 31 + 290 * 20.0 / 900, 1e-9);
    bool hid = false;
    while (m->lap_n == 0) {
        m->start_animation();
        hid = hid || !m->speed_head->visible();
        // The mark may be hidden only in the second half of its 290 travel, that is beyond x =
        // 176.
        if (!m->speed_head->visible()) {
            EXPECT_GT(m->speed_head->x(), 31 + 145);
        }
    }
    EXPECT_TRUE(hid);
    EXPECT_TRUE(m->speed_head->visible());
    EXPECT_LT(m->speed_head->x(), 31 + 290 * 20.0 / 900 + 1e-9) << "back at the start of the window";
    // The loop above has counted one turn, so nine more make lap_n 10 and the display 1; ninety
    // more make 100 and the display 10.
    turnsOf(*m, 9);
    EXPECT_EQ(counter(*m), "000001");
    turnsOf(*m, 90);
    EXPECT_EQ(counter(*m), "000010") << "the passing digit shows 0 and the next advances";

    // No current stops the disc where it is; the counter keeps its digits.
    m->setWorkPower(0);
    const double x = m->speed_head->x();
    frames(5);
    EXPECT_EQ(m->speed_head->x(), x);
    EXPECT_EQ(counter(*m), "000010");
}

TEST_F(InlandElecEnergyTest, AReversedCurrentRunsTheMarkLeftAndNeverCounts) {
    auto m = placed();
    m->setWorkPower(voltsAt(-0.05));
    for (int i = 0; i < 2000; ++i) {
        m->start_animation();
        ASSERT_TRUE(m->speed_head->visible());
    }
    EXPECT_LT(m->speed_head->x(), 31);
    EXPECT_EQ(m->lap_n, 0);
    EXPECT_EQ(counter(*m), "000000");
}

TEST_F(InlandElecEnergyTest, TheCounterRollsOverAndReopensFromItsRecord) {
    auto m = placed();
    // The six digits show lap_n / 10, so 9999999 reads 999999 and a single further turn carries
    // through all of them.
    m->setData(energyRecord(Value(9999999), digits({"9", "9", "9", "9", "9", "9"}), false));
    EXPECT_EQ(counter(*m), "999999");
    m->setWorkPower(voltsAt(0.2));
    turnsOf(*m, 1);
    EXPECT_EQ(counter(*m), "000000") << "every digit passes 9 in the same frame";

    turnsOf(*m, 1230);
    auto saved = m->getData();
    // Only the display rolls over, not lap_n: 9999999 + 1 + 1230 = 10001230. Its tens are 1000123,
    // of which six digits show 000123.
    EXPECT_EQ(saved->get("lap_n").toNumber(), 10001230);
    EXPECT_FALSE(saved->get("energyIsHas").toBoolean());
    auto reopened = placed();
    reopened->setData(Value(saved));
    EXPECT_EQ(counter(*reopened), "000123");
    EXPECT_EQ(reopened->lap_n, 10001230);
    EXPECT_EQ(reopened->speed_head->x(), 31) << "the mark's travel is not kept";
}

TEST_F(InlandElecEnergyTest, DamagedRecordsNeitherStallTheDiscNorLeaveDigitsOut) {
    // Told it was turning, with no speed known yet: it waits for one.
    auto m = placed();
    // The record has two of the six digits; the others must come out as 0.
    m->setData(energyRecord(Value(20), digits({"2", "0"}), true));
    EXPECT_EQ(counter(*m), "000002");
    for (int i = 0; i < 10; ++i)
        m->start_animation();
    EXPECT_EQ(m->speed_head->x(), 31);
    m->setWorkPower(voltsAt(0.01));
    m->start_animation();
    EXPECT_TRUE(std::isfinite(m->speed_head->x()));
    EXPECT_GT(m->speed_head->x(), 31);

    // Of all these texts only "7" is a single digit and may be kept; "a", "12" and the empty text
    // must turn into 0, like the digits of a record whose list is no array. The lap count "n" is
    // no number and must give 0.
    const Value odd[] = {Value(), Value("x"), digits({"a", "12", "", "7"})};
    for (const Value& texts : odd) {
        auto r = placed();
        EXPECT_NO_THROW(r->setData(energyRecord(Value("n"), texts, false)));
        for (const auto& digit : r->arr)
            EXPECT_TRUE(digit->text() == "0" || digit->text() == "7");
        EXPECT_EQ(r->lap_n, 0);
    }
}
