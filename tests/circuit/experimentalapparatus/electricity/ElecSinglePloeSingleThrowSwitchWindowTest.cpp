// The knife switch swung by the mouse on the real window path: SDL events in
// SDL's own queue, read by the runtime's loop, turned into touches by the
// scene driver and recognised by the gesture manager.
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"

#include "../ApparatusTestKit.h"

#include "gesture/GestureManager.h"
#include "platform/filesystem/File.h"
#include "platform/runtime/Window.h"
#include "scene/WindowTestKit.h"
#include "shell/SingletonReset.h"
#include "tween/TweenEngine.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <numbers>

using namespace apparatustest;
using circuit::experimentalapparatus::electricity::ElecSinglePloeSingleThrowSwitch;
using platform::geom::Point;

namespace {

class SingleThrowWindowTest : public testing::Test {
  protected:
    SingleThrowWindowTest() {
        tween::TweenEngine::reset();
        shell::SingletonReset::resetAll();
        driver = scene_test::startWindowDriver(runtime);
        platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
        bench->solver = &solver;
        driver->stage()->addChild(bench);
        sw = std::make_shared<ElecSinglePloeSingleThrowSwitch>();
        shell = std::make_shared<TestShell>(sw);
        shell->setX(150);
        shell->setY(150);
        shell->addChild(sw);
        sw->setContainer(bench);
        sw->setRealer(shell);
        bench->handOver(*sw);
        bench->addChild(shell);
        runtime.advanceToNextFrame();
    }
    ~SingleThrowWindowTest() override {
        bench->removeChildren();
        sw.reset();
        tween::TweenEngine::reset();
        shell::SingletonReset::resetAll();
        driver.reset();
        while (scene::core::SceneDriver::current())
            scene::core::SceneDriver::current()->dispose();
        platform::filesystem::File::setApplicationDirectory(
            platform::filesystem::File::defaultApplicationDirectory());
    }

    // One left-button event or motion, in a frame of its own.
    void frame(Uint32 type, const Point& at) {
        SDL_Event event{};
        event.type = type;
        const Uint32 window = SDL_GetWindowID(runtime.window()->sdlWindow());
        const int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
        if (type == SDL_MOUSEMOTION) {
            event.motion = {SDL_MOUSEMOTION, 0, window, 0, SDL_BUTTON_LMASK, x, y, 0, 0};
        } else {
            event.button.type = type;
            event.button.windowID = window;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        runtime.advanceToNextFrame();
    }
    // Press at `from`, move in eight frames to `to`, release there.
    void drag(const Point& from, const Point& to) {
        frame(SDL_MOUSEBUTTONDOWN, from);
        for (int i = 1; i <= 8; ++i)
            frame(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
        frame(SDL_MOUSEBUTTONUP, to);
    }
    Point onBlade(const Point& p) const { return sw->ganMc->localToGlobal(p); }
    Point aboutHinge(double angle, double radius = 190) const {
        return sw->localToGlobal(
            Point(sw->ganMc->x() + radius * std::cos(angle), sw->ganMc->y() + radius * std::sin(angle)));
    }

    platform::Runtime runtime{scene_test::windowOptions(640, 480)};
    std::shared_ptr<scene::core::SceneDriver> driver;
    RecordingSolver solver;
    std::shared_ptr<ShellBench> bench = std::make_shared<ShellBench>();
    std::shared_ptr<ElecSinglePloeSingleThrowSwitch> sw;
    std::shared_ptr<TestShell> shell;
};

} // namespace

// The pan step adds the finger's offset on the handle to its angle about the
// hinge, so the blade jumps on the first move; from every part of the handle a
// drag down still closes the switch and a drag up still opens it.
TEST_F(SingleThrowWindowTest, DragsFromTheMiddleTopAndBottomOfTheHandleOpenAndClose) {
    struct Start {
        const char* name;
        Point onHandle; // in the blade's picture
    };
    const Start starts[] = {{"middle", {207, 15}}, {"top", {207, -15}}, {"bottom", {207, 40}}};
    const double open = -std::numbers::pi / 6;
    for (const auto& s : starts) {
        SCOPED_TRACE(s.name);
        sw->updata(0);
        drag(onBlade(s.onHandle), aboutHinge(-0.8));
        EXPECT_TRUE(sw->isBreak) << "opening";
        EXPECT_DOUBLE_EQ(sw->ganMc->rotation(), open);
        EXPECT_FALSE(sw->refusesBenchDrag());

        sw->updata(open);
        drag(onBlade(s.onHandle), aboutHinge(0.3));
        EXPECT_FALSE(sw->isBreak) << "closing";
        EXPECT_EQ(sw->ganMc->rotation(), 0);
    }
}

TEST_F(SingleThrowWindowTest, TheFirstMoveFromTheMiddleOfAClosedHandleOpensIt) {
    sw->updata(0);
    const Point start = onBlade({207, 15});
    frame(SDL_MOUSEBUTTONDOWN, start);
    frame(SDL_MOUSEMOTION, {start.x + 1, start.y});
    EXPECT_TRUE(sw->isBreak);
    EXPECT_NEAR(sw->ganMc->rotation(), -0.16, 0.02);
    frame(SDL_MOUSEBUTTONUP, {start.x + 1, start.y});
}

TEST_F(SingleThrowWindowTest, AClickOnTheHandleClosesTheSwitch) {
    const Point at = onBlade({207, 15});
    frame(SDL_MOUSEBUTTONDOWN, at);
    frame(SDL_MOUSEBUTTONUP, at);
    EXPECT_FALSE(sw->isBreak);
    EXPECT_EQ(solver.calls.size(), 1u);
}
