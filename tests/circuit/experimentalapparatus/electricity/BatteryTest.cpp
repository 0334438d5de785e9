/*
 * Holds the three cell kinds to one contract, then follows where they differ. For the battery, a
 * chosen voltage enters through deassignData as a one-element array and shows up in the power, the
 * label and the option index together. getData turns a cell into a record, and setData reads such
 * a record into a fresh cell, falling back to 3 V when the record is unusable. Where the solver or
 * passing frames matter, the cell is placed on the bench first.
 */
#include "circuit/experimentalapparatus/electricity/Battery.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/BatteryHolder.h"
#include "circuit/experimentalapparatus/electricity/DryBattery.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

using namespace apparatustest;
using circuit::experimentalapparatus::ApparatusKind;
using circuit::experimentalapparatus::EABase;
using circuit::experimentalapparatus::electricity::Battery;
using circuit::experimentalapparatus::electricity::BatteryHolder;
using circuit::experimentalapparatus::electricity::DryBattery;
using circuit::experimentalapparatus::electricity::ElecWire;
using platform::lang::Value;

namespace {

using BatteryTest = BenchFixture;

// Builds a saved record by hand, so a test can hold just the keys it needs and values that getData
// would not write.
Value record(std::initializer_list<std::pair<const char*, Value>> keys) {
    auto obj = platform::lang::Object::make();
    for (const auto& [k, v] : keys)
        obj->set(k, v);
    return Value(obj);
}

} // namespace

TEST_F(BatteryTest, TheThreeCellsAreSourcesWithTwoPowerTerminals) {
    struct Case {
        std::shared_ptr<circuit::experimentalapparatus::BASEElectricity> cell;
        ApparatusKind kind;
        double power;
        const char* label;
        const char* classType;
    };
    auto dry = std::make_shared<DryBattery>();
    auto box = std::make_shared<Battery>();
    auto holder = std::make_shared<BatteryHolder>();
    const Case cases[] = {
        {dry, ApparatusKind::DryBattery, 1.5, "1.5V", "experimentalApparatus.Electricity::DryBattery"},
        {box, ApparatusKind::Battery, 3, "3V", "experimentalApparatus.Electricity::Battery"},
        {holder, ApparatusKind::BatteryHolder, 3, "3V", "experimentalApparatus.Electricity::BatteryHolder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classType);
        EXPECT_EQ(c.cell->kind(), c.kind);
        EXPECT_EQ(c.cell->Power, c.power);
        EXPECT_EQ(c.cell->category(), "power");
        EXPECT_EQ(c.cell->classType(), c.classType);
        // This stops the test on a wrong count, because bPsArr is indexed further down.
        ASSERT_EQ(c.cell->bPsArr.size(), 2u);
        EXPECT_TRUE(c.cell->posterMember("bposter0").sprite);
        EXPECT_TRUE(c.cell->posterMember("bposter1").sprite);
        // The class type is also the name the factory takes, so a saved cell can be made again
        // from it.
        EXPECT_NE(EABase::create(c.classType), nullptr);
    }
    EXPECT_EQ(*dry->label->text(), "1.5V");
    EXPECT_EQ(*box->label->text(), "3V");
    EXPECT_EQ(*holder->label->text(), "3V");
    // The dry cell and the holder carry no option list; of the three, only the battery is given
    // options in these tests.
    EXPECT_TRUE(dry->numerical.isNull());
    EXPECT_TRUE(holder->numerical.isNull());
    EXPECT_EQ(holder->powerUi->currentFrame(), 2);
    EXPECT_EQ(holder->bPsArr[0]->body_name, "power");
    // Posts drawn into the body; the terminal pictures are only hit areas.
    EXPECT_EQ(dry->bposter0->x(), 2);
    EXPECT_EQ(dry->bposter1->x(), 130);
    EXPECT_EQ(dry->bposter0->alpha(), 0);
    EXPECT_EQ(box->get_negative(), box->bposter0);
    EXPECT_EQ(box->get_anode(), box->bposter1);
}

TEST_F(BatteryTest, EachOptionSetsVoltageLabelAndIndexAndReSolves) {
    auto box = std::make_shared<Battery>();
    place(box);
    const std::pair<double, const char*> options[] = {
        {3, "3V"}, {6, "6V"}, {10, "10V"}, {15, "15V"}, {20, "20V"}};
    for (uint32_t i = 0; i < 5; ++i) {
        // Clearing first makes the single solver call counted below belong to this option, not to
        // placing the battery or to the option before.
        solver.calls.clear();
        box->deassignData(Value(platform::lang::Array::make({Value(options[i].first)})));
        EXPECT_EQ(box->Power, options[i].first);
        EXPECT_EQ(*box->label->text(), options[i].second);
        EXPECT_EQ(box->numIndex, i);
        // Slots 0 to 4 are the options and slot 5 keeps the index of the chosen one, so choosing
        // 10 V leaves 2 there.
        EXPECT_EQ(box->numerical.asArray()->get(5).toNumber(), i);
        EXPECT_EQ(solver.calls.size(), 1u);
    }
}

TEST_F(BatteryTest, SavedFormsRestore) {
    auto box = std::make_shared<Battery>();
    box->deassignData(Value(platform::lang::Array::make({Value(15)})));
    auto saved = box->getData();
    // 15 V is the fourth option, counted from zero: 3 V is 0, 6 V is 1, 10 V is 2 and 15 V is 3.
    EXPECT_EQ(saved->get("numIndex").toNumber(), 3);
    EXPECT_EQ(saved->get("classType").toString(), "experimentalApparatus.Electricity::Battery");
    auto again = std::make_shared<Battery>();
    again->setData(Value(saved));
    EXPECT_EQ(again->Power, 15);
    EXPECT_EQ(*again->label->text(), "15V");
    EXPECT_EQ(again->numIndex, 3u);

    auto holder = std::make_shared<BatteryHolder>();
    // The holder has no options, so its voltage and its label text are set separately here, and
    // both must survive the round trip.
    holder->Power = 4.5;
    holder->label->setText("4.5V");
    auto heldSaved = holder->getData();
    auto holder2 = std::make_shared<BatteryHolder>();
    holder2->setData(Value(heldSaved));
    EXPECT_EQ(holder2->Power, 4.5);
    EXPECT_EQ(*holder2->label->text(), "4.5V");
    EXPECT_FALSE(heldSaved->get("xyMessage").toString().empty());
}

// A saved file is outside input: a bad option index or option restores 3 V.
TEST_F(BatteryTest, AnUnusableSavedOptionRestoresTheDefault) {
    // 7 and -1 name no option, 2.5 is not whole, "x" is no number and Value() carries nothing. 5
    // is the subtle one: the slot exists, but it holds the chosen index and not an option.
    const Value cases[] = {Value(7), Value(-1), Value(2.5), Value("x"), Value(), Value(5)};
    for (const auto& index : cases) {
        SCOPED_TRACE(index.toString());
        auto box = std::make_shared<Battery>();
        // Moving to 10 V first proves that the restore really resets the battery; a new one stands
        // at 3 V anyway.
        box->deassignData(Value(platform::lang::Array::make({Value(10)})));
        EXPECT_NO_THROW(box->setData(record({{"numIndex", index}})));
        EXPECT_EQ(box->Power, 3);
        EXPECT_EQ(*box->label->text(), "3V");
        EXPECT_EQ(box->numIndex, 0u);
    }
    auto box = std::make_shared<Battery>();
    // Here the index is good but the option it points to has text where its voltage belongs, so
    // checking the index alone would not be enough.
    box->numerical.asArray()->get(2).set("data", Value("ten"));
    EXPECT_NO_THROW(box->setData(record({{"numIndex", Value(2)}})));
    EXPECT_EQ(box->Power, 3);
    EXPECT_NO_THROW(box->setData(Value::null()));
    EXPECT_EQ(box->Power, 3);

    auto holder = std::make_shared<BatteryHolder>();
    EXPECT_NO_THROW(holder->setData(record({{"Power", Value("lots")}})));
    EXPECT_EQ(holder->Power, 3);
}

TEST_F(BatteryTest, BoundWireEndsShowTheKindsFrames) {
    auto box = std::make_shared<Battery>();
    auto holder = std::make_shared<BatteryHolder>();
    auto dry = std::make_shared<DryBattery>();
    auto wire = std::make_shared<ElecWire>();
    auto& end = *wire->h1_mc;
    struct Case {
        circuit::experimentalapparatus::BASEElectricity* cell;
        size_t terminal;
        int32_t frame;
    };
    // Each row is a cell, the terminal bound and the frame the wire end must then show: the
    // battery's terminal 0 gives frame 3 and its terminal 1 gives frame 2.
    const Case cases[] = {{box.get(), 0, 3}, {box.get(), 1, 2}, {holder.get(), 0, 5}, {holder.get(), 1, 4}};
    for (const auto& c : cases) {
        // All rows share one wire end, so frame and alpha are put back to values no row expects;
        // otherwise a result could be left over from the row before.
        end.setCurrentFrame(0);
        end.setAlpha(0.5);
        c.cell->bindWire(c.cell->bPsArr[c.terminal].get(), &end);
        EXPECT_EQ(end.currentFrame(), c.frame);
        EXPECT_EQ(end.alpha(), 1.0);
    }
    // The dry cell has no frame of its own for wire ends, so the end keeps the 0 set here.
    end.setCurrentFrame(0);
    dry->bindWire(dry->bPsArr[0].get(), &end);
    EXPECT_EQ(end.currentFrame(), 0);
}

TEST_F(BatteryTest, TheDryCellsLabelEndsCentredUnderTheCell) {
    auto dry = std::make_shared<DryBattery>();
    place(dry);
    dry->label->setText("1.5V");
    // The label is checked only after frames have run, since its final place is not expected
    // straight after the text changes.
    frames(2);
    driver->nextFrame();
    // Left edge plus half the width is the label's centre, which must lie within half a unit of
    // 66.5, the middle of a width of 133.
    EXPECT_NEAR(dry->label->x() + dry->label->width() / 2, 133.0 / 2, 0.5);
    EXPECT_GT(dry->label->y(), 50);
}
