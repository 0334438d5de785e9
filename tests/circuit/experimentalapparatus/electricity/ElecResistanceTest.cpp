/*
 * Checks a bench resistor whose value is picked from six fixed options. A choice arrives as an ohm
 * value through deassignData, and the resistance, the label text, the index and the option list's
 * own index slot must all come into step with it, followed by one solve. A saved record works the
 * other way round: setData takes an index and finds the ohms in the list. The restoring tests use
 * resistors that were never placed on a bench.
 */
#include "circuit/experimentalapparatus/electricity/ElecResistance.h"

#include "../ApparatusTestKit.h"

#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

using namespace apparatustest;
using circuit::experimentalapparatus::ApparatusKind;
using circuit::experimentalapparatus::EABase;
using circuit::experimentalapparatus::electricity::ElecResistance;
using platform::lang::Value;

namespace {

using ElecResistanceTest = BenchFixture;

Value resistorRecord(const Value& numIndex) {
    auto obj = platform::lang::Object::make();
    // An undefined index leaves the key out, so that case is a record with no index at all.
    if (!numIndex.isUndefined()) obj->set("numIndex", numIndex);
    return Value(obj);
}

} // namespace

TEST_F(ElecResistanceTest, ANewResistorIsPointSixOhmsWithItsLabelUnderTheBody) {
    auto r = std::make_shared<ElecResistance>();
    EXPECT_EQ(r->kind(), ApparatusKind::ElecResistance);
    EXPECT_EQ(r->category(), "conductor");
    EXPECT_EQ(r->classType(), "experimentalApparatus.Electricity::ElecResistance");
    EXPECT_NE(EABase::create(r->classType()), nullptr);
    EXPECT_EQ(r->Resistance, 0.6);
    EXPECT_EQ(*r->label->text(), "0.6Ω");
    EXPECT_EQ(r->numIndex, 0u);
    ASSERT_EQ(r->bPsArr.size(), 2u);
    EXPECT_EQ(r->bposter0->alpha(), 0);
    EXPECT_EQ(r->bposter0->x(), 70.1);
    EXPECT_EQ(r->bposter1->x(), 193.5);
    EXPECT_EQ(r->proSet.x, 116.65);
    EXPECT_EQ(r->label->y(), 96);
    EXPECT_EQ(r->label->width(), 264);
}

TEST_F(ElecResistanceTest, EachOptionSetsResistanceLabelAndIndexAndReSolves) {
    auto r = std::make_shared<ElecResistance>();
    place(r);
    const std::pair<double, const char*> options[] = {{0.6, "0.6Ω"}, {5, "5Ω"},   {9, "9Ω"},
                                                      {10, "10Ω"},   {14, "14Ω"}, {20, "20Ω"}};
    for (uint32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(options[i].second);
        // Cleared on each pass so that the count below belongs to this choice alone; the first
        // option, 0.6, is already in force and must still solve once.
        solver.calls.clear();
        r->deassignData(Value(platform::lang::Array::make({Value(options[i].first)})));
        EXPECT_EQ(r->Resistance, options[i].first);
        EXPECT_EQ(*r->label->text(), options[i].second);
        EXPECT_EQ(r->numIndex, i);
        // Slots 0 to 5 hold the six options and slot 6 the chosen index, so choosing 14 leaves 4
        // here; a seventh option would shift this slot.
        EXPECT_EQ(r->numerical.asArray()->get(6).toNumber(), i);
        EXPECT_EQ(solver.calls.size(), 1u);
        EXPECT_EQ(r->getData()->get("numIndex").toNumber(), i);
    }
}

// A saved file is outside input: no index, or one that names no option, restores 0.6 ohm.
TEST_F(ElecResistanceTest, SavedOptionsRestoreAndUnusableOnesRestoreOptionZero) {
    struct Case {
        Value numIndex;
        double ohms;
        uint32_t index;
    };
    const Case cases[] = {{Value(4), 14, 4},   {Value(5), 20, 5},    {Value(), 0.6, 0},   {Value(6), 0.6, 0},
                          {Value(-1), 0.6, 0}, {Value(1.5), 0.6, 0}, {Value("x"), 0.6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numIndex.toString());
        auto r = std::make_shared<ElecResistance>();
        // Starts from 9 ohms, index 2, so that a fallback to 0.6 shows as a change and not as an
        // untouched default.
        r->deassignData(Value(platform::lang::Array::make({Value(9)})));
        EXPECT_NO_THROW(r->setData(resistorRecord(c.numIndex)));
        EXPECT_EQ(r->Resistance, c.ohms);
        EXPECT_EQ(r->numIndex, c.index);
    }
}

// The option list comes from the file too: options that are no positive number
// fall back to the resistor's own 0.6 ohm, so no short or negative resistance
// reaches the solver.
TEST_F(ElecResistanceTest, SavedOptionListsWithoutPositiveValuesRestorePointSixOhms) {
    for (double ohms : {-5.0, 0.0}) {
        SCOPED_TRACE(ohms);
        auto option = platform::lang::Object::make();
        option->set("label", Value("bad"));
        option->set("data", Value(platform::lang::Array::make({Value(ohms)})));
        auto r = std::make_shared<ElecResistance>();
        // A list of one option followed by the chosen index. Index 0 does name that option, so its
        // ohms alone cause the fallback.
        r->numerical = Value(platform::lang::Array::make({Value(option), Value(0)}));
        EXPECT_NO_THROW(r->setData(resistorRecord(Value(0))));
        EXPECT_EQ(r->Resistance, 0.6);
    }
}
