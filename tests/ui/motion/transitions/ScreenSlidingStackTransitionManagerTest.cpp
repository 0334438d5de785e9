/*
 * Tests screen changes that slide along a history stack, from the bookkeeping down to drawn
 * pixels. Showing a screen through the navigator runs the transition that the manager installed. A
 * new screen comes in from the right and pushes the old one's key on the stack, while a screen
 * already on the stack comes in from the left and cuts the stack back. Movement advances only when
 * a test moves the driver's juggler forward, so mid-slide positions can be checked without
 * waiting. The last test renders a half-finished slide and reads colours on both sides of the
 * seam.
 */
#include "ui/motion/transitions/ScreenSlidingStackTransitionManager.h"
#include "platform/display/ImageCodec.h"
#include "platform/display3D/Stage3D.h"
#include "platform/lang/ClassInfo.h"
#include "platform/lang/Error.h"
#include "platform/lang/Object.h"
#include "scene/DriverTestKit.h"
#include "scene/animation/Juggler.h"
#include "scene/core/RenderSupport.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"
#include "scene/display/Stage.h"
#include "scene/gpu/GpuTestKit.h"
#include "support/ListenerSpy.h"
#include "support/PictureFolder.h"
#include "ui/UiTestKit.h"
#include "ui/controls/ScreenNavigator.h"
#include "ui/controls/ScreenNavigatorItem.h"

#include <filesystem>
#include <gtest/gtest.h>

using platform::lang::Value;
using scene::display::Sprite;
using ui::controls::ScreenNavigator;
using ui::controls::ScreenNavigatorItem;
using ui::motion::transitions::ScreenSlidingStackTransitionManager;

namespace {

// A plain screen class of its own name; its instances report that class.
template <int N> class NamedScreen : public Sprite {
  public:
    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    // The function-local statics are created on first use and live until the program ends, so
    // references to the info stay valid across tests.
    static platform::lang::ClassInfo& staticClassInfo() {
        static const std::string name = "ui_test::Screen" + std::string(1, char('A' + N));
        static platform::lang::ClassInfo info(name, &Sprite::staticClassInfo());
        return info;
    }
    // Fills the table; called once, before the tests use the class.
    static void registerClass() {
        auto& info = staticClassInfo();
        info.setFactory([] { return std::make_shared<NamedScreen>(); });
    }
};

const platform::lang::ClassInfo& classA() {
    return NamedScreen<0>::staticClassInfo();
}
const platform::lang::ClassInfo& classB() {
    return NamedScreen<1>::staticClassInfo();
}
const platform::lang::ClassInfo& classC() {
    return NamedScreen<2>::staticClassInfo();
}

// The test's screens, filled once, before the first test that uses them.
void registerScreens() {
    // The class infos are shared by all tests in the process while the fixture is built anew for
    // each one, hence the guard against filling them twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    NamedScreen<0>::registerClass();
    NamedScreen<1>::registerClass();
    NamedScreen<2>::registerClass();
}

// Sets up a 400 x 300 navigator on a stage with a sliding manager and three registered screens,
// none of them shown yet. The width of 400 is the distance a screen travels, so it appears in the
// expected positions. Members are destroyed in reverse order, so the scene outlives the navigator
// and the manager.
struct Sliding : ::testing::Test {
    Sliding() {
        registerScreens();
        nav = ScreenNavigator::make();
        nav->setSize(400, 300);
        scene.stage().addChild(nav);
        manager = ScreenSlidingStackTransitionManager::make(nav);
        nav->addScreen("a", std::make_shared<ScreenNavigatorItem>(classA()));
        nav->addScreen("b", std::make_shared<ScreenNavigatorItem>(classB()));
        nav->addScreen("c", std::make_shared<ScreenNavigatorItem>(classC()));
    }
    // Moves the animation clock by hand. Without this call a started slide stays where it is.
    void run(double seconds) { scene.recording.driver->mainJuggler().advanceTime(seconds); }
    // One second is more than the delay and duration together, so a running slide ends in this
    // single step.
    void finish() { run(1); }

    ui_test::UiScene scene;
    std::shared_ptr<ScreenNavigator> nav;
    std::shared_ptr<ScreenSlidingStackTransitionManager> manager;
};

} // namespace

TEST_F(Sliding, PushAndPopAcrossThreeScreens) {
    nav->showScreen("a"); // the first screen never slides
    EXPECT_FALSE(manager->isSliding());
    auto a = nav->activeScreen();
    auto b = nav->showScreen("b");
    EXPECT_EQ(b->x(), 400);
    EXPECT_EQ(a->x(), 0);
    run(0.05); // inside the delay nothing moves
    EXPECT_EQ(b->x(), 400);
    EXPECT_EQ(a->x(), 0);
    // Now 0.25 seconds in: past the delay but not yet at the end, so the incoming screen must be
    // strictly between 400 and 0.
    run(0.1 + 0.1);
    EXPECT_GT(b->x(), 0);
    EXPECT_LT(b->x(), 400);
    EXPECT_DOUBLE_EQ(a->x(), b->x() - 400); // edge to edge
    finish();
    EXPECT_EQ(b->x(), 0);
    EXPECT_EQ(a->parent(), nullptr);
    // The stack lists the screens left behind, not the active one.
    EXPECT_EQ(manager->stack(), (std::vector<std::string>{"ui_test::ScreenA"}));
    auto c = nav->showScreen("c");
    finish();
    EXPECT_EQ(manager->stack(), (std::vector<std::string>{"ui_test::ScreenA", "ui_test::ScreenB"}));
    auto back = nav->showScreen("a");
    // The key of screen a is found on the stack, which makes this a step back: the screen starts
    // one width to the left.
    EXPECT_EQ(back->x(), -400);
    // The stack is cut at the start of the slide, before any time passes. Going back to the bottom
    // entry drops it and everything above it, here A and B.
    EXPECT_TRUE(manager->stack().empty());
    run(0.2);
    EXPECT_DOUBLE_EQ(c->x(), back->x() + 400); // the old screen leaves to the right
    finish();
    EXPECT_EQ(nav->activeScreenID(), "a");
    EXPECT_EQ(c->parent(), nullptr);
}

// The flag works once: the next change uses it up and resets it. That change ends inside
// showScreen, without sliding and without pushing the old screen's key, and the old screen is
// already gone from the navigator.
TEST_F(Sliding, SkipNextTransitionCompletesAtOnceAndKeepsTheStack) {
    nav->showScreen("a");
    manager->skipNextTransition = true;
    auto b = nav->showScreen("b");
    EXPECT_FALSE(manager->isSliding());
    EXPECT_FALSE(manager->skipNextTransition);
    EXPECT_EQ(b->x(), 0);
    EXPECT_TRUE(manager->stack().empty());
    EXPECT_EQ(nav->numChildren(), 1);
}

TEST_F(Sliding, QuickStackKeysAndTheNullNavigator) {
    auto other = ScreenNavigator::make();
    // A key is the class name, then "~" and the id if one is given. Without a class no key is
    // made, and the id alone leaves the stack empty.
    EXPECT_EQ(ScreenSlidingStackTransitionManager::make(other, &classA(), "home")->stack(),
              (std::vector<std::string>{"ui_test::ScreenA~home"}));
    EXPECT_EQ(ScreenSlidingStackTransitionManager::make(other, &classA())->stack(),
              (std::vector<std::string>{"ui_test::ScreenA"}));
    EXPECT_TRUE(ScreenSlidingStackTransitionManager::make(other, nullptr, "home")->stack().empty());
    try {
        ScreenSlidingStackTransitionManager::make(nullptr);
        FAIL();
    } catch (const platform::lang::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "ScreenNavigator cannot be null.");
    }
}

TEST_F(Sliding, TheInstalledTransitionKeepsTheManagerAlive) {
    std::weak_ptr<ScreenSlidingStackTransitionManager> weak = manager;
    // Gives up the test's own reference. The manager survives because the transition held by the
    // navigator still owns it.
    manager.reset();
    EXPECT_FALSE(weak.expired());
    nav->showScreen("a");
    // Starts a slide that is deliberately left unfinished, so a tween is still in the juggler when
    // its owners go away.
    nav->showScreen("b");
    // The stage holds the navigator as a child, so it must be detached before the last reference
    // is dropped.
    nav->removeFromParent();
    std::weak_ptr<ScreenNavigator> weakNav = nav;
    nav.reset();
    EXPECT_TRUE(weakNav.expired());
    // Both objects going together shows that there is no ownership cycle: a strong reference from
    // the manager to the navigator would keep the pair alive.
    EXPECT_TRUE(weak.expired());
    finish(); // the orphaned tween's callbacks do nothing
}

// The application's start: one navigator, one sliding manager, the laboratory
// screen registered as an object with no events, then shown.
TEST_F(Sliding, ApplicationStartShowsTheLaboratoryScreenAtOnce) {
    test::ListenerSpy spy;
    for (auto type : {"transitionStart", "transitionComplete", "change"})
        nav->addEventListener(type, spy.listener(type));
    auto laboratory = std::make_shared<Sprite>();
    nav->addScreen("COME_BODY_SCREEN",
                   std::make_shared<ScreenNavigatorItem>(Value(laboratory), platform::lang::Object::make()));
    // The item was registered with an instance, not a class, so that very object has to come back.
    EXPECT_EQ(nav->showScreen("COME_BODY_SCREEN"), laboratory);
    EXPECT_EQ(laboratory->parent(), nav.get());
    // All three events have arrived by the time showScreen returns, with no time advanced, since a
    // first screen does not slide. Their order is part of the check.
    EXPECT_EQ(spy.tags(), (std::vector<std::string>{"transitionStart", "transitionComplete", "change"}));
}

// Two coloured screens half-way through a slide, drawn on a real context and
// kept as a PNG under the build folder.
TEST(SlidingPixels, HalfWayThroughASlide) {
    constexpr int W = 200, H = 100;
    constexpr uint32_t RED = 0xFFE03030, BLUE = 0xFF3050E0;
    // Declared first and so destroyed last: the stage and driver below are built on this host.
    auto host = test::HeadlessGl::makeHost();
    auto stage3D = std::make_shared<platform::display3d::Stage3D>(*host);
    auto driver = scene_test::driverOn(*host, stage3D, W, H);
    auto stage = std::make_shared<scene::display::Stage>(W, H);
    auto nav = ScreenNavigator::make();
    nav->setSize(W, H);
    stage->addChild(nav);
    nav->validate();
    auto manager = ScreenSlidingStackTransitionManager::make(nav);
    manager->ease = "linear"; // so half the time is half the way
    // The mask removes the alpha byte because the quad takes a plain RGB colour. The pixel checks
    // below use the full value with alpha.
    nav->addScreen("old", std::make_shared<ScreenNavigatorItem>(
                              Value(std::make_shared<scene::display::Quad>(W, H, RED & 0xFFFFFF))));
    nav->addScreen("new", std::make_shared<ScreenNavigatorItem>(
                              Value(std::make_shared<scene::display::Quad>(W, H, BLUE & 0xFFFFFF))));
    nav->showScreen("old");
    nav->showScreen("new");
    // Skips the delay and half the duration in one step. With linear easing the old screen is then
    // at -100 and the new one at 100.
    driver->mainJuggler().advanceTime(manager->delay + manager->duration / 2);

    scene::core::RenderSupport support;
    support.nextFrame();
    support.setOrthographicProjection(0, 0, W, H);
    scene::core::RenderSupport::clear(0, 1.0);
    stage->render(support, 1.0);
    // Quads are collected in a batch, so the last batch must be flushed before the pixels are read
    // back, or it would be absent from the picture.
    support.finishQuadBatch();
    platform::display::BitmapData shot(W, H, true, 0);
    stage3D->context3D()->drawToBitmapData(shot);
    const std::string path = (test::pictureFolder() / "screen-slide-halfway.png").string();
    ASSERT_TRUE(platform::display::ImageCodec::writePng(shot, path));
    std::printf("screenshot: %s\n", path.c_str());
    // The old screen has left by half to the left; the new one fills the right half.
    EXPECT_TRUE(gputest::sameColour(shot.getPixel32(W / 4, H / 2), RED, 2));
    EXPECT_TRUE(gputest::sameColour(shot.getPixel32(W * 3 / 4, H / 2), BLUE, 2));
    EXPECT_TRUE(gputest::sameColour(shot.getPixel32(W / 2 - 2, H / 2), RED, 2));
    EXPECT_TRUE(gputest::sameColour(shot.getPixel32(W / 2 + 2, H / 2), BLUE, 2));
}
