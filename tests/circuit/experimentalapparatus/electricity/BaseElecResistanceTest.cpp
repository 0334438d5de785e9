/*
 * Checks a resistance that works as a part inside a compound apparatus: it remembers its owner
 * through a plain pointer, takes two of the owner's post sprites as its own terminals, and stores
 * the voltage it is given.
 */
#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/BaseElecWire.h"

#include <cmath>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::BaseElecResistance;

namespace {
class BaseElecResistanceTest : public BenchFixture {};
} // namespace

TEST_F(BaseElecResistanceTest, CompoundResistancePartTakesItsOwnersTerminalsAndVoltage) {
    auto owner = std::make_shared<PostApparatus>();
    BaseElecResistance part(owner.get());
    EXPECT_EQ(part.category(), "conductor");
    EXPECT_EQ(part.zuheBox, owner.get());
    // No voltage has been set yet, and NaN never equals anything, itself included, so the check
    // needs isnan.
    EXPECT_TRUE(std::isnan(part.tempPower));
    EXPECT_EQ(BaseElecResistance().zuheBox, nullptr);

    part.set_bposter(owner->sprites[0], owner->sprites[1], 0.01);
    EXPECT_EQ(part.Resistance, 0.01);
    EXPECT_EQ(part.posterMember("bposter1").sprite, owner->sprites[1]);
    // Only two posts were handed over, so a third name stays undeclared.
    EXPECT_FALSE(part.posterMember("bposter2").declared);
    part.setWorkPower(2.5);
    part.setWorkElec(7);
    EXPECT_EQ(part.tempPower, 2.5);
    EXPECT_TRUE(part.declares(BaseElecResistance::Member::setWorkElec));
    EXPECT_FALSE(owner->declares(BaseElecResistance::Member::setWorkElec));
}
