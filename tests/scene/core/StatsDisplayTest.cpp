// The statistics display: what it shows on being added, how it counts frames
// and refreshes, and that it draws in a batch of its own.
#include "scene/core/StatsDisplay.h"
#include "scene/RenderTestKit.h"
#include "scene/SceneTestObjects.h"
#include "scene/core/RenderSupport.h"
#include "scene/display/Quad.h"
#include "scene/display/QuadBatch.h"
#include "scene/text/TextField.h"

#include <gtest/gtest.h>

using scene::core::StatsDisplay;

namespace {

class StatsDisplays : public ::testing::Test {
  protected:
    StatsDisplays() : current(stage.get()) {}

    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::string text = stats->textField()->text(), line;
        for (char c : text + "\n") {
            if (c == '\n') {
                result.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return result;
    }
    void frames(int count, double seconds) {
        for (int i = 0; i < count; ++i)
            stage->advanceTime(seconds);
    }

    scene_test::RecordingDriver driver;
    std::shared_ptr<scene::display::Stage> stage = std::make_shared<scene::display::Stage>(400, 300);
    scene_test::CurrentStage current;
    std::shared_ptr<StatsDisplay> stats = StatsDisplay::create();
};

} // namespace

TEST_F(StatsDisplays, ShowsZeroRateAndTheUnadjustedDrawCountWhenAdded) {
    stats->setDrawCount(7);
    stage->addChild(stats);
    auto shown = lines();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "FPS: 0.0");
    EXPECT_EQ(shown[1].rfind("MEM: ", 0), 0u);
    EXPECT_EQ(shown[2], "DRW: 7");
    EXPECT_EQ(stats->textField()->fontName(), "mini");
    EXPECT_EQ(stats->blendMode(), "none");
}

TEST_F(StatsDisplays, RefreshesAfterMoreThanHalfASecondOfFrames) {
    stage->addChild(stats);
    stats->setDrawCount(7);
    frames(4, 0.125);
    EXPECT_EQ(lines()[0], "FPS: 0.0");
    frames(1, 0.125);
    EXPECT_EQ(lines()[0], "FPS: 8.0");
    EXPECT_EQ(lines()[2], "DRW: 5"); // its own two draw calls left out
    EXPECT_DOUBLE_EQ(stats->fps(), 8.0);
    // The counters start again: five more frames before the next refresh.
    frames(2, 0.25);
    EXPECT_EQ(lines()[0], "FPS: 8.0");
    frames(1, 0.25);
    EXPECT_EQ(lines()[0], "FPS: 4.0");
}

TEST_F(StatsDisplays, FiguresLoseTheirDecimalFromOneHundredOn) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {{0, "0.0"},   {59.84, "59.8"}, {99.94, "99.9"},
                 {100, "100"}, {150.4, "150"},  {1234.5, "1235"}};
    for (const auto& c : cases)
        EXPECT_EQ(StatsDisplay::formatFigure(c.value), c.shown) << c.value;
}

TEST_F(StatsDisplays, CountsOnlyWhileOnTheStage) {
    stage->addChild(stats);
    frames(2, 0.2);
    stats->removeFromParent();
    frames(10, 0.2);
    EXPECT_EQ(lines()[0], "FPS: 0.0");
    // Added again, it starts from zero: the 0.4 s counted before are gone.
    stage->addChild(stats);
    frames(4, 0.125);
    EXPECT_EQ(lines()[0], "FPS: 0.0");
    frames(1, 0.125);
    EXPECT_EQ(lines()[0], "FPS: 8.0");
}

TEST_F(StatsDisplays, DrawsInABatchOfItsOwn) {
    scene::core::RenderSupport support;
    support.nextFrame();
    scene::display::Quad quad(10, 10, 0xFF0000);
    support.batchQuad(quad, 1.0);
    stage->addChild(stats);
    stats->render(support, 1.0);
    // The red quad alone, then the black box (which would have joined the red
    // quad's batch), then the text's own batch.
    EXPECT_EQ(support.drawCount(), 3);
    support.finishQuadBatch();
    EXPECT_EQ(support.drawCount(), 3);
}
