/*
 * Drives a lamp built together with its holder through rating, voltage, burning, repair and
 * saving, on the bench that BenchFixture supplies. A rating passed to deassignData sets the label
 * and resistance and asks for a solve, while setWorkPower turns a voltage into a brightness frame
 * or a burn. The burst animation runs on the scene juggler, so a test has to advance that clock
 * before it can see what follows the burst. Records travel from getData into setData of a second,
 * fresh instance.
 */
#include "circuit/experimentalapparatus/electricity/ElecLampAndHolder.h"

#include "../ApparatusTestKit.h"

#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/animation/Juggler.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"

using namespace apparatustest;
using circuit::experimentalapparatus::ApparatusKind;
using circuit::experimentalapparatus::electricity::ElecLampAndHolder;
using circuit::experimentalapparatus::electricity::ElecWire;
using platform::lang::Value;

namespace {

class ElecLampAndHolderTest : public BenchFixture {
  protected:
    // Sixty steps of 1/30 s give two seconds of juggler time, which these tests rely on to outlast
    // the burst.
    void playOut() {
        for (int i = 0; i < 60; ++i)
            scene::core::SceneDriver::juggler()->advanceTime(1.0 / 30);
    }
};

} // namespace

TEST_F(ElecLampAndHolderTest, ANewOneIsRatedAndItsResistanceFollowsItsRating) {
    auto lamp = std::make_shared<ElecLampAndHolder>();
    EXPECT_EQ(lamp->kind(), ApparatusKind::ElecLampAndHolder);
    EXPECT_EQ(lamp->classType(), "experimentalApparatus.Electricity::ElecLampAndHolder");
    EXPECT_EQ(*lamp->label->text(), "0.75W,2.5V");
    // Resistance is volts squared over watts: 6.25 / 0.75, about 8.33 ohms.
    EXPECT_NEAR(lamp->Resistance, 2.5 * 2.5 / 0.75, 1e-9);
    EXPECT_EQ(lamp->Resistance, lamp->myR);
    EXPECT_EQ(lamp->category(), "worker");
    EXPECT_TRUE(lamp->lamp->visible());
    EXPECT_EQ(lamp->bposter0->y(), 35);
    EXPECT_EQ(lamp->bg->y(), 13);
    EXPECT_EQ(lamp->label->width(), lamp->bg->width());

    // The re-solve a new rating asks for already sees the new resistance.
    double seen = 0;
    place(lamp);
    // The hook captures locals by reference, so it is cleared below before they go out of scope.
    solver.onSolve = [&](BASEElectricity*) { seen = lamp->Resistance; };
    // Option 4 is 25W,36V, and 36 * 36 / 25 = 51.84.
    lamp->deassignData(lamp->numerical.asArray()->get(4).get("data"));
    solver.onSolve = nullptr;
    EXPECT_NEAR(seen, 51.84, 1e-9);
    EXPECT_EQ(lamp->numIndex, 4u);

    auto wire = std::make_shared<ElecWire>();
    lamp->bindWire(lamp->bPsArr[0].get(), wire->h1_mc.get());
    EXPECT_EQ(wire->h1_mc->currentFrame(), 5);
    lamp->bindWire(lamp->bPsArr[1].get(), wire->h1_mc.get());
    EXPECT_EQ(wire->h1_mc->currentFrame(), 4);
}

TEST_F(ElecLampAndHolderTest, SettingAFrameShowsTheBulbAndTheTapHintMakesItDeaf) {
    auto lamp = std::make_shared<ElecLampAndHolder>();
    place(lamp);
    lamp->lamp->setVisible(false);
    // The sign only tells the direction of the current: -2.5 V is full rated voltage and gives the
    // same frame 7 as 2.5 V.
    lamp->setWorkPower(-2.5);
    EXPECT_TRUE(lamp->lamp->visible());
    EXPECT_EQ(lamp->lamp->currentFrame(), 7);

    // Repaired while its burst still runs: the burst ends out of sight and its
    // tap hint then shows on a working lamp, which ignores voltages until
    // repaired again.
    lamp->setWorkPower(3.01);
    EXPECT_TRUE(lamp->isDamage);
    EXPECT_TRUE(lamp->animation->isPlaying());
    lamp->repairE();
    playOut();
    EXPECT_FALSE(lamp->isDamage);
    EXPECT_EQ(lamp->tisi->parent(), lamp.get());
    // Four times the rated voltage would burn a listening lamp, so an unset isDamage proves that
    // the call was ignored.
    lamp->setWorkPower(10);
    EXPECT_FALSE(lamp->isDamage);
    lamp->repairE();
    lamp->setWorkPower(2.5);
    EXPECT_EQ(lamp->lamp->currentFrame(), 7);
}

TEST_F(ElecLampAndHolderTest, ItsSavedDamageIsTheTapHintAndABurntSaveBurnsAgainOnRestore) {
    auto lamp = std::make_shared<ElecLampAndHolder>();
    place(lamp);
    lamp->setWorkPower(3.5);
    // Taken while the burst plays (the step at the end of the touch that burnt
    // it), the record already holds where the burst ends.
    const Value early(lamp->getData());
    playOut();
    auto saved = lamp->getData();
    EXPECT_TRUE(saved->get("isDamage").toBoolean());
    // Frames count from zero, so the last one is numFrames() - 1.
    EXPECT_EQ(saved->get("animationCurrentFrame").toInt32(), lamp->animation->numFrames() - 1);
    EXPECT_TRUE(early.get("isDamage").toBoolean());
    EXPECT_EQ(early.get("animationCurrentFrame").toInt32(), saved->get("animationCurrentFrame").toInt32());

    auto restored = std::make_shared<ElecLampAndHolder>();
    place(restored);
    restored->setData(Value(saved));
    EXPECT_TRUE(restored->isDamage);
    EXPECT_FALSE(restored->lamp->visible());
    EXPECT_EQ(restored->animation->parent(), restored.get());
    // Restoring a burnt record queues a solve just as burning does, so the circuit is worked out
    // again without this lamp.
    EXPECT_EQ(restored->pendingBurnSolves(), 1u);

    // Repair forgets the burnt record without touching the saved one.
    restored->repairE();
    EXPECT_FALSE(restored->isDamage);
    // The live record and the saved one must differ after the repair, otherwise a later step back
    // to the saved state would bring back an intact lamp.
    EXPECT_FALSE(restored->objectData.get("isDamage").toBoolean());
    EXPECT_TRUE(saved->get("isDamage").toBoolean());
}

TEST_F(ElecLampAndHolderTest, ABurntOneAlwaysBurstsAndAnUnusableRecordRestoresOptionZero) {
    auto lamp = std::make_shared<ElecLampAndHolder>();
    place(lamp);
    auto record = platform::lang::Object::make();
    record->set("isDamage", Value(true));
    lamp->objectData = Value(record);
    lamp->setWorkPower(5);
    EXPECT_TRUE(lamp->animation->isPlaying()) << "even when its record says it was burnt";

    // One index past the end of the seven options, one below zero and one that is no number.
    for (const Value& index : {Value(40), Value(-1), Value("x")}) {
        auto fresh = std::make_shared<ElecLampAndHolder>();
        // Starting from option 6 makes the check meaningful: a restore that merely left the rating
        // alone would still show 100W,220V.
        fresh->deassignData(fresh->numerical.asArray()->get(6).get("data"));
        auto obj = platform::lang::Object::make();
        obj->set("numIndex", index);
        obj->set("lampVisible", Value(true));
        EXPECT_NO_THROW(fresh->setData(Value(obj)));
        EXPECT_EQ(*fresh->label->text(), "0.75W,2.5V");
        EXPECT_TRUE(fresh->lamp->visible());
    }
}
