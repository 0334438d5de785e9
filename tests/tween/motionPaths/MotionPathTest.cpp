/*
 * Exercises a path that carries targets along with it. The path keeps a linked list of followers,
 * each with a progress of its own, and a change of the path's progress shifts them by the same
 * amount before the shape is updated. A recording subclass stands in for a real shape, so the
 * cases can count updates and see what was rendered without any geometry. The later cases cover
 * the upkeep of the list when followers leave or change paths, and the display changes that must
 * trigger an update.
 */
#include "tween/motionPaths/MotionPath.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tween::test {
namespace {

using motionPaths::MotionPath;
using motionPaths::PathFollower;
using platform::lang::Array;
using platform::lang::Object;
using platform::lang::Value;

// A path shape that records its hooks.
class RecordingPath : public MotionPath {
  public:
    void update(const Value&) override { ++updates; }
    // Keeps the target and its progress in call order, which lets a test see the direction in
    // which the list was walked.
    void renderObjectAt(const Value& target, double progress, bool, double) override {
        rendered.push_back({target, progress});
    }
    int updates = 0;
    std::vector<std::pair<Value, double>> rendered;
};

// Returns a new object on each call, so targets can be told apart by identity although they have
// no content.
Value thing() {
    return Value(Object::make());
}

TEST(MotionPath, StartsEmptyWithTheDefaultLine) {
    MotionPath path;
    EXPECT_EQ(path.progress(), 0);
    EXPECT_EQ(path.rawProgress(), 0);
    EXPECT_TRUE(path.followers().empty());
    EXPECT_EQ(path._thickness, 1);
    EXPECT_EQ(path._color, 0x666666u);
    EXPECT_EQ(path._lineAlpha, 1);
    EXPECT_FALSE(path._pixelHinting);
    EXPECT_EQ(path._scaleMode, "none");
    EXPECT_TRUE(path._caps.isNull());
    EXPECT_TRUE(path._joints.isNull());
    EXPECT_EQ(path._miterLimit, 3);
}

TEST(MotionPath, ProgressWrapsAndCountsLaps) {
    // The steps share one path and depend on their order. Writes outside 0 to 1 set the lap count,
    // while writes within it keep the laps so far: after 2.75, writing 0.5 gives a raw 2.5, and
    // writing 1 gives 3. Whole numbers such as 2 and -1 read as 1 and not 0, and -0.25 wraps to
    // 0.75.
    struct Step {
        double write, progress, raw;
    } steps[] = {{1.25, 0.25, 1.25}, {2, 1, 2},          {-0.25, 0.75, -0.25},
                 {-1, 1, -1},        {2.75, 0.75, 2.75}, {0.5, 0.5, 2.5},
                 {0, 0, 2},          {1, 1, 3}};
    MotionPath path;
    for (auto& s : steps) {
        path.setProgress(s.write);
        EXPECT_EQ(path.progress(), s.progress) << s.write;
        EXPECT_EQ(path.rawProgress(), s.raw) << s.write;
    }

    PathFollower f(thing());
    struct Step2 {
        // Followers obey the same rule through setRawProgress(): 2.6 sets two laps, so 0.3 then
        // reads 2.3 raw.
        double write, progress, raw;
    } followerSteps[] = {{1.5, 0.5, 1.5}, {-0.5, 0.5, -0.5}, {3, 1, 3}, {2.6, 0.6, 2.6}, {0.3, 0.3, 2.3}};
    for (auto& s : followerSteps) {
        f.setRawProgress(s.write);
        EXPECT_NEAR(f.progress(), s.progress, 1e-12) << s.write;
        EXPECT_NEAR(f.rawProgress(), s.raw, 1e-12) << s.write;
    }
}

TEST(MotionPath, MovingThePathMovesEveryFollower) {
    auto path = std::make_shared<RecordingPath>();
    path->setProgress(0.5);
    auto a = path->addFollower(thing(), 0.25);
    auto b = path->addFollower(thing(), 0.875);
    // Read after the followers were added, so that updates caused by adding them do not count.
    int updates = path->updates;
    // Shifts both followers by 0.75 - 0.5 = 0.25. The second goes from 0.875 to 1.125, which reads
    // as 0.125 on its second lap.
    path->setProgress(0.75);
    EXPECT_EQ(a->progress(), 0.5);
    EXPECT_EQ(b->progress(), 0.125);
    EXPECT_EQ(a->rawProgress(), 0.5);
    EXPECT_EQ(b->rawProgress(), 1.125);
    // One update serves the whole move, however many followers were shifted.
    EXPECT_EQ(path->updates, updates + 1);
}

TEST(MotionPath, DistributeKeepsArrayOrder) {
    auto path = std::make_shared<RecordingPath>();
    std::vector<Value> targets = {thing(), thing(), thing(), thing(), thing()};
    // Five targets over the default range are 1 / (5 - 1) = 0.25 apart, so the first sits at 0 and
    // the last at 1.
    path->distribute(Value(Array::make(targets)));
    auto followers = path->followers();
    ASSERT_EQ(followers.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(followers[i]->target.identity(), targets[i].identity());
        EXPECT_EQ(followers[i]->progress(), 0.25 * static_cast<double>(i));
    }
    EXPECT_EQ(path->targets()[4].identity(), targets[4].identity());
    EXPECT_EQ(path->rendered.back().first.identity(), targets[0].identity()); // walked from the end

    RecordingPath one;
    Value only = thing();
    // A single target has no gap to divide the range by and is placed at the lower bound.
    one.distribute(Value(Array::make({only})), 0.3);
    EXPECT_EQ(one.getFollower(only)->progress(), 0.3);

    RecordingPath wrapped;
    wrapped.distribute(Value(Array::make({thing(), thing()})), 0, 2);
    for (auto& f : wrapped.followers())
        EXPECT_EQ(f->progress(), 0); // 2 normalises to 0, not 1
}

TEST(MotionPath, AddingAFollowerTwiceUpdatesItInPlace) {
    auto path = std::make_shared<RecordingPath>();
    Value a = thing();
    auto first = path->addFollower(a, 0.5);
    // The target already has a follower, so that one is reused. The rotation settings are taken
    // over, but the new progress of 0.9 is ignored.
    auto second = path->addFollower(a, 0.9, true, 45);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second->autoRotate);
    EXPECT_EQ(second->rotationOffset, 45);
    EXPECT_EQ(second->progress(), 0.5);
    EXPECT_EQ(path->followers().size(), 1u);
}

TEST(MotionPath, RemovingFollowers) {
    auto path = std::make_shared<RecordingPath>();
    Value a = thing(), b = thing(), c = thing();
    path->addFollower(a);
    path->addFollower(b);
    // New followers go to the front, so the list now reads c, b, a.
    auto head = path->addFollower(c);
    EXPECT_EQ(path->getFollower(thing()), nullptr);
    path->removeFollower(thing()); // nothing to remove
    path->removeFollower(c);
    // The link back to the path must be cleared, because the test still holds the follower after
    // it has left the list.
    EXPECT_EQ(head->path, nullptr);
    ASSERT_EQ(path->targets().size(), 2u);
    EXPECT_EQ(path->targets()[0].identity(), b.identity());
    path->removeFollower(a); // the tail
    EXPECT_EQ(path->targets().size(), 1u);
    // With the tail gone, b is both first and last, and its next link must not point to the
    // removed follower.
    EXPECT_EQ(path->_rootFollower->cachedNext, nullptr);
    path->removeAllFollowers();
    EXPECT_TRUE(path->followers().empty());
}

// A follower moved to another path leaves its old path's list first, so both
// lists stay whole.
TEST(MotionPath, AFollowerMovesBetweenPathsCleanly) {
    auto first = std::make_shared<RecordingPath>();
    auto second = std::make_shared<RecordingPath>();
    Value a = thing(), b = thing(), c = thing();
    first->addFollower(a);
    // Sits between c and a in the list, so moving it away has to repair the links on both sides.
    auto moving = first->addFollower(b);
    first->addFollower(c);
    second->addFollower(thing());

    // The follower itself is passed instead of its target, and it is moved rather than wrapped in
    // a second follower.
    second->addFollower(Value(moving), 0.4);
    EXPECT_EQ(moving->path, second.get());
    ASSERT_EQ(first->targets().size(), 2u);
    EXPECT_EQ(first->targets()[0].identity(), c.identity());
    EXPECT_EQ(first->targets()[1].identity(), a.identity());
    // The targets above were read through the forward links. This checks the backward one, from a
    // to c.
    EXPECT_EQ(first->_rootFollower->cachedNext->cachedPrev, first->_rootFollower.get());
    EXPECT_EQ(second->followers().size(), 2u);
    EXPECT_EQ(second->followers()[0], moving);

    first->removeFollower(Value(moving)); // not first's any more: left alone
    EXPECT_EQ(moving->path, second.get());
    EXPECT_EQ(second->followers().size(), 2u);

    first.reset(); // a dying path lets its followers go
    EXPECT_EQ(moving->path, second.get());
}

TEST(MotionPath, DisplaySettersUpdateTheShape) {
    auto path = std::make_shared<RecordingPath>();
    // Lowered by hand so that the test can see which setters raise it. Moving the shape does not,
    // but changing its visibility does.
    path->_redrawLine = false;
    path->setX(5);
    EXPECT_EQ(path->updates, 1);
    EXPECT_FALSE(path->_redrawLine);
    Value(path).set("visible", false);
    EXPECT_EQ(path->updates, 2);
    EXPECT_TRUE(path->_redrawLine);
    // The final argument suppresses the redraw, so the count stays at 2.
    path->lineStyle(2, 0xFF0000, 0.5, false, "normal", Value::null(), Value::null(), 3, true);
    EXPECT_EQ(path->updates, 2);
    // Dispatched by hand, so the path's listener is tested without a stage.
    path->dispatchEvent(std::make_shared<platform::events::Event>(platform::events::Event::ADDED_TO_STAGE));
    EXPECT_EQ(path->updates, 3);

    // Tweened by name.
    Value(path).set("progress", 1.5);
    EXPECT_EQ(path->progress(), 0.5);
}

TEST(MotionPath, RedrawsWhenReachedAsADisplayObject) {
    auto path = std::make_shared<RecordingPath>();
    // The setters are called through the base type, as code that knows just a display object would
    // call them. They must still reach the path's own versions, or the shape would not follow.
    platform::display::DisplayObject& base = *path;
    path->_redrawLine = false;
    int before = path->updates;
    base.setX(1);
    base.setY(2);
    base.setRotation(30);
    base.setScaleX(2);
    base.setScaleY(3);
    // One update for each of the five setters above. Visibility then adds the sixth and also asks
    // for the line to be redrawn.
    EXPECT_EQ(path->updates, before + 5);
    EXPECT_DOUBLE_EQ(path->x(), 1);
    EXPECT_DOUBLE_EQ(path->rotation(), 30);
    base.setVisible(false);
    EXPECT_TRUE(path->_redrawLine);
    EXPECT_EQ(path->updates, before + 6);
}

TEST(MotionPath, RedrawsWhenItJoinsTheStage) {
    auto stage = std::make_shared<platform::display::Stage>();
    auto holder = platform::display::Sprite::make();
    auto path = std::make_shared<RecordingPath>();
    holder->addChild(path);
    EXPECT_EQ(path->updates, 0); // not on the stage yet
    // The path is a grandchild of the stage here, so joining through its parent has to count as
    // well.
    stage->addChild(holder);
    EXPECT_EQ(path->updates, 1);
    // Leaving causes no update, but coming back does, which takes the count from 1 to 2.
    stage->removeChild(holder);
    stage->addChild(holder);
    EXPECT_EQ(path->updates, 2);
}

} // namespace
} // namespace tween::test
