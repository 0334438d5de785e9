/*
 * Checks the order and timing in which invalid controls are redrawn: shallowest first, once per
 * pass, with controls queued during a pass either joining it or waiting for the next. Most cases
 * put controls at a chosen depth in the fixture's scene, run a frame and compare the log into
 * which the controls write their names. New controls start out invalid, so cases about later
 * changes first run a frame and clear the log. One case drives a free-standing queue by hand to
 * decide exactly when a pass happens.
 */
#include "ui/core/ValidationQueue.h"

#include "scene/display/Sprite.h"
#include "ui/UiTestKit.h"
#include "ui/utils/display/getDisplayObjectDepthFromStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using scene::display::Sprite;
using testing::ElementsAre;
using ui::core::ValidationQueue;
using ui_test::TestControl;

class ValidationQueueTest : public testing::Test {
  protected:
    // A control named `name` at `depth` below the stage (through plain sprites).
    std::shared_ptr<TestControl> controlAt(int depth, const std::string& name) {
        // The loop adds depth - 1 sprites. For depth 3 the sprites sit at 1 and 2 and the control
        // at 3; for depth 1 the control goes straight onto the stage.
        std::shared_ptr<scene::display::DisplayObjectContainer> parent = scene.recording.driver->stage();
        for (int i = 1; i < depth; ++i) {
            auto holder = std::make_shared<Sprite>();
            parent->addChild(holder);
            parent = holder;
        }
        auto control = TestControl::make(name, &log);
        parent->addChild(control);
        return control;
    }

    ui_test::UiScene scene;
    std::vector<std::string> log;
};

TEST_F(ValidationQueueTest, ValidatesShallowestFirstAndEachControlOnce) {
    // Created out of depth order, so the expected c1, c2, c3 can come from sorting alone.
    auto c3 = controlAt(3, "c3");
    auto c1 = controlAt(1, "c1");
    auto c2 = controlAt(2, "c2");
    // Two invalidations with different flags must still give one log entry.
    c1->invalidate("size");
    c1->invalidate("data");
    scene.frame();
    EXPECT_THAT(log, ElementsAre("c1", "c2", "c3"));
    log.clear();
    scene.frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(ValidationQueueTest, ControlInvalidatedDuringAPassJoinsItInDepthOrder) {
    auto a1 = controlAt(1, "a1");
    auto a2 = controlAt(2, "a2");
    auto a3 = controlAt(3, "a3");
    auto late2 = controlAt(2, "late2");
    scene.frame();
    log.clear();
    // late2 becomes invalid while a1 is drawn. It lands behind a2, which has the same depth and
    // was queued earlier, and ahead of the deeper a3.
    a1->onDraw = [&](TestControl&) { late2->invalidate("data"); };
    for (auto& c : {a3, a2, a1})
        c->invalidate("data");
    scene.frame();
    EXPECT_THAT(log, ElementsAre("a1", "a2", "late2", "a3"));
}

TEST_F(ValidationQueueTest, DelayedControlWaitsForTheNextPassAndPassesNeverNest) {
    // No scene drives this queue, so a pass runs just where advanceTime is called below.
    auto queue = std::make_shared<ValidationQueue>(nullptr);
    auto control = TestControl::make("c", &log);
    auto other = TestControl::make("other", &log);
    bool first = true;
    control->onDraw = [&](TestControl&) {
        if (!first) return;
        first = false;
        // The true argument holds the control back for the next pass. The nested advanceTime must
        // not draw it either, so the first pass logs "c" alone.
        queue->addControl(other, true);
        queue->advanceTime(0); // re-entrant: nothing happens
    };
    other->invalidate();
    control->invalidate();
    queue->addControl(control, false);
    queue->advanceTime(0);
    EXPECT_THAT(log, ElementsAre("c"));
    queue->advanceTime(0);
    EXPECT_THAT(log, ElementsAre("c", "other"));
    queue->advanceTime(0); // empty: nothing at all
    EXPECT_FALSE(queue->isValidating());
}

TEST_F(ValidationQueueTest, RemovedControlIsValidatedFirstDestroyedAndDisposedOnesAreSkipped) {
    auto shallow = controlAt(1, "shallow");
    auto removed = controlAt(3, "removed");
    auto disposed = controlAt(2, "disposed");
    auto destroyed = controlAt(2, "destroyed");
    scene.frame();
    log.clear();
    for (auto& c : {shallow, removed, disposed, destroyed})
        c->invalidate("data");
    // Leaving the stage sets the depth to -1, which sorts ahead of depth 1. That is why "removed"
    // comes before "shallow" in the log.
    removed->removeFromParent();
    EXPECT_EQ(removed->depth(), -1);
    disposed->dispose();
    // The control is still queued when its last owner lets go. The weak pointer expiring proves
    // that the queue does not keep its controls alive.
    std::weak_ptr<TestControl> watch = destroyed;
    destroyed->removeFromParent();
    destroyed.reset();
    ASSERT_TRUE(watch.expired());
    scene.frame();
    EXPECT_THAT(log, ElementsAre("removed", "shallow"));
}

TEST_F(ValidationQueueTest, ThrowingDrawEndsThePassAndTheRestIsValidatedNextFrame) {
    auto bad = controlAt(1, "bad");
    auto later = controlAt(2, "later");
    auto delayed = controlAt(3, "delayed");
    scene.frame();
    log.clear();
    bool fail = true;
    bad->onDraw = [&](TestControl&) {
        // The control is already queued by its own invalidation, so this adds it a second time. It
        // must still be drawn once.
        scene.queue()->addControl(delayed, true);
        if (fail) throw ui_test::DrawFailure();
    };
    delayed->invalidate("data");
    bad->invalidate("data");
    later->invalidate("data");
    EXPECT_THROW(scene.queue()->advanceTime(0), ui_test::DrawFailure);
    // If the flag stayed set after the throw, the next pass would be taken for a nested one and do
    // nothing.
    EXPECT_FALSE(scene.queue()->isValidating());
    // The failed control already counts as valid, so the next frame does not retry it. Its one log
    // entry comes from the pass that threw.
    EXPECT_FALSE(bad->isInvalid());
    fail = false;
    scene.frame();
    EXPECT_THAT(log, ElementsAre("bad", "later", "delayed"));
    // The failed control draws again on its next change.
    log.clear();
    bad->invalidate("data");
    scene.frame();
    EXPECT_THAT(log, ElementsAre("bad"));
}

TEST_F(ValidationQueueTest, OneQueuePerDriver) {
    EXPECT_EQ(ValidationQueue::forSceneDriver(nullptr), nullptr);
    auto queue = scene.queue();
    EXPECT_EQ(queue, scene.queue());
    ui_test::UiScene other;
    EXPECT_NE(other.queue(), queue);
}

TEST_F(ValidationQueueTest, QueueJoinsTheJugglerWithItsFirstControlAndLeavesOnDispose) {
    auto queue = scene.queue();
    auto& juggler = scene.recording.driver->mainJuggler();
    // Asking for the queue does not register it with the juggler; putting the first control on the
    // stage does.
    EXPECT_FALSE(juggler.contains(queue.get()));
    controlAt(1, "c");
    EXPECT_TRUE(juggler.contains(queue.get()));
    queue->dispose();
    EXPECT_FALSE(juggler.contains(queue.get()));
}

TEST(DisplayObjectDepthFromStage, CountsParentsUpToTheStage) {
    ui_test::UiScene scene;
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    outer->addChild(inner);
    using ui::utils::display::getDisplayObjectDepthFromStage;
    // Without a stage at the top of the parent chain the depth is -1, not the number of parents.
    EXPECT_EQ(getDisplayObjectDepthFromStage(*inner), -1);
    scene.stage().addChild(outer);
    EXPECT_EQ(getDisplayObjectDepthFromStage(scene.stage()), 0);
    EXPECT_EQ(getDisplayObjectDepthFromStage(*outer), 1);
    EXPECT_EQ(getDisplayObjectDepthFromStage(*inner), 2);
}

} // namespace
