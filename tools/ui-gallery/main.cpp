// Opens a gallery of the UI tests in a real window, so drags, flicks, the wheel,
// hover and taps can be tried by hand; or runs it headless for a number of
// frames and writes a screenshot.
//
//   ui-gallery [scroll|buttons] [--headless] [--frames N] [--screenshot PATH]
//              [--pull DY] [--throw DY]
//
// --pull sets the list's scroll position to -DY (pulled past its top) and
// --throw starts an animated scroll of DY from the start, both before the
// frames run, so the pictures of those moments can be made without a hand.
#include "platform/Runtime.h"
#include "platform/display/Stage.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Stage.h"
#include "ui/UiClasses.h"
#include "ui/controls/ButtonGallery.h"
#include "ui/controls/ScrollGallery.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Arguments {
    std::string gallery = "scroll";
    bool headless = false;
    long frames = 0;
    std::string screenshot;
    double pull = 0;
    double throwBy = 0;
};

int usage() {
    std::fprintf(stderr, "usage: ui-gallery [scroll|buttons] [--headless] [--frames N] [--screenshot PATH] "
                         "[--pull DY] [--throw DY]\n");
    return 2;
}

bool parse(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (argument == "scroll" || argument == "buttons") {
            arguments.gallery = argument;
        } else if (argument == "--headless") {
            arguments.headless = true;
        } else if (argument == "--frames") {
            const char* text = value();
            if (!text) return false;
            arguments.frames = std::strtol(text, nullptr, 10);
            if (arguments.frames <= 0) return false;
        } else if (argument == "--screenshot") {
            const char* text = value();
            if (!text) return false;
            arguments.screenshot = text;
        } else if (argument == "--pull" || argument == "--throw") {
            const char* text = value();
            if (!text) return false;
            (argument == "--pull" ? arguments.pull : arguments.throwBy) = std::strtod(text, nullptr);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!parse(argc, argv, arguments)) return usage();
    if (arguments.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    ui::registerUiClasses();

    platform::Runtime::Options options;
    options.window = true;
    options.width = arguments.gallery == "scroll" ? 220 : 480;
    options.height = 220;
    // A headless run of a fixed number of frames steps time one frame at a time,
    // so the same run gives the same picture.
    options.manualClock = arguments.headless && arguments.frames > 0;
    options.vsync = !arguments.headless;
    try {
        platform::Runtime runtime(options);
        runtime.stage()->setColor(0x101010);
        scene_test::registerDriverTestClasses();
        auto driver =
            std::make_shared<scene::core::SceneDriver>(&scene_test::emptyRootClass(), runtime.stage());
        driver->start();
        // The galleries' font is a texture: they are made once the context exists.
        for (int i = 0; i < 60 && !driver->contextValid(); ++i)
            runtime.run(1);
        if (!driver->contextValid()) {
            std::fprintf(stderr, "ui-gallery: no GPU context\n");
            return 1;
        }

        std::unique_ptr<ui_test::ScrollGallery> scrollGallery;
        std::unique_ptr<ui_test::ButtonGallery> buttonGallery;
        if (arguments.gallery == "scroll") {
            scrollGallery = std::make_unique<ui_test::ScrollGallery>();
            driver->stage()->addChild(scrollGallery->root);
            runtime.run(1);
            if (arguments.pull != 0) scrollGallery->list->setVerticalScrollPosition(-arguments.pull);
            if (arguments.throwBy != 0) scrollGallery->list->scrollToPosition(NAN, arguments.throwBy, 1);
        } else {
            buttonGallery = std::make_unique<ui_test::ButtonGallery>();
            driver->stage()->addChild(buttonGallery->root);
        }

        if (arguments.frames == 0) return runtime.run();
        if (arguments.frames > 1) runtime.run(static_cast<uint64_t>(arguments.frames - 1));
        int status = 0;
        if (!arguments.screenshot.empty())
            runtime.requestScreenshot(arguments.screenshot, [&status](bool ok) { status = ok ? 0 : 1; });
        runtime.run(1);
        return status;
    } catch (const platform::lang::Error& e) {
        std::fprintf(stderr, "ui-gallery: %s\n", e.message().c_str());
        return 1;
    }
}
