// The picture a share sends, on a real GL context with the start-up atlases:
// the whole stage captured at half scale (1024 x 768), the logo stamped on it
// and the JPEG at quality 50. Goal: under 150 ms on a 2-core machine.
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display3D/Stage3D.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Function.h"
#include "popups/PopupsClasses.h"
#include "popups/view/SharePopup.h"
#include "scene/DriverTestKit.h"
#include "scene/core/SceneDriver.h"
#include "scene/display/Quad.h"
#include "scene/display/Stage.h"
#include "scene/textures/AssetClass.h"
#include "shell/AppStr.h"
#include "shell/SingletonReset.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/utils/StageBitmapData.h"
#include "support/ManualRuntime.h"
#include "support/gpu/GlLoopHost.h"
#include "support/gpu/HeadlessGl.h"
#include "util/images/JPGEncoder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_SharePicture(benchmark::State& state) {
    test::HeadlessGl::ensure();
    test::ManualRuntime runtime;
    test::GlLoopHost host;
    auto stage3D = std::make_shared<platform::display3d::Stage3D>(host);
    scene_test::registerDriverTestClasses();
    auto driver = scene_test::driverOn(host, stage3D, 1024, 768);
    runtime.advanceTime(2);
    platform::filesystem::File::setApplicationDirectory(LAB_BUNDLE_DIR);
    shell::AppStr::H = 1536;
    driver->stage()->setStageWidth(2048);
    driver->stage()->setStageHeight(1536);
    driver->stage()->addChild(std::make_shared<scene::display::Quad>(2048, 1536, 0x3C6E8F));
    runtime.advanceToNextFrame();
    driver->nextFrame();
    auto logo =
        shell::assets::EmbeddedAsset::get("LOGOBMD")->newInstance().asNative<platform::display::Bitmap>();
    util::images::JPGEncoder encoder(50);
    size_t bytes = 0;
    const int part = static_cast<int>(state.range(0));
    auto kept = shell::utils::StageBitmapData::getStageBitmapData(0.5);
    for (auto _ : state) {
        // 0: the whole road; 1: the capture only; 2: the stamp only; 3: the JPEG only.
        auto picture = part == 0 || part == 1 ? shell::utils::StageBitmapData::getStageBitmapData(0.5) : kept;
        if (part == 0 || part == 2) popups::view::SharePopup::stampLogo(*picture, *logo->bitmapData());
        if (part == 0 || part == 3) bytes = encoder.encode(picture)->length();
    }
    state.counters["jpeg bytes"] = double(bytes);
    driver.reset();
    shell::SingletonReset::resetAll();
}
BENCHMARK(BM_SharePicture)->DenseRange(0, 3)->ArgName("part")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    popups::registerPopupsClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
