// Saving and listing experiments on a real GL context of 1024 x 768 with the
// start-up atlases, in a temporary storage folder.
//  - Save: the picture taken as the popup opens (the stage at 0.15), then the
//    save button: the pixels read, the record (with a full history of 20 steps
//    of 10 apparatus) written as AMF to its file, the popup closed.
//    Goal: under 60 ms.
//  - List: the popup filled with 50 saved experiments (each file read, each
//    picture made a texture) and drawn once. Goal: under 0.5 s.
#include "bench/BenchScene.h"
#include "laboratory/LaboratoryClasses.h"
#include "laboratory/command/SaveExperimentCommand.h"
#include "model/data/ExperimentData.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "popups/view/ModalLayers.h"
#include "popups/view/MyExperimentCreatePopup.h"
#include "popups/view/MyExperimentPopup.h"
#include "popups/view/TopLevelContainer.h"
#include "popups/view/UnderLevelContainer.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "shell/AppStr.h"
#include "shell/SingletonReset.h"
#include "shell/mvc/Facade.h"
#include "support/ManualRuntime.h"
#include "support/TempFolder.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using platform::lang::Array;
using platform::lang::Object;
using platform::lang::Value;

// One laboratory per call of a benchmark function: GL context, driver, atlases, the two popup
// layers, and a facade with the proxy and the save command, all on a temporary storage folder.
struct Laboratory {
    Laboratory() {
        // The GL context has to exist before the Stage3D and the driver that draw with it.
        test::HeadlessGl::ensure();
        stage3D = std::make_shared<platform::display3d::Stage3D>(host);
        scene_test::registerDriverTestClasses();
        driver = scene_test::driverOn(host, stage3D, 1024, 768);
        runtime.advanceTime(2);
        bench::loadBundle(runtime, LAB_BUNDLE_DIR);
        platform::filesystem::File::setApplicationStorageDirectory(storage.path());
        shell::AppStr::H = 1536;
        // The stage is 2048 x 1536 units on a 1024 x 768 view, so two units fall on one pixel each
        // way. AppStr::H is set to the same height.
        driver->stage()->setStageWidth(2048);
        driver->stage()->setStageHeight(1536);
        // Added before `top`, so the popups' upper layer is drawn over it.
        driver->stage()->addChild(under);
        driver->stage()->addChild(top);
        // Covers the whole stage, so there is a picture behind the popups to draw and to capture.
        under->addChild(std::make_shared<scene::display::Quad>(2048, 1536, 0x3C6E8F));
        popups::view::ModalLayers::attach(top, under);
        auto facade = shell::mvc::Facade::getInstance();
        // The registered proxy is the very object the benchmarks reach as lab.proxy, so the undo
        // history they push is the one found through the facade.
        facade->registerProxy(proxy);
        facade->registerCommand(shell::AppStr::SAVE_EXPERIMENT_COMMAND,
                                laboratory::command::SaveExperimentCommand::staticClassInfo());
        // BM_SaveButtonToClosedPopup looks for its file under this name, as 0/1000.noteVO.
        model::data::ExperimentData::NAME() = "1000";
    }
    // Singletons are reset while the layers and the driver still exist; the layers then leave the
    // stage before the driver that owns it is dropped. The storage folder, an earlier member,
    // outlives them all.
    ~Laboratory() {
        shell::SingletonReset::resetAll();
        top->removeFromParent();
        under->removeFromParent();
        driver.reset();
    }
    // The clock moves first, so that work due by this frame runs before the driver handles it.
    void frame() {
        runtime.advanceToNextFrame();
        driver->nextFrame();
    }
    // A bench of `count` apparatus as the bench records them.
    static platform::lang::ArrayPtr snapshot(int count) {
        // The places are spread so that the records differ: apparatus 2 lies at (174, 422.5).
        auto bench = Array::make();
        for (int i = 0; i < count; ++i)
            bench->push(
                Value(Object::make({{"classType", Value("experimentalApparatus.Electricity::DryBattery")},
                                    {"x", Value(100.0 + 37 * i)},
                                    {"y", Value(400.5 + 11 * i)},
                                    {"volume", Value(1)},
                                    {"isBreak", Value(false)}})));
        return bench;
    }

    test::ManualRuntime runtime;
    test::GlLoopHost host;
    test::TempFolder storage;
    std::shared_ptr<platform::display3d::Stage3D> stage3D;
    std::shared_ptr<scene::core::SceneDriver> driver;
    std::shared_ptr<popups::view::TopLevelContainer> top =
        std::make_shared<popups::view::TopLevelContainer>();
    std::shared_ptr<popups::view::UnderLevelContainer> under =
        std::make_shared<popups::view::UnderLevelContainer>();
    std::shared_ptr<model::proxy::PhysicsDataProxy> proxy =
        std::make_shared<model::proxy::PhysicsDataProxy>();
};

void BM_SaveButtonToClosedPopup(benchmark::State& state) {
    Laboratory lab;
    // A history of 20 snapshots of 10 apparatus puts 200 apparatus objects into the record,
    // besides the picture.
    for (int i = 0; i < 20; ++i)
        lab.proxy->undoArray->push(Value(Laboratory::snapshot(10)));
    auto popup = popups::view::PopupViewAbstract::create<popups::view::MyExperimentCreatePopup>();
    // One frame before the timing starts, so that the first drawing of the scene is not charged to
    // the first save.
    lab.frame();
    for (auto _ : state) {
        // The same popup serves every pass. Saving closes it, which lets the next pass add it to
        // the display list again.
        popup->cameraButtonTriggered();
        popup->addToDisplayList();
        popup->saveButtonTriggered();
    }
    const std::string path = lab.storage / "0/1000.noteVO";
    // The existence test comes first because file_size throws for a missing file. The counter
    // shows the size left by the last save.
    state.counters["file bytes"] =
        std::filesystem::exists(path) ? double(std::filesystem::file_size(path)) : 0;
    // Without this, a save that wrote nothing would be reported as a very quick one.
    if (!std::filesystem::exists(path)) state.SkipWithError("nothing was saved");
}
BENCHMARK(BM_SaveButtonToClosedPopup)->Unit(benchmark::kMillisecond);

void BM_ListOf50Shown(benchmark::State& state) {
    Laboratory lab;
    platform::display::BitmapData picture(307, 230, true, 0xFF3C6E8F);
    for (int i = 0; i < 50; ++i) {
        auto record = std::make_shared<model::data::ExperimentData>();
        // The shared name is set before the record copies it. The names run from 1000 to 1049, so
        // no record replaces another.
        model::data::ExperimentData::NAME() = std::to_string(1000 + i);
        record->setName(model::data::ExperimentData::NAME());
        record->setTitle("Experiment " + std::to_string(i));
        record->setContent("Two cells, a switch and a lamp");
        record->setDate("2026-12-17");
        record->setBitmapDataByteArray(picture.getPixels(picture.rect()));
        record->setBitmapWidth(307);
        record->setBitmapHeight(230);
        record->setEquipmentShellDataArray(Laboratory::snapshot(10));
        // Saved under 0, the same value part 1 passes to getExperimentDataVector below.
        lab.proxy->saveExperimentData(record, 0);
    }
    auto popup = popups::view::PopupViewAbstract::create<popups::view::MyExperimentPopup>();
    // Returns before the popup is filled or shown, so this part gives the cost of the files to set
    // against the other two.
    if (state.range(0) == 1) {
        // The files alone: read and decoded.
        for (auto _ : state)
            benchmark::DoNotOptimize(lab.proxy->getExperimentDataVector(0));
        return;
    }
    // Parts 0 and 2 share this loop and differ by the drawn frame alone, so the gap between their
    // times is the cost of drawing.
    for (auto _ : state) {
        popup->loginView();
        popup->addToDisplayList();
        if (state.range(0) == 0) lab.frame();
        // The popup must come off the display list before the next pass adds it again, but closing
        // is not part of the goal, so the clock stops meanwhile.
        state.PauseTiming();
        popup->removeFromDisplayList();
        state.ResumeTiming();
    }
}
// 0: the whole showing; 1: reading the files only; 2: the rows built, not drawn.
BENCHMARK(BM_ListOf50Shown)->DenseRange(0, 2)->ArgName("part")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Done before any Laboratory is made, since its constructor registers the save command by
    // class info.
    laboratory::registerLaboratoryClasses();
    benchmark::Initialize(&argc, argv);
    // The times appear in the library's own console report. The goals are not compared here, and
    // the program returns 0 whatever the times are.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
