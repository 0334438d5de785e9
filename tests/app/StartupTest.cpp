// The application's start-up, end to end: splash, stage model, load, the
// scene root's layers and the start-up command, on an offscreen window.
#include "StartupTestKit.h"

#include "app/SceneRoot.h"

#include "platform/display/Bitmap.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "platform/lang/Function.h"
#include "platform/text/TextField.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/UnderLevelContainer.h"
#include "scene/display/Image.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"

#include <cmath>

using namespace startuptest;
using platform::lang::Function;
using shell::AppStr;

namespace {

using Startup = StartupFixture;

// One reading per PROGRESS event. The bar's own width is kept beside the fill's, so the two are
// compared as they stood at the same moment.
struct Progress {
    double progress;
    std::string text;
    double fillWidth;
    double barWidth;
};

// Compares exactly, with no tolerance, so it suits only sides expected to come out as whole
// numbers. A failure is reported at the line in here, not at the caller's.
void expectRect(const platform::geom::Rectangle& r, double x, double y, double w, double h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.width, w);
    EXPECT_EQ(r.height, h);
}

} // namespace

// The height follows from the fixed width as 2048 * pixel height / pixel width: 768 * 2048 / 1024
// = 1536, and after the resize 640 * 2048 / 1136 = 1153.80, cut to 1153.
TEST_F(Startup, TheLogicalStageIs2048UnitsWideAndFollowsTheWindow) {
    start();
    ASSERT_TRUE(framesUntil([] { return AppStr::H != 0; }, 5));
    EXPECT_EQ(AppStr::H, 1536) << "1024 x 768 pixels";
    auto& scene = *entry->scene();
    EXPECT_EQ(scene.stage()->stageWidth(), 2048);
    EXPECT_EQ(scene.stage()->stageHeight(), 1536);
    expectRect(scene.viewPort(), 0, 0, 1024, 768);

    // No frame is run between the resize and the checks, so the new size has to be in place by the
    // time setBounds returns.
    runtime->stage()->nativeWindow()->setBounds({0, 0, 1136, 640});
    EXPECT_EQ(AppStr::H, 1153) << "1153.80... truncated";
    EXPECT_EQ(scene.stage()->stageHeight(), 1153);
    expectRect(scene.viewPort(), 0, 0, 1136, 640);
}

TEST_F(Startup, TheBarAndItsTextFollowTheLoadAndOneLoadCompleteArrives) {
    start();
    // The wait ends at the first frame with a context, so that the listeners below are on before
    // the load is over. Anything sent earlier is missed, which is why no number of readings is
    // demanded.
    ASSERT_TRUE(framesUntil([&] { return entry->scene()->context3D() != nullptr; }));
    std::vector<Progress> seen;
    int completes = 0;
    auto& manager = shell::manager::RManager::getInstance();
    manager.addEventListener(shell::events::PreLoadEvent::PROGRESS,
                             Function::fromLambda([&](const platform::events::EventPtr& event) {
                                 auto& load = static_cast<shell::events::PreLoadEvent&>(*event);
                                 // Copied during the dispatch, because the bar and text change
                                 // with the next step. The entry must have brought them up to date
                                 // before this listener is called.
                                 seen.push_back({load.progress, entry->loadingText()->text(),
                                                 entry->barFill()->width(), entry->barBackground()->width()});
                             }));
    manager.addEventListener(shell::events::PreLoadEvent::LOAD_COMPLETE,
                             Function::fromLambda([&] { ++completes; }));
    ASSERT_TRUE(framesUntil([&] { return completes > 0; }));
    // With no readings the loop would pass without checking anything, and seen.back() further down
    // would be undefined.
    ASSERT_FALSE(seen.empty());
    for (const auto& p : seen) {
        // The end is told by LOAD_COMPLETE alone, never by a progress of 1.
        EXPECT_LT(p.progress, 1);
        // Cut, not rounded: a progress of 0.459 reads "loading:45".
        EXPECT_EQ(p.text, "loading:" + std::to_string(static_cast<int>(std::trunc(p.progress * 100))));
        EXPECT_NEAR(p.fillWidth, p.progress * p.barWidth, 1e-6);
    }
    // The layout stopped with the load: the last progress keeps its width.
    frames(3);
    EXPECT_EQ(completes, 1);
    // The fade may already have taken the bar away, and then there is no width left to compare.
    if (entry->barFill()) {
        EXPECT_NEAR(entry->barFill()->width(), seen.back().fillWidth, 1e-6);
    }
}

TEST_F(Startup, AfterTheLoadTheStartUpRunsTheSplashFadesAndTheBenchIsTiledUnderTheLayers) {
    start();
    // The root does not exist during the load, so it is tested for null before its children are
    // counted.
    ASSERT_TRUE(framesUntil([&] { return root() && root()->numChildren() > 0; }));
    EXPECT_EQ(StandInStartUp::runs, 1);
    EXPECT_EQ(StandInStartUp::body.asNative<app::SceneRoot>(), root()) << "the root is the body";
    EXPECT_EQ(app::PhysicsFacade::getInstance()->sceneRoot.lock(), root());
    ASSERT_TRUE(root()->QVR_elec()) << "the root makes the one solver the bench hands its apparatus";
    ASSERT_TRUE(entry->splashPicture()) << "the fade has only begun";

    // Backing strips of the edge colour where the tiles stop short (right, then bottom), 4 x 3 tiles
    // of 512 units at a step of 510, then the two layers: no backing under the tiles themselves.
    auto& sceneRoot = *root();
    // 2 strips, 12 tiles and 2 layers. The fixed indices used from here on rest on this count.
    ASSERT_EQ(sceneRoot.numChildren(), 16);
    struct Strip {
        double x, y, width, height;
    };
    // The fourth column starts at 3 * 510 = 1530 and ends at 2042, leaving 6 of 2048 units. The
    // third row starts at 1020 and ends at 1532, leaving 4 of 1536.
    const Strip strips[] = {{2042, 0, 6, 1536}, {0, 1532, 2048, 4}};
    for (int i = 0; i < 2; ++i) {
        auto strip = std::dynamic_pointer_cast<scene::display::Quad>(sceneRoot.getChildAt(i));
        ASSERT_TRUE(strip) << i;
        EXPECT_EQ(strip->color(), entry->scene()->stage()->color()) << i;
        EXPECT_FALSE(strip->touchable()) << i;
        EXPECT_EQ(strip->x(), strips[i].x) << i;
        EXPECT_EQ(strip->y(), strips[i].y) << i;
        EXPECT_EQ(strip->width(), strips[i].width) << i;
        EXPECT_EQ(strip->height(), strips[i].height) << i;
    }
    // Tiles are laid column by column, three to a column: tile 7 is in column 2, row 1, at 1020,
    // 510. The step is 2 units less than a tile, so neighbours overlap.
    for (int i = 0; i < 12; ++i) {
        auto tile = std::dynamic_pointer_cast<scene::display::Image>(sceneRoot.getChildAt(i + 2));
        ASSERT_TRUE(tile) << i;
        EXPECT_FALSE(tile->touchable());
        EXPECT_EQ(tile->x(), (i / 3) * 510) << i;
        EXPECT_EQ(tile->y(), (i % 3) * 510) << i;
    }
    // Later children are drawn over earlier ones, so the top layer has to come last to cover the
    // bench.
    EXPECT_EQ(sceneRoot.getChildAt(14), sceneRoot.underLevelContainer);
    EXPECT_EQ(sceneRoot.getChildAt(15), sceneRoot.topLevelContainer);
    EXPECT_EQ(popups::view::ModalLayers::top(), sceneRoot.topLevelContainer);
    EXPECT_EQ(popups::view::ModalLayers::under(), sceneRoot.underLevelContainer);
    EXPECT_EQ(sceneRoot.underLevelContainer->getChildAt(0), sceneRoot.contentContainer);
    EXPECT_EQ(sceneRoot.underLevelContainer->getChildAt(1), sceneRoot.headerViewContainer);
    // The strip the tiles leave shows the tile's edge colour, not the splash's.
    EXPECT_NE(entry->scene()->stage()->color(), 0x2E3A46u);

    frames(60);
    EXPECT_FALSE(entry->splashPicture());
    EXPECT_FALSE(entry->barFill());
    EXPECT_FALSE(entry->barBackground());
    EXPECT_FALSE(entry->loadingText());
    EXPECT_EQ(entry->numChildren(), 0);
}

TEST_F(Startup, AFailingStartUpIsReportedAndShownAndTheSplashStays) {
    StandInStartUp::fail = true;
    std::vector<std::string> reported;
    runtime->uncaughtErrorEvents()->addEventListener(
        platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
        Function::fromLambda([&](const platform::events::EventPtr& event) {
            reported.push_back(static_cast<platform::events::UncaughtErrorEvent&>(*event).error().toString());
            event->preventDefault();
        }));
    start();
    ASSERT_TRUE(framesUntil([&] { return StandInStartUp::runs > 0; }));
    // As many frames as the test above gives the splash to go away, so finding it afterwards shows
    // that the failure kept it there.
    frames(60);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("the start-up failed on purpose"), std::string::npos) << reported[0];
    const auto& shown = entry->scene()->fatalErrors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text(), "Error: the start-up failed on purpose");
    // The overlay shrinks with the window: the text must still read on the screen.
    const auto& driver = entry->scene();
    // Pixels per stage unit: 768 / 1536 = 0.5 for this window, so the text has to be at least 32
    // units high.
    const double onScreen = driver->viewPort().height / driver->stage()->stageHeight();
    EXPECT_GE(shown[0]->height() * onScreen, 16.0) << "pixels high on the screen";
    EXPECT_TRUE(entry->splashPicture()) << "the splash stays";
    EXPECT_TRUE(app::SceneRoot::startUpFailed()) << "a run of fixed frames ends with status 1";
    EXPECT_EQ(root()->numChildren(), 0) << "no layers";
}
