#include "circuit/experimentalapparatus/electricity/ElecTwo.h"

#include "../ApparatusTestKit.h"

using namespace apparatustest;
using circuit::experimentalapparatus::ApparatusKind;
using circuit::experimentalapparatus::EABase;
using circuit::experimentalapparatus::electricity::ElecTwo;
using Field = circuit::experimentalapparatus::BASEElectricity::Field;

namespace {

using ElecTwoTest = BenchFixture;

} // namespace

TEST_F(ElecTwoTest, ADiodeOffersTheSolverItsTwoResistancesAndStartsConducting) {
    auto d = std::make_shared<ElecTwo>();
    EXPECT_EQ(d->kind(), ApparatusKind::ElecTwo);
    EXPECT_EQ(d->category(), "worker");
    EXPECT_NE(EABase::create("experimentalApparatus.Electricity::ElecTwo"), nullptr);
    EXPECT_TRUE(d->numerical.isNull());
    EXPECT_EQ(d->Resistance, 0.1);
    ASSERT_TRUE(d->declaresField(Field::isElecTwo));
    EXPECT_EQ(d->field(Field::isElecTwo), 1);
    EXPECT_EQ(d->field(Field::resMin), 0.1);
    EXPECT_EQ(d->field(Field::resMax), 1000);
    EXPECT_TRUE(d->posterMember("bposter0").sprite);
    EXPECT_TRUE(d->posterMember("bposter1").sprite);
    EXPECT_EQ(d->bposter0->x(), 17.1);
    EXPECT_EQ(d->bposter1->x(), 121.2);
}

// The blocking value is the solver's to set and is never saved: a restored diode
// conducts again, at the value it conducts at after blocking, whatever
// resistance an older record carried beside it.
TEST_F(ElecTwoTest, TheSavedFormHoldsNoResistance) {
    auto d = std::make_shared<ElecTwo>();
    d->Resistance = 1000;
    auto saved = d->getData();
    EXPECT_FALSE(saved->has("Resistance"));
    for (double carried : {-1.0, 1e-6, 1000.0}) {
        SCOPED_TRACE(carried);
        auto record = d->getData();
        if (carried >= 0) record->set("Resistance", platform::lang::Value(carried));
        auto again = std::make_shared<ElecTwo>();
        again->setData(platform::lang::Value(record));
        EXPECT_EQ(again->Resistance, 0.1);
    }
}
