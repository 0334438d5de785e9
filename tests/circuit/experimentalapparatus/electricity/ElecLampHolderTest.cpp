/*
 * Follows a lamp holder from empty, through taking a dropped lamp, to burning, repair and restore.
 * The lamp starts the exchange: its bindEquipment looks for a holder underneath and passes its
 * rating on, and the holder then shows the label, resistance and bulb as its own. Until then the
 * holder has no option list and a resistance of 0. A restore therefore needs two steps in order,
 * first the option list and then the record whose index points into it.
 */
#include "circuit/experimentalapparatus/electricity/ElecLampHolder.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

using namespace apparatustest;
using circuit::experimentalapparatus::ApparatusKind;
using circuit::experimentalapparatus::electricity::ElecLamp;
using circuit::experimentalapparatus::electricity::ElecLampHolder;
using circuit::experimentalapparatus::electricity::ElecWire;
using platform::lang::Value;

namespace {

class ElecLampHolderTest : public BenchFixture {
  protected:
    // A bare lamp of option `index` dropped onto the holder's shell.
    std::shared_ptr<ElecLamp> dropLampOn(const std::shared_ptr<TestShell>& holderShell, uint32_t index) {
        // The rating is set before the drop because it is what the holder receives; the offset of
        // 60 and -40 puts the lamp over the holder.
        auto lamp = std::make_shared<ElecLamp>();
        lamp->deassignData(lamp->numerical.asArray()->get(index).get("data"));
        place(lamp, holderShell->x() + 60, holderShell->y() - 40);
        return lamp;
    }
};

} // namespace

TEST_F(ElecLampHolderTest, AnEmptyHolderShowsItsHintAndHasNoRating) {
    auto holder = std::make_shared<ElecLampHolder>();
    EXPECT_EQ(holder->kind(), ApparatusKind::ElecLampHolder);
    EXPECT_EQ(holder->category(), "ElecLampHolder");
    EXPECT_EQ(holder->myR, 0);
    EXPECT_TRUE(holder->numerical.isNull());
    EXPECT_FALSE(holder->lamp->visible());
    ASSERT_TRUE(holder->installTisi);
    EXPECT_EQ(holder->installTisi->parent(), holder.get());
    EXPECT_EQ(holder->lightPoster0->y(), 35);
    EXPECT_EQ(holder->bg->y(), 13);
}

TEST_F(ElecLampHolderTest, ADroppedLampGoesInAndASecondIsNotOffered) {
    auto holder = std::make_shared<ElecLampHolder>();
    auto shell = place(holder, 50, 200);
    auto lamp = dropLampOn(shell, 4);
    EXPECT_TRUE(lamp->bindEquipment());
    EXPECT_EQ(*holder->label->text(), "25W,36V");
    EXPECT_NEAR(holder->myR, 51.84, 1e-9);
    EXPECT_TRUE(holder->lamp->visible());
    EXPECT_FALSE(holder->installTisi);
    // A filled holder trades its ElecLampHolder category for worker.
    EXPECT_EQ(holder->category(), "worker");
    ASSERT_EQ(shell->assigned.size(), 1u) << "the shell is handed the rating";

    auto second = dropLampOn(shell, 6);
    // The refusal must leave the first lamp in place: option 6 would have changed the label to
    // 100W,220V.
    EXPECT_FALSE(second->bindEquipment());
    EXPECT_EQ(*holder->label->text(), "25W,36V");
}

TEST_F(ElecLampHolderTest, ARestoredHolderIsOfferedAgainTakesTheRatingAndSaysNo) {
    auto holder = std::make_shared<ElecLampHolder>();
    auto shell = place(holder, 50, 200);
    ASSERT_TRUE(dropLampOn(shell, 1)->bindEquipment());
    auto saved = holder->getData();
    // The option list is saved apart from the record, which refers to it by index only.
    const Value list = holder->numericalSnapshot();

    auto again = std::make_shared<ElecLampHolder>();
    auto shell2 = place(again, 50, 400);
    // The list has to be there before setData, since a new holder has none and index 1 would have
    // nothing to select.
    again->restoreNumerical(list);
    again->setData(Value(saved));
    EXPECT_EQ(*again->label->text(), "2.5W,3V");
    EXPECT_TRUE(again->lamp->visible());
    EXPECT_FALSE(again->installTisi) << "a restore always takes the hint away";
    // Unlike a holder filled by a drop, a restored one keeps the empty holder's category although
    // its bulb shows, which is why the next lamp is still offered to it.
    EXPECT_EQ(again->category(), "ElecLampHolder");

    auto lamp = dropLampOn(shell2, 3);
    // The answer is false, yet the holder has an option list afterwards whose entry 3 is the
    // dropped lamp's 10W,6V.
    EXPECT_FALSE(lamp->bindEquipment());
    EXPECT_EQ(again->numerical.asArray()->get(3).get("label").toString(), "10W,6V");
}

TEST_F(ElecLampHolderTest, AnUnusableSavedRecordRestoresWithoutFailing) {
    auto holder = std::make_shared<ElecLampHolder>();
    auto obj = platform::lang::Object::make();
    // Index 40 is tried first with no list at all, then with a list holding no usable option; both
    // leave the resistance at 0.
    obj->set("numIndex", Value(40));
    EXPECT_NO_THROW(holder->setData(Value(obj)));
    holder->restoreNumerical(Value(platform::lang::Array::make({Value("junk"), Value(0)})));
    EXPECT_NO_THROW(holder->setData(Value(obj)));
    EXPECT_EQ(holder->myR, 0);
}

TEST_F(ElecLampHolderTest, ItBurnsWithItsAnimationEvenWithoutARecordAndWireEndsTurn) {
    auto holder = std::make_shared<ElecLampHolder>();
    auto shell = place(holder, 50, 200);
    ASSERT_TRUE(dropLampOn(shell, 0)->bindEquipment());
    holder->setWorkPower(2.5);
    EXPECT_EQ(holder->lamp->currentFrame(), 7);
    // No getData came before this, so the burn has to work without a record. The 3.5 V count by
    // size, not by sign.
    EXPECT_NO_THROW(holder->setWorkPower(-3.5));
    EXPECT_TRUE(holder->isDamage);
    EXPECT_FALSE(holder->lamp->visible());
    EXPECT_TRUE(holder->animation->isPlaying());
    holder->repairE();
    EXPECT_TRUE(holder->lamp->visible());
    EXPECT_FALSE(holder->isDamage);

    auto wire = std::make_shared<ElecWire>();
    // Both posts turn the wire end, to frame 5 at the first and frame 4 at the second.
    holder->bindWire(holder->bPsArr[0].get(), wire->h1_mc.get());
    EXPECT_EQ(wire->h1_mc->currentFrame(), 5);
    holder->bindWire(holder->bPsArr[1].get(), wire->h1_mc.get());
    EXPECT_EQ(wire->h1_mc->currentFrame(), 4);
}
