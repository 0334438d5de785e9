// A cell, a knife switch and a lamp on the application's own bench, end to end:
// the runtime's loop, the scene root with its solver, wire ends dragged onto
// terminals and the switch tapped and swung by mouse events in SDL's queue, and
// the window's real pixels.
#include "StartupTestKit.h"
#include "app/support/NodeVoltages.h"

#include "circuit/experimentalapparatus/electricity/DryBattery.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecSinglePloeSingleThrowSwitch.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/runtime/Window.h"
#include "scene/display/Stage.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/base/BaseEquipment.h"
#include "shell/manager/RManager.h"
#include "support/PictureFolder.h"
#include "support/circuit/ShellBench.h"
#include "support/circuit/SolverStandIns.h"

#include <SDL2/SDL.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

using namespace startuptest;
using circuit::experimentalapparatus::electricity::DryBattery;
using circuit::experimentalapparatus::electricity::ElecLamp;
using circuit::experimentalapparatus::electricity::ElecSinglePloeSingleThrowSwitch;
using circuit::experimentalapparatus::electricity::ElecWire;
using platform::geom::Point;

namespace {

class LampCircuitWindowTest : public StartupFixture {
  protected:
    // The apparatus in a shell on the bench at (x, y).
    void place(const circuit::experimentalapparatus::EABasePtr& apparatus, double x, double y) {
        auto shell = std::make_shared<solvertest::Shell>(apparatus);
        shell->setX(x);
        shell->setY(y);
        shell->addChild(apparatus);
        apparatus->setContainer(bench);
        apparatus->setRealer(shell);
        bench->handOver(*apparatus);
        bench->addChild(shell);
    }

    // A stage point in window pixels.
    Point pixel(const Point& stagePoint) const {
        const double scale = entry->scene()->viewPort().width / entry->scene()->stage()->stageWidth();
        return {stagePoint.x * scale, stagePoint.y * scale};
    }
    static Point stageOf(const scene::display::DisplayObject& sprite) {
        return sprite.parent()->localToGlobal(Point(sprite.x(), sprite.y()));
    }

    void push(Uint32 type, const Point& stagePoint) {
        const Point p = pixel(stagePoint);
        SDL_Event event{};
        event.type = type;
        const Uint32 window = SDL_GetWindowID(runtime->window()->sdlWindow());
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = window;
            event.motion.x = static_cast<int>(std::lround(p.x));
            event.motion.y = static_cast<int>(std::lround(p.y));
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.windowID = window;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<int>(std::lround(p.x));
            event.button.y = static_cast<int>(std::lround(p.y));
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        runtime->advanceToNextFrame();
    }
    // Drags a wire end from where it lies onto a terminal's post.
    void drag(const scene::display::DisplayObject& end, const scene::display::DisplayObject& post) {
        const Point from = stageOf(end), to = stageOf(post);
        push(SDL_MOUSEBUTTONDOWN, from);
        push(SDL_MOUSEMOTION, {(from.x + to.x) / 2, (from.y + to.y) / 2});
        push(SDL_MOUSEMOTION, to);
        push(SDL_MOUSEBUTTONUP, to);
    }
    void tap(const Point& stagePoint) {
        push(SDL_MOUSEBUTTONDOWN, stagePoint);
        push(SDL_MOUSEBUTTONUP, stagePoint);
    }
    // Presses at `from`, moves in six frames to `to` and lets go there.
    void swing(const Point& from, const Point& to) {
        push(SDL_MOUSEBUTTONDOWN, from);
        for (int i = 1; i <= 6; ++i)
            push(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6});
        push(SDL_MOUSEBUTTONUP, to);
    }

    // The window's next frame as the runtime writes it, kept under the build folder.
    platform::display::BitmapDataPtr shot(const std::string& name) {
        const std::string path = (test::pictureFolder() / name).string();
        bool written = false;
        runtime->requestScreenshot(path, [&](bool ok) { written = ok; });
        frames(2);
        EXPECT_TRUE(written) << path;
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return platform::display::ImageCodec::decode(bytes.data(), bytes.size());
    }

    // Drawn as the application's bench; it hands its apparatus the scene root's solver.
    std::shared_ptr<solvertest::ShellBenchOf<shell::base::BaseEquipment>> bench =
        std::make_shared<solvertest::ShellBenchOf<shell::base::BaseEquipment>>();
};

double terminalVolts(const ElecLamp& lamp) {
    return lamp.lightPoster0->bindinger.lock()->Un - lamp.lightPoster1->bindinger.lock()->Un;
}

// Warmth of the glass: red over blue.
int glassWarmth(uint32_t c) {
    return static_cast<int>(c >> 16 & 0xFF) - static_cast<int>(c & 0xFF);
}

} // namespace

TEST_F(LampCircuitWindowTest, ClosingTheKnifeSwitchLightsTheBulbAtTheVoltageANodalSolveGives) {
    start();
    ASSERT_TRUE(framesUntil([&] { return root() && root()->numChildren() > 0; }));
    bench->solver = root()->QVR_elec();
    root()->contentContainer->addChild(bench);
    // The real start-up command, which the stand-in replaces, loads the labels' font.
    using shell::assets::EmbeddedAsset;
    shell::manager::RManager::getInstance().addBitmapFont(
        "SYSTEM_FONT", platform::lang::Value(EmbeddedAsset::get("SystemFont_0_png")),
        platform::lang::Value(EmbeddedAsset::get("SystemFont_fnt")));

    auto cell = std::make_shared<DryBattery>();
    auto knife = std::make_shared<ElecSinglePloeSingleThrowSwitch>();
    auto lamp = std::make_shared<ElecLamp>();
    place(cell, 300, 700);
    place(knife, 600, 620);
    place(lamp, 1100, 600);
    std::array<std::shared_ptr<ElecWire>, 3> wires;
    for (size_t i = 0; i < wires.size(); ++i) {
        wires[i] = std::make_shared<ElecWire>();
        place(wires[i], 400 + 300 * static_cast<double>(i), 1100);
    }
    frames(2);
    drag(*wires[0]->h1_mc, *cell->bposter0);
    drag(*wires[0]->h2_mc, *knife->bposter0);
    drag(*wires[1]->h1_mc, *knife->bposter1);
    drag(*wires[1]->h2_mc, *lamp->lightPoster0);
    drag(*wires[2]->h1_mc, *lamp->lightPoster1);
    drag(*wires[2]->h2_mc, *cell->bposter1);
    for (const auto& w : wires) {
        EXPECT_EQ(w->h1_mc->bindinger.lock()->friendPostersArr.size(), 1u);
        EXPECT_EQ(w->h2_mc->bindinger.lock()->friendPostersArr.size(), 1u);
    }
    frames(30);
    // A new knife switch stands open: the bulb is dark.
    EXPECT_TRUE(knife->isBreak);
    EXPECT_EQ(lamp->lamp->currentFrame(), 0);
    EXPECT_EQ(terminalVolts(*lamp), 0);

    // A tap on the blade's handle closes it; the blade is down 0.3 s later.
    const Point handle = knife->ganMc->localToGlobal(Point(207, 15));
    tap(handle);
    EXPECT_FALSE(knife->isBreak);
    frames(30);
    EXPECT_EQ(knife->ganMc->rotation(), 0);

    // Nodes: cell +, switch in, switch out, lamp in, lamp out, cell - (reference).
    const double wire = 1e-6;
    const auto v = apptest::nodeVoltages<6>({{0, 5, 1e-6, 1.5},
                                             {0, 1, wire, 0},
                                             {1, 2, 1e-6, 0},
                                             {2, 3, wire, 0},
                                             {3, 4, lamp->myR, 0},
                                             {4, 5, wire, 0}});
    const double expected = v[3] - v[4];
    EXPECT_NEAR(terminalVolts(*lamp), expected, 1e-6);
    const int frame = static_cast<int>(lamp->lamp->numFrames() * std::fabs(expected) / lamp->myU / 1.2 - 1);
    EXPECT_EQ(lamp->lamp->currentFrame(), frame);
    ASSERT_GT(frame, 0);

    const Point glass = pixel(lamp->localToGlobal(Point(-28.35 + 68, -32.15 + 40)));
    // A point `angle` about the blade's hinge, on the stage.
    auto aboutHinge = [&](double angle) {
        return knife->localToGlobal(
            Point(knife->ganMc->x() + 190 * std::cos(angle), knife->ganMc->y() + 190 * std::sin(angle)));
    };
    auto lit = shot("lamp-circuit-closed.png");
    // Swung up by its handle, the blade opens the circuit and stays raised.
    swing(knife->ganMc->localToGlobal(Point(207, 15)), aboutHinge(-0.8));
    EXPECT_TRUE(knife->isBreak);
    EXPECT_DOUBLE_EQ(knife->ganMc->rotation(), -std::numbers::pi / 6);
    EXPECT_EQ(lamp->lamp->currentFrame(), 0);
    EXPECT_EQ(terminalVolts(*lamp), 0);
    auto dark = shot("lamp-circuit-open.png");
    // Swung down again, it closes it.
    swing(knife->ganMc->localToGlobal(Point(207, 15)), aboutHinge(0.3));
    EXPECT_FALSE(knife->isBreak);
    EXPECT_EQ(lamp->lamp->currentFrame(), frame);

    ASSERT_TRUE(lit && dark);
    const uint32_t on = lit->getPixel32(static_cast<int>(glass.x), static_cast<int>(glass.y)) & 0xFFFFFF;
    const uint32_t off = dark->getPixel32(static_cast<int>(glass.x), static_cast<int>(glass.y)) & 0xFFFFFF;
    EXPECT_GT(glassWarmth(on), glassWarmth(off) + 30) << std::hex << on << " against " << off;
}
