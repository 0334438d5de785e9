#pragma once

// The real application in a test: the bundle the build made, a storage folder
// of its own, an offscreen window on the manual clock, the facade made first
// and the entry object added to the native stage, as main() does it. Input
// goes the window's way: SDL mouse events pushed into SDL's queue, one frame
// each, so the runtime turns them into touches as it does for a student.
#include "app/PhysicsFacade.h"
#include "app/PhysicsMain.h"
#include "app/SceneRoot.h"
#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ImageCodec.h"
#include "platform/display/Stage.h"
#include "platform/filesystem/File.h"
#include "platform/geom/Point.h"
#include "platform/runtime/Window.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/DisplayObject.h"
#include "scene/display/DisplayObjectContainer.h"
#include "scene/display/Stage.h"
#include "shell/AppStr.h"
#include "shell/SingletonReset.h"
#include "shell/manager/RManager.h"
#include "shell/mvc/IFacade.h"
#include "support/PictureFolder.h"
#include "support/TempFolder.h"
#include "tween/TweenEngine.h"
#include "ui/core/UIControl.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

class AppSession {
  public:
    AppSession() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        shell::SingletonReset::resetAll();
        // The tween roots keep the clock of the runtime they started on.
        tween::TweenEngine::reset();
        shell::AppStr::H = 0;
        // Fixtures of the program that share the start-up load leave it shared;
        // the application loads its own, as a program's first start does (with
        // the load shared, its window went on showing the splash).
        shell::manager::RManager::shareStartUpLoad(false);
        platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
        platform::filesystem::File::setApplicationStorageDirectory(storage.path());
        oldTrace = platform::setTraceOutput([this](std::string_view line) { traces.emplace_back(line); });
        platform::Runtime::Options options;
        options.window = true;
        options.manualClock = true;
        options.vsync = false;
        runtime = std::make_unique<platform::Runtime>(options);
    }
    virtual ~AppSession() {
        entry.reset();
        if (runtime) runtime->stage()->removeChildren();
        runtime.reset();
        shell::SingletonReset::resetAll();
        tween::TweenEngine::reset();
        scene::core::SceneDriver::setHandleLostContext(false);
        scene::core::SceneDriver::setMultitouchEnabled(false);
        shell::AppStr::H = 0;
        // Start-up installs the controls' text skin for the process; the next
        // session starts from the one it found.
        ui::core::UIControl::defaultTextRendererFactory = oldTextRendererFactory;
        platform::setTraceOutput(oldTrace);
        platform::filesystem::File::setApplicationDirectory(
            platform::filesystem::File::defaultApplicationDirectory());
    }
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // What main() does once the runtime exists.
    void start() {
        app::PhysicsFacade::getInstance();
        entry = std::make_shared<app::PhysicsMain>(runtime->stage());
        runtime->stage()->addChild(entry);
    }
    // Starts and runs frames until the root has put its layers up (after
    // "START_UP"); false when that never happens.
    bool startToLaboratory(int maxFrames = 600) {
        start();
        return framesUntil([&] { return root() && root()->numChildren() > 0; }, maxFrames);
    }

    // Frames until `done`, at most `maxFrames` of them.
    bool framesUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            runtime->advanceToNextFrame();
        return done();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            runtime->advanceToNextFrame();
    }

    std::shared_ptr<app::SceneRoot> root() const {
        auto* driver = entry ? entry->scene().get() : nullptr;
        return driver ? std::dynamic_pointer_cast<app::SceneRoot>(driver->root()) : nullptr;
    }
    static std::shared_ptr<app::PhysicsFacade> facade() { return app::PhysicsFacade::getInstance(); }
    // The mediator registered under `name` as a T, or null.
    template <typename T> static std::shared_ptr<T> mediator(const std::string& name) {
        auto f = facade();
        return f ? std::dynamic_pointer_cast<T>(f->retrieveMediator(name)) : nullptr;
    }

    // Where an object's origin (or a point of its own) lies on the stage.
    static platform::geom::Point stageOf(const scene::display::DisplayObject& object,
                                         platform::geom::Point local = {0, 0}) {
        return object.localToGlobal(local);
    }
    // A stage point in window pixels.
    platform::geom::Point pixel(const platform::geom::Point& stagePoint) const {
        const double scale = entry->scene()->viewPort().width / entry->scene()->stage()->stageWidth();
        return {stagePoint.x * scale, stagePoint.y * scale};
    }

    // One mouse event at a stage point into SDL's queue, then one frame.
    void push(Uint32 type, const platform::geom::Point& stagePoint) {
        const platform::geom::Point p = pixel(stagePoint);
        SDL_Event event{};
        event.type = type;
        const Uint32 window = SDL_GetWindowID(runtime->window()->sdlWindow());
        const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = window;
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = mButtonDown ? SDL_BUTTON_LMASK : 0;
        } else {
            mButtonDown = type == SDL_MOUSEBUTTONDOWN;
            event.button.windowID = window;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = mButtonDown ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        refusedEvents += SDL_PushEvent(&event) == 1 ? 0 : 1;
        runtime->advanceToNextFrame();
    }
    void tap(const platform::geom::Point& at) {
        push(SDL_MOUSEBUTTONDOWN, at);
        push(SDL_MOUSEBUTTONUP, at);
    }
    // Presses at `from`, moves there to `to` in `steps` frames and lets go.
    void drag(const platform::geom::Point& from, const platform::geom::Point& to, int steps = 6) {
        push(SDL_MOUSEBUTTONDOWN, from);
        for (int i = 1; i <= steps; ++i)
            push(SDL_MOUSEMOTION,
                 {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        push(SDL_MOUSEBUTTONUP, to);
    }

    // The window's next frame as the runtime writes it, kept under the build
    // folder; null when it could not be written.
    platform::display::BitmapDataPtr shot(const std::string& name) {
        const std::string path = (test::pictureFolder() / name).string();
        bool written = false;
        runtime->requestScreenshot(path, [&](bool ok) { written = ok; });
        frames(2);
        if (!written) return nullptr;
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return platform::display::ImageCodec::decode(bytes.data(), bytes.size());
    }

    test::TempFolder storage;
    std::vector<std::string> traces;
    platform::TraceOutput oldTrace;
    platform::lang::FunctionPtr oldTextRendererFactory = ui::core::UIControl::defaultTextRendererFactory;
    std::unique_ptr<platform::Runtime> runtime;
    std::shared_ptr<app::PhysicsMain> entry;
    // Events SDL refused.
    int refusedEvents = 0;

  private:
    bool mButtonDown = false;
};

} // namespace apptest
