/*
 * Checks the wire that serves as a part inside a compound apparatus. Each of its two ends has a
 * terminal record, and joining an end to an owner's post enters each record in the other's friend
 * list. Those lists hold raw pointers, so the links must go when the part dies.
 */
#include "circuit/experimentalapparatus/electricity/BaseElecWire.h"

#include "../ApparatusTestKit.h"

#include "platform/lang/Error.h"

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::BaseElecWire;

namespace {

// The lock is only temporary, so the returned reference is good only as long as the apparatus
// keeps its terminal alive.
Terminal& recordOf(const scene::display::DisplayObjectPtr& sprite) {
    return *static_cast<circuit::experimentalapparatus::utils::DynamicSprite&>(*sprite).bindinger.lock();
}

} // namespace

namespace {
class BaseElecWireTest : public BenchFixture {};
} // namespace

TEST_F(BaseElecWireTest, CompoundWireJoinsItsEndsToTheOwnersTerminalsBothWays) {
    auto owner = std::make_shared<PostApparatus>();
    auto part = std::make_shared<BaseElecWire>();
    EXPECT_EQ(part->category(), "conductor");
    EXPECT_EQ(part->Resistance, 0.000001);
    Terminal& end0 = recordOf(part->bposter0);
    Terminal& end1 = recordOf(part->bposter1);
    EXPECT_EQ(end0.name, "bposter0");
    EXPECT_EQ(end1.name, "bposter1");
    EXPECT_EQ(end0.body, part.get());

    part->set_bindingers(owner->sprites[0], owner->sprites[1]);
    EXPECT_EQ(end0.friendPostersArr, std::vector<Terminal*>{&owner->terminal(0)});
    EXPECT_EQ(owner->terminal(0).friendPostersArr, std::vector<Terminal*>{&end0});
    EXPECT_EQ(end1.friendPostersArr, std::vector<Terminal*>{&owner->terminal(1)});
    EXPECT_EQ(owner->terminal(1).friendPostersArr, std::vector<Terminal*>{&end1});

    // A part that dies first leaves no link behind in its owner.
    part->set_bindingers(owner->sprites[0], owner->sprites[1]);
    // From here end0 and end1 refer to destroyed records, so only the owner's side may be read.
    part.reset();
    EXPECT_TRUE(owner->terminal(0).friendPostersArr.empty());
    EXPECT_TRUE(owner->terminal(1).friendPostersArr.empty());

    // A sprite that no apparatus made into a terminal has no record to join, which is reported as
    // a TypeError.
    auto bare = std::make_shared<circuit::experimentalapparatus::utils::DynamicSprite>();
    EXPECT_THROW(BaseElecWire().set_bindingers(bare, owner->sprites[1]), platform::lang::TypeError);
}
