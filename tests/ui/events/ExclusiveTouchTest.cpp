/*
 * Checks that a touch, known by its id, can be claimed by one display object at a time. The
 * fixture puts two quads on a stage, feeds touches through a processor and counts the change
 * events of the stage's registry. A successful claim and an explicit removal are announced, while
 * refused claims and the end of a touch are silent. Claimants have to be on the stage and are not
 * kept alive by their claim.
 */
#include "ui/events/ExclusiveTouch.h"

#include "platform/lang/Error.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/events/Event.h"
#include "scene/events/TouchPhase.h"
#include "scene/events/TouchProcessor.h"
#include "support/ListenerSpy.h"

#include <gtest/gtest.h>

namespace {

using platform::lang::ArgumentError;
using scene::events::TouchPhase;
using ui::events::ExclusiveTouch;

class ExclusiveTouchTest : public testing::Test {
  protected:
    void SetUp() override {
        stage->addChild(target);
        stage->addChild(other);
        registry->addEventListener(scene::events::Event::CHANGE, spy.listener("change", 2));
    }
    // The registry is looked up by stage pointer, so its entry is dropped before the stage goes
    // away.
    void TearDown() override { ExclusiveTouch::disposeForStage(stage.get()); }

    // Touch `id` pressed and released over the target, in one frame each.
    void tap(int id) {
        // Press and release are advanced separately, so the stage sees the touch begin before it
        // ends.
        processor->enqueue(id, TouchPhase::BEGAN, 5, 5);
        processor->advanceTime(0.016);
        processor->enqueue(id, TouchPhase::ENDED, 5, 5);
        processor->advanceTime(0.016);
    }

    // The stage comes first because the processor and the registry are built from it, in
    // declaration order.
    std::shared_ptr<scene::display::Stage> stage = std::make_shared<scene::display::Stage>(200, 200);
    std::shared_ptr<scene::display::Quad> target = std::make_shared<scene::display::Quad>(50, 50);
    std::shared_ptr<scene::display::Quad> other = std::make_shared<scene::display::Quad>(10, 10);
    std::shared_ptr<scene::events::TouchProcessor> processor =
        std::make_shared<scene::events::TouchProcessor>(stage);
    std::shared_ptr<ExclusiveTouch> registry = ExclusiveTouch::forStage(stage.get());
    test::ListenerSpy spy;
};

TEST_F(ExclusiveTouchTest, FirstClaimWinsUntilTheTouchEndsAndTheEndIsSilent) {
    EXPECT_TRUE(registry->claimTouch(1, target.get()));
    // Even the holder cannot claim the touch a second time.
    EXPECT_FALSE(registry->claimTouch(1, target.get()));
    EXPECT_FALSE(registry->claimTouch(1, other.get()));
    EXPECT_EQ(registry->getClaim(1), target);
    EXPECT_EQ(spy.calls().size(), 1u);
    // The listener's second argument is the event's data, here the id of the claimed touch.
    EXPECT_EQ(spy.calls()[0].args[1].toInt32(), 1);

    // No registry method is called here: the registry notices the end of the touch by itself and
    // frees the id.
    tap(1);
    EXPECT_EQ(registry->getClaim(1), nullptr);
    EXPECT_EQ(spy.calls().size(), 1u);
    EXPECT_TRUE(registry->claimTouch(1, other.get()));
}

TEST_F(ExclusiveTouchTest, RemovingAClaimAnnouncesItAndBadArgumentsChangeNothing) {
    registry->claimTouch(2, target.get());
    registry->removeClaim(2);
    // A negative id is ignored here, whereas claimTouch and getClaim throw for it. The two events
    // counted are the claim and its removal.
    registry->removeClaim(-1);
    EXPECT_EQ(registry->getClaim(2), nullptr);
    EXPECT_EQ(spy.calls().size(), 2u);

    auto offStage = std::make_shared<scene::display::Quad>(10, 10);
    EXPECT_THROW(registry->claimTouch(3, nullptr), ArgumentError);
    EXPECT_THROW(registry->claimTouch(3, offStage.get()), ArgumentError);
    EXPECT_THROW(registry->claimTouch(-1, target.get()), ArgumentError);
    EXPECT_THROW(registry->getClaim(-1), ArgumentError);
    // The refused claims on touch 3 left nothing behind.
    EXPECT_EQ(registry->getClaim(3), nullptr);
}

TEST_F(ExclusiveTouchTest, AClaimantThatDiesHoldsNothing) {
    auto brief = std::make_shared<scene::display::Quad>(10, 10);
    stage->addChild(brief);
    registry->claimTouch(4, brief.get());
    brief->removeFromParent();
    // This drops the last owner, so the claim must not hold the quad. The touch is then free again
    // without removeClaim.
    brief.reset();
    EXPECT_EQ(registry->getClaim(4), nullptr);
    EXPECT_TRUE(registry->claimTouch(4, target.get()));
}

TEST_F(ExclusiveTouchTest, OneRegistryPerStageUntilItIsDisposed) {
    EXPECT_EQ(ExclusiveTouch::forStage(stage.get()), registry);
    ExclusiveTouch::disposeForStage(stage.get());
    // The fixture still holds the old registry, so the new one cannot reuse its address and the
    // comparison is reliable.
    EXPECT_NE(ExclusiveTouch::forStage(stage.get()), registry);
    EXPECT_THROW(ExclusiveTouch::forStage(nullptr), ArgumentError);
}

} // namespace
