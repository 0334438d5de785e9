// The experiment store with a full folder: 50 experiments, each with a 280 KB
// picture and 20 undo snapshots of 30 apparatus. The experiment list reads and
// decodes every file (goal: under 300 ms); a save writes one whole experiment
// aside and renames it into place (goal: under 30 ms), both on a 2-core machine.
#include "bench/BenchArguments.h"
#include "bench/CollectingReporter.h"
#include "model/ModelClasses.h"
#include "model/data/ExperimentData.h"
#include "model/proxy/PhysicsDataProxy.h"
#include "platform/Trace.h"
#include "platform/filesystem/File.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "platform/utils/ByteArray.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

using model::data::ExperimentData;
using model::proxy::PhysicsDataProxy;
using platform::lang::Array;
using platform::lang::Object;
using platform::lang::Value;

constexpr int kExperiments = 50;
// Equal to 350 x 200 pixels at 4 bytes each, the width and height that experiment() sets. Change
// the three together.
constexpr uint32_t kPictureBytes = 280 * 1000;
constexpr int kSnapshots = 20;
constexpr int kApparatus = 30;

// One bench snapshot: an object per apparatus, as the laboratory writes them.
platform::lang::ArrayPtr snapshot(int seed) {
    // The seed moves x alone, which is enough to make snapshots differ: seed 3 and apparatus 2
    // give x = 105.5.
    auto bench = Array::make();
    for (int i = 0; i < kApparatus; ++i) {
        bench->push(Value(Object::make({
            {"classType", Value("experimentalApparatus.Electricity::ElecLamp")},
            {"x", Value(100.5 + i + seed)},
            {"y", Value(300.25 + i)},
            {"rotation", Value(0)},
            {"id", Value(i)},
            {"resistance", Value(10.0)},
            {"links", Value(Array::make({Value(i), Value(i + 1)}))},
        })));
    }
    return bench;
}

// The record takes its name from the shared ExperimentData::NAME(), so the caller must set that
// first; `n` varies the title, picture and snapshots.
std::shared_ptr<ExperimentData> experiment(int n) {
    auto r = std::make_shared<ExperimentData>();
    r->setName(ExperimentData::NAME());
    r->setTitle("实验 " + std::to_string(n));
    r->setContent("串联电路");
    r->setDate("2026-12-17");
    auto picture = platform::utils::ByteArray::make();
    picture->setLength(kPictureBytes);
    // One byte in 97 is written, which keeps the set-up short. The cast keeps the low 8 bits: for
    // i = 97 and n = 7, 3014 becomes 198.
    for (uint32_t i = 0; i < kPictureBytes; i += 97)
        picture->setByteAt(i, static_cast<uint8_t>(i * 31 + n));
    r->setBitmapDataByteArray(picture);
    r->setBitmapWidth(350);
    r->setBitmapHeight(200);
    r->setEquipmentShellDataArray(snapshot(n));
    for (int s = 0; s < kSnapshots; ++s)
        r->undoArray()->push(Value(snapshot(s)));
    return r;
}

struct Store {
    Store() {
        // mkdtemp writes the folder's real name over the Xs, so this has to be a writable array
        // and not a pointer to a literal.
        char folder[] = "/tmp/bench-experiment-store-XXXXXX";
        path = ::mkdtemp(folder);
        platform::filesystem::File::setApplicationStorageDirectory(path);
        for (int n = 0; n < kExperiments; ++n) {
            // Set before experiment(n) reads it. The numbers run up by one, giving 50 different
            // names, and the 1 passed to the save is the same value the listing asks for.
            ExperimentData::NAME() = std::to_string(1'700'000'000'000LL + n);
            proxy->saveExperimentData(experiment(n), 1);
        }
        // Back to the first name, so the record that BM_SaveExperiment makes carries one already
        // in the folder.
        ExperimentData::NAME() = "1700000000000";
    }
    ~Store() { std::filesystem::remove_all(path); }
    std::string path;
    std::shared_ptr<PhysicsDataProxy> proxy = std::make_shared<PhysicsDataProxy>();
};

// Built on first use and shared by both benchmarks. Each calls it before its timed loop, so
// filling the folder is not measured; the folder is removed when the static is destroyed at exit.
Store& store() {
    static Store s;
    return s;
}

std::map<std::string, double> gMilliseconds;

void BM_ListExperiments(benchmark::State& state) {
    auto& s = store();
    size_t listed = 0;
    for (auto _ : state)
        listed = s.proxy->getExperimentDataVector(1).size();
    // An incomplete listing would look faster than it is, so a wrong count turns the run into an
    // error.
    if (listed != kExperiments) state.SkipWithError("the listing lost experiments");
}
BENCHMARK(BM_ListExperiments)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_SaveExperiment(benchmark::State& state) {
    auto& s = store();
    // Made once outside the loop, so the time covers saving and not building the record.
    auto record = experiment(7);
    for (auto _ : state)
        s.proxy->saveExperimentData(record, 1);
}
BENCHMARK(BM_SaveExperiment)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Silenced before any benchmark runs, so trace text is neither printed nor timed as output.
    platform::setTraceOutput([](std::string_view) {});
    model::registerModelClasses();
    bench::BenchArguments args(argc, argv);
    benchmark::Initialize(args.argc(), args.argv());
    bench::CollectingReporter reporter(gMilliseconds, args.consoleOptions());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto verdict = [](const char* what, const std::string& name, double goal) {
        auto it = gMilliseconds.find(name);
        // A run left out, for example by a filter on the command line, has no entry and prints no
        // verdict.
        if (it == gMilliseconds.end()) return;
        std::printf("%-32s %8.1f ms  goal %5.0f ms  %s\n", what, it->second, goal,
                    it->second < goal ? "met" : "MISSED");
    };
    std::printf("\n");
    // The library puts the iteration count in the run name, so these names must follow the
    // Iterations() values given at registration.
    verdict("list 50 experiments", "BM_ListExperiments/iterations:5/real_time", 300);
    verdict("save one experiment", "BM_SaveExperiment/iterations:20/real_time", 30);
    return 0;
}
