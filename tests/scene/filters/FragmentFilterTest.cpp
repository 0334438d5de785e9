/*
 * Checks how a filter turns a displayed object into a chain of texture passes, by counting and
 * comparing what a recording driver and a probe filter saw. A test puts a leaf on the scene's
 * stage, gives it a probe filter and draws frames; the stage renders the leaf through its filter,
 * and each pass leaves a record of its input and target. Some tests call render or compile on the
 * filter directly instead. The pass records pile up over frames until a test clears them, so many
 * expected counts are running totals. The leaf itself issues no draw call, so the recorded
 * triangles come from the filters.
 */
#include "scene/filters/FragmentFilter.h"

#include "scene/SceneTestObjects.h"
#include "scene/display/QuadBatch.h"
#include "scene/filters/FilterTestKit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using filter_test::FilterScene;
using filter_test::Leaf;
using filter_test::Log;
using filter_test::ProbeFilter;
using platform::geom::Rectangle;
using scene_test::errorText;
using testing::ElementsAre;

namespace {

// GoogleTest builds a new fixture for each test, so stage, driver and draw counts start fresh and
// no filter state carries over.
class FragmentFilterTest : public ::testing::Test {
  protected:
    // The leaf is on the stage when this returns, which render and compile require of a filtered
    // object. A log passed in is kept as a plain pointer and must outlive the leaf's last render.
    std::shared_ptr<Leaf> addLeaf(double x, double y, double w = 100, double h = 50, Log* log = nullptr) {
        auto leaf = std::make_shared<Leaf>(w, h, log);
        leaf->setX(x);
        leaf->setY(y);
        scene.stage->addChild(leaf);
        return leaf;
    }

    FilterScene scene;
};

} // namespace

TEST_F(FragmentFilterTest, ModeDecidesWhereTheObjectIsDrawn) {
    const struct {
        std::string_view mode;
        std::vector<std::string> order;
    } cases[] = {
        {"above", {"object>screen", "object>texture", "pass0"}},
        {"below", {"object>texture", "pass0", "object>screen"}},
        {"replace", {"object>texture", "pass0"}},
    };
    for (const auto& c : cases) {
        Log log;
        auto leaf = addLeaf(10, 10, 100, 50, &log);
        auto filter = std::make_shared<ProbeFilter>(1, 1.0, &log);
        filter->setMode(c.mode);
        leaf->setFilter(filter);
        scene.renderFrame();
        EXPECT_EQ(log, c.order) << c.mode;
        // The stage would otherwise keep the leaf into the next case, where it would be drawn
        // again and write to a log that has gone out of scope.
        leaf->removeFromParent(true);
    }
}

TEST_F(FragmentFilterTest, PassesTakeTurnsWithTwoTexturesAndTheLastDrawsToTheTarget) {
    auto leaf = addLeaf(10, 10);
    auto filter = std::make_shared<ProbeFilter>(3);
    leaf->setFilter(filter);
    scene.renderFrame();

    ASSERT_EQ(filter->passes.size(), 3u);
    // The probe keeps bare addresses of the base textures, so inputs and targets can be compared:
    // pass 0 reads a and writes b, pass 1 reads b and writes a, pass 2 reads a and writes to the
    // back buffer, recorded as null.
    const void* a = filter->passes[0].input;
    const void* b = filter->passes[1].input;
    EXPECT_NE(a, b);
    EXPECT_EQ(filter->passes[2].input, a);
    EXPECT_EQ(filter->passes[0].target, b);
    EXPECT_EQ(filter->passes[1].target, a);
    EXPECT_EQ(filter->passes[2].target, nullptr);
    // The object itself, then one draw call per pass.
    EXPECT_EQ(scene.support.drawCount(), 3);
    EXPECT_EQ(scene.gpu.drawnTriangles(), (std::vector<int>{2, 2, 2}));

    // One pass reads the only pass texture and writes to the back buffer.
    filter->setNumPasses(1);
    // Without this the three records of the first frame would still be counted.
    filter->passes.clear();
    scene.renderFrame();
    ASSERT_EQ(filter->passes.size(), 1u);
    EXPECT_EQ(filter->passes[0].target, nullptr);
}

TEST_F(FragmentFilterTest, PassTexturesArePowersOfTwoOfAtLeastTheMinimumSize) {
    const struct {
        double contentScale, resolution;
        double pixelsWide, pixelsHigh;
    } cases[] = {
        {1.0, 1.0, 128, 64}, // 100 x 50 points, at least 64 a side
        {2.0, 1.0, 256, 128},
        {0.5, 1.0, 64, 64}, // at least 128 points a side
        {1.0, 0.5, 64, 64},
    };
    for (const auto& c : cases) {
        // The scale is set through the driver's own stage, not the one holding the leaf: with a
        // back buffer 400 pixels wide, a width of 200 points gives a scale of 2. The leaf's 100 x
        // 50 points then need 200 x 100 pixels, rounded up to 256 x 128.
        scene.gpu.driver->stage()->setStageWidth(static_cast<int>(400 / c.contentScale));
        auto leaf = addLeaf(10, 10);
        auto filter = std::make_shared<ProbeFilter>(1, c.resolution);
        leaf->setFilter(filter);
        scene.renderFrame();
        ASSERT_EQ(filter->passes.size(), 1u);
        EXPECT_EQ(filter->passes[0].inputNativeWidth, c.pixelsWide) << c.contentScale << " " << c.resolution;
        EXPECT_EQ(filter->passes[0].inputNativeHeight, c.pixelsHigh) << c.contentScale << " " << c.resolution;
        leaf->removeFromParent(true);
    }
}

TEST_F(FragmentFilterTest, StackingFiltersFailsBeforeAnythingChanges) {
    auto leaf = addLeaf(10, 10);
    auto filter = std::make_shared<ProbeFilter>(2);
    auto& support = scene.support;
    // A render target that is already set stands for being inside another filter. The draw count
    // of 5 and the cleared call list give known values, so that any change made before the error
    // would show.
    support.setRenderTarget(scene::textures::Texture::empty(64, 64, true, false, true));
    support.raiseDrawCount(5);
    scene.gpu.context().clearCalls();

    EXPECT_EQ(errorText([&] { filter->render(*leaf, support, 1.0); }),
              "IllegalOperationError: It's currently not possible to stack filters! "
              "This limitation will be removed in a future Stage3D version.");
    EXPECT_EQ(support.drawCount(), 5);
    EXPECT_EQ(support.clipRectDepth(), 0);
    // Popping an empty matrix stack raises a RangeError. A find that may only match at position 0
    // tests that the text starts with that name.
    EXPECT_EQ(errorText([&] { support.popMatrix(); }).rfind("RangeError", 0), 0u) << "a matrix was pushed";
    EXPECT_TRUE(scene.gpu.context().calls().empty());
    EXPECT_TRUE(filter->passes.empty());
}

TEST_F(FragmentFilterTest, RefusesObjectsOffStageNoPassesAndNoResolution) {
    auto filter = std::make_shared<ProbeFilter>();
    Leaf loose(10, 10);
    EXPECT_EQ(errorText([&] { filter->render(loose, scene.support, 1.0); }),
              "Error: Filtered object must be on the stage.");
    EXPECT_EQ(errorText([&] { filter->compile(loose); }), "Error: Filtered object must be on the stage.");
    EXPECT_EQ(errorText([] { ProbeFilter none(0); }), "ArgumentError: At least one pass is required.");
    EXPECT_EQ(errorText([&] { filter->setResolution(0); }), "ArgumentError: Resolution must be > 0");
    // The refused value 0 has not replaced the resolution given at construction.
    EXPECT_EQ(filter->resolution(), 1.0);
}

TEST_F(FragmentFilterTest, NothingIsDrawnOffScreenOrForEmptyBoundsButOffScreenObjectsCanBeCached) {
    auto outside = addLeaf(500, 400);
    auto filter = std::make_shared<ProbeFilter>();
    outside->setFilter(filter);
    // The margins of 5 would turn these empty bounds into 10 x 10, but an object without any area
    // must still cost no pass.
    auto empty = addLeaf(10, 10, 0, 0);
    auto marginOnly = std::make_shared<ProbeFilter>();
    marginOnly->setMarginX(5);
    marginOnly->setMarginY(5);
    empty->setFilter(marginOnly);

    scene.renderFrame();
    EXPECT_TRUE(filter->passes.empty());
    EXPECT_TRUE(marginOnly->passes.empty());
    EXPECT_TRUE(scene.gpu.drawnTriangles().empty());

    // A cache does not clip to the stage.
    filter->cache();
    // Calling cache only asks for a cache; the passes run in this next frame, although the leaf at
    // (500, 400) lies outside the 400 x 300 stage.
    scene.renderFrame();
    EXPECT_EQ(filter->passes.size(), 1u);
    EXPECT_TRUE(filter->isCached());
}

TEST_F(FragmentFilterTest, ACacheRunsThePassesOnceUntilCleared) {
    auto leaf = addLeaf(10, 10);
    auto filter = std::make_shared<ProbeFilter>(2);
    leaf->setFilter(filter);
    filter->cache();
    EXPECT_TRUE(filter->isCached());

    for (int frame = 0; frame < 3; ++frame)
        scene.renderFrame();
    // Two passes in total, not six: the first frame filled the cache and the other two reused it.
    EXPECT_EQ(filter->passes.size(), 2u);
    // Later frames draw the cached image: one quad, no passes.
    scene.gpu.context().clearCalls();
    // Moving the object must not make the cache stale, since the cached image is placed in the
    // object's own coordinates.
    leaf->setX(50);
    scene.renderFrame();
    EXPECT_EQ(scene.gpu.drawnTriangles(), (std::vector<int>{2}));
    EXPECT_EQ(filter->passes.size(), 2u);

    filter->clearCache();
    EXPECT_FALSE(filter->isCached());
    scene.renderFrame();
    scene.renderFrame();
    // The 2 earlier passes plus 2 for each of two frames; the second frame shows that the cache
    // does not come back by itself.
    EXPECT_EQ(filter->passes.size(), 6u);
}

TEST_F(FragmentFilterTest, CompileGivesTheCacheOrTheOutputInTheObjectsCoordinates) {
    auto leaf = addLeaf(20, 30); // 100 x 50
    auto filter = std::make_shared<ProbeFilter>();
    filter->setMarginX(4);
    filter->setMarginY(4);
    filter->setOffsetX(3);
    leaf->setFilter(filter);

    // 108 x 58 with the margins, as power-of-two textures of 128 x 64, shifted by the offset.
    auto compiled = filter->compile(*leaf);
    ASSERT_EQ(compiled->numQuads(), 1);
    // The left edge is the margin plus the offset, -4 + 3 = -1, and the top is -4. The leaf's
    // position (20, 30) does not appear, because the result is relative to the leaf.
    EXPECT_EQ(compiled->getBounds(compiled.get()).toString(), Rectangle(-1, -4, 128, 64).toString());
    // The first result is still held here, so a new batch cannot reuse its address and pass for
    // the same one.
    EXPECT_NE(filter->compile(*leaf), compiled);
    EXPECT_FALSE(filter->isCached());

    filter->cache();
    scene.renderFrame();
    const auto cached = filter->compile(*leaf);
    EXPECT_EQ(filter->compile(*leaf), cached);
    EXPECT_EQ(cached->getBounds(cached.get()).toString(), Rectangle(-1, -4, 128, 64).toString());
}

TEST_F(FragmentFilterTest, ANewContextRebuildsProgramsBuffersAndTheCache) {
    auto leaf = addLeaf(10, 10);
    auto filter = std::make_shared<ProbeFilter>();
    leaf->setFilter(filter);
    filter->cache();
    scene.renderFrame();
    EXPECT_EQ(filter->programsCreated, 1);
    EXPECT_EQ(filter->passes.size(), 1u);

    scene.gpu.loseAndRestoreContext();
    // The request for a cache outlives the context, but its texture does not: the next frame
    // creates the programs again and runs one more pass.
    EXPECT_TRUE(filter->isCached());
    scene.renderFrame();
    EXPECT_EQ(filter->programsCreated, 2);
    EXPECT_EQ(filter->passes.size(), 2u);
}

TEST_F(FragmentFilterTest, ASharedFilterStaysUsableUntilItsLastUserIsDisposed) {
    auto first = addLeaf(10, 10);
    auto second = addLeaf(150, 10);
    auto filter = std::make_shared<ProbeFilter>();
    first->setFilter(filter);
    second->setFilter(filter);
    EXPECT_EQ(filter->numUsers(), 2);
    filter->cache();
    scene.renderFrame();

    first->removeFromParent(true);
    EXPECT_EQ(first->filter(), nullptr);
    EXPECT_EQ(filter->numUsers(), 1);
    EXPECT_TRUE(filter->isCached());
    scene.gpu.context().clearCalls();
    scene.renderFrame();
    EXPECT_EQ(scene.gpu.drawnTriangles(), (std::vector<int>{2})) << "the cache is still drawn";

    second->removeFromParent(true);
    // With no users left the filter gives up its cache, while the test's own pointer keeps the
    // filter object alive to be asked.
    EXPECT_EQ(filter->numUsers(), 0);
    EXPECT_FALSE(filter->isCached());
}

TEST_F(FragmentFilterTest, ReplacingAFilterOrLosingTheObjectCountsAUserLess) {
    auto filter = std::make_shared<ProbeFilter>();
    {
        auto leaf = std::make_shared<Leaf>(10, 10);
        leaf->setFilter(filter);
        // Setting the same filter again must not count the leaf twice.
        leaf->setFilter(filter);
        EXPECT_EQ(filter->numUsers(), 1);
        leaf->setFilter(std::make_shared<ProbeFilter>());
        EXPECT_EQ(filter->numUsers(), 0);
        // The leaf was never on a stage, so the end of this block destroys it. That alone, without
        // a call to dispose, has to give the user back.
        leaf->setFilter(filter);
    }
    EXPECT_EQ(filter->numUsers(), 0);
}

TEST_F(FragmentFilterTest, TheStageAndTheRootAreFilteredWholeWithoutMargins) {
    auto& stage = *scene.gpu.driver->stage();
    auto root = scene.gpu.driver->root();
    ASSERT_NE(root, nullptr);
    auto filter = std::make_shared<ProbeFilter>();
    filter->setMarginX(10);
    filter->setMarginY(10);
    for (scene::display::DisplayObject* object :
         {static_cast<scene::display::DisplayObject*>(&stage), root.get()}) {
        // One filter serves both objects, so the stage's record must go before the root is
        // rendered.
        filter->passes.clear();
        filter->render(*object, scene.support, 1.0);
        ASSERT_EQ(filter->passes.size(), 1u) << "an empty root counts as the whole stage";
        // 400 x 300 points, no margins: 512 x 512 pixels.
        EXPECT_EQ(filter->passes[0].inputNativeWidth, 512);
        EXPECT_EQ(filter->passes[0].inputNativeHeight, 512);
    }
}
