#include "laboratory/utils/LoopDrag.h"

#include "laboratory/LabTestKit.h"
#include "scene/display/Quad.h"

#include <string>
#include <vector>

namespace {

using laboratory::utils::LoopDrag;
using scene::display::DisplayObjectPtr;

// A 208-wide area at x 0 of the stage with a ring of 208-wide items laid out
// from x 0, and the callbacks written to a log.
class LoopDragTest : public testing::Test {
  protected:
    void makeRing(int n, double gap = 0) {
        bg->setTouchable(true);
        stage.stage->addChild(bg);
        for (int i = 0; i < n; ++i) {
            auto item = std::make_shared<scene::display::Quad>(208, 73);
            item->setTouchable(false);
            item->setX(i * 208);
            if (i == 3) item->setName("three"); // named items keep their names
            stage.stage->addChild(item);
            items.push_back(item);
        }
        drag = std::make_shared<LoopDrag>(
            bg, items[0], items, gap,
            [this](const DisplayObjectPtr& d) { log.push_back("done " + d->name()); },
            [this](const DisplayObjectPtr& d, double p) { progress.push_back(p); });
    }
    std::string name(int i) const { return items[i]->name(); }

    labtest::TouchStage stage;
    std::shared_ptr<scene::display::Quad> bg = std::make_shared<scene::display::Quad>(208, 73);
    std::vector<DisplayObjectPtr> items;
    std::shared_ptr<LoopDrag> drag;
    std::vector<std::string> log;
    std::vector<double> progress;
};

TEST_F(LoopDragTest, StepsBringInTheNeighbourAndSnapItToTheCentre) {
    makeRing(5);
    EXPECT_EQ(name(0), "vireldo0");
    drag->buttonTriggered(LoopDrag::LEFT);
    EXPECT_EQ(drag->currentDisplayObject(), items[1]);
    stage.frame(150);
    EXPECT_GT(items[1]->x(), 0);
    EXPECT_LT(items[1]->x(), 208);
    EXPECT_EQ(items[0]->x(), items[1]->x() - 208) << "the neighbours follow";
    stage.frame(200);
    EXPECT_EQ(items[1]->x(), 0);
    EXPECT_EQ(log, std::vector<std::string>{"done vireldo1"});
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1);

    // "right" from the first item brings in the last one from the left; a
    // second step during the snap stops it, and only the last snap reports.
    log.clear();
    drag->buttonTriggered(LoopDrag::RIGHT);
    stage.frame(100);
    const double first = items[0]->x();
    EXPECT_LT(first, 0);
    drag->buttonTriggered(LoopDrag::RIGHT);
    EXPECT_EQ(drag->currentDisplayObject(), items[4]);
    EXPECT_EQ(items[4]->x(), first - 208);
    stage.frame(400);
    EXPECT_EQ(items[4]->x(), 0);
    EXPECT_EQ(log, std::vector<std::string>{"done vireldo4"});
    EXPECT_EQ(name(3), "three");
}

TEST_F(LoopDragTest, ASingleItemGoesRightAndComesBack) {
    makeRing(1, 10);
    drag->buttonTriggered(LoopDrag::LEFT);
    EXPECT_EQ(items[0]->x(), 218);
    stage.frame(400);
    EXPECT_EQ(items[0]->x(), 0);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(LoopDragTest, DraggingPastTheCentreHandsTheMiddleOver) {
    makeRing(5);
    stage.press(100, 30);
    stage.move(103, 30); // inside the dead zone: nothing moves
    EXPECT_EQ(items[0]->x(), 0);
    stage.move(130, 30); // the whole distance from the touch-down
    EXPECT_EQ(items[0]->x(), 30);
    EXPECT_EQ(items[4]->x(), 30 - 208);
    stage.move(160, 30); // centre 134 passed 104 + 22: the previous item takes over
    EXPECT_EQ(drag->currentDisplayObject(), items[4]);
    stage.release(160, 30);
    stage.frame(400);
    EXPECT_EQ(items[4]->x(), 0);
    EXPECT_EQ(log, std::vector<std::string>{"done vireldo4"});
}

TEST_F(LoopDragTest, ATapRecentresWithBothCallbacks) {
    makeRing(3);
    stage.press(100, 30);
    stage.release(100, 30);
    stage.frame(400);
    EXPECT_EQ(log, std::vector<std::string>{"done vireldo0"});
    EXPECT_FALSE(progress.empty());
}

TEST_F(LoopDragTest, AStoppedCarouselIgnoresTouchesAndItsSnapReportsNothing) {
    makeRing(3);
    drag->buttonTriggered(LoopDrag::LEFT);
    stage.frame(100);
    drag->stopSnap();
    drag->stopDrag();
    const double stoppedAt = items[1]->x();
    stage.frame(400);
    stage.press(100, 30);
    stage.move(160, 30);
    stage.release(160, 30);
    stage.frame(400);
    EXPECT_EQ(items[1]->x(), stoppedAt);
    EXPECT_TRUE(log.empty());
}

} // namespace
