// A built popup opened and closed again, each time drawn once open, on a real
// GL context with the start-up atlases: the CPU time per cycle (goal: under
// 2 ms), the textures made per cycle and whether its title is drawn again
// (goal: none). Beside it, frames with the wait indicator built but off the
// stage against frames without it (goal: the same cost, no frame handler).
#include "bench/BenchScene.h"
#include "platform/display3D/Context3D.h"
#include "platform/display3D/GlBackend.h"
#include "platform/display3D/ManualStage3DHost.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Function.h"
#include "popups/PopupsClasses.h"
#include "popups/view/Loading.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/PopupViewAbstract.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/UnderLevelContainer.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Image.h"
#include "scene/display/Stage.h"
#include "scene/text/TextField.h"
#include "shell/AppStr.h"
#include "shell/SingletonReset.h"
#include "shell/events/PreLoadEvent.h"
#include "shell/manager/RManager.h"
#include "support/ManualRuntime.h"
#include "support/gpu/HeadlessGl.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using platform::lang::Value;

// A real context that counts the textures it makes.
class CountingContext3D : public platform::display3d::Context3D {
  public:
    CountingContext3D(std::string profile, platform::display3d::Stage3DHost* host)
        : Context3D(std::make_shared<platform::display3d::GlBackend>(), std::move(profile), host) {
        mRecording = true;
    }
    static inline int texturesMade = 0;

  protected:
    void record(std::string_view name, std::initializer_list<Value>) override {
        if (name == "createTexture" || name == "createRectangleTexture") ++texturesMade;
    }
};

class CountingHost : public platform::display3d::ManualStage3DHost {
  public:
    CountingHost()
        : ManualStage3DHost([](std::string_view profile, platform::display3d::Stage3DHost& host) {
              return std::make_shared<CountingContext3D>(std::string(profile), &host);
          }) {}
    void post(std::function<void()> task) override {
        platform::Runtime::current().setTimeout(std::move(task), 0);
    }
};

class SavePopupLook : public popups::view::PopupViewAbstract {
  protected:
    void initialize() override {
        PopupViewAbstract::initialize();
        setTitleTextFieldText("Save experiment");
        setLeftButtonLabel("Back");
        setRightButtonLabel("Close");
    }
};

struct Laboratory {
    Laboratory() {
        test::HeadlessGl::ensure();
        stage3D = std::make_shared<platform::display3d::Stage3D>(host);
        scene_test::registerDriverTestClasses();
        driver = scene_test::driverOn(host, stage3D, 512, 384);
        runtime.advanceTime(2);
        bench::loadBundle(runtime, LAB_BUNDLE_DIR);
        shell::AppStr::H = 1536;
        driver->stage()->setStageWidth(2048);
        driver->stage()->setStageHeight(1536);
        driver->stage()->addChild(under);
        driver->stage()->addChild(top);
        popups::view::ModalLayers::attach(top, under);
    }
    ~Laboratory() {
        shell::SingletonReset::resetAll();
        top->removeFromParent();
        under->removeFromParent();
        driver.reset();
    }
    void frame() {
        runtime.advanceToNextFrame();
        driver->nextFrame();
    }

    test::ManualRuntime runtime;
    CountingHost host;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::shared_ptr<popups::view::TopLevelContainer> top =
        std::make_shared<popups::view::TopLevelContainer>();
    std::shared_ptr<popups::view::UnderLevelContainer> under =
        std::make_shared<popups::view::UnderLevelContainer>();
};

void BM_OpenAndCloseBuiltPopup(benchmark::State& state) {
    Laboratory lab;
    auto popup = popups::view::PopupViewAbstract::create<SavePopupLook>();
    // The first showing draws the title, and the labels a frame later; later
    // showings reuse them.
    popup->addToDisplayList();
    lab.frame();
    lab.frame();
    popup->removeFromDisplayList();
    lab.frame();
    const auto titlePicture = popup->titleTextField->image();
    const int texturesBefore = CountingContext3D::texturesMade;
    for (auto _ : state) {
        popup->addToDisplayList();
        lab.frame();
        popup->removeFromDisplayList();
    }
    const double made = double(CountingContext3D::texturesMade - texturesBefore) / double(state.iterations());
    state.counters["textures/cycle"] = made;
    state.counters["title drawn again"] = popup->titleTextField->image() != titlePicture;
    if (made > 0) state.SkipWithError("opening a built popup made textures");
}
BENCHMARK(BM_OpenAndCloseBuiltPopup)->Unit(benchmark::kMicrosecond);

// Frames of an empty laboratory with and without a built wait indicator off the stage.
void BM_Frame(benchmark::State& state) {
    Laboratory lab;
    std::shared_ptr<popups::view::Loading> loading;
    if (state.range(0)) {
        loading = std::make_shared<popups::view::Loading>();
        lab.top->addChild(loading);
        lab.frame();
        loading->removeFromParent();
    }
    for (auto _ : state)
        lab.frame();
    state.counters["spinner frame handlers"] = loading && loading->hasEventListener("enterFrame");
    if (loading && loading->image()->rotation() != 0) state.SkipWithError("the spinner turned off the stage");
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->ArgName("spinner_off_stage")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    popups::registerPopupsClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
