// Peak resident memory of the whole application, headless on llvmpipe, after
// its start-up and after 20,000 frames: the second stays below the goal, and
// no higher than the first by more than a little (memory flat after start-up).
#include "bench/ProgramRun.h"
#include "support/TempFolder.h"

#include <cstdio>

namespace {

constexpr long kStartFrames = 400;
constexpr long kLongFrames = 20000;
constexpr double kGoalMB = 200.0;
// Growth that still counts as flat: allocator noise, a cache filled late.
constexpr double kFlatMiB = 8.0;

} // namespace

int main() {
    test::TempFolder storage;
    const auto start = bench::ProgramRun::of(LAB_APP_PATH, storage.path(), kStartFrames);
    const auto run = bench::ProgramRun::of(LAB_APP_PATH, storage.path(), kLongFrames);
    if (!start.ok || !run.ok) {
        std::printf("the program failed\n");
        return 1;
    }
    std::printf("%-8s %12s %14s\n", "frames", "peak (MiB)", "processor (s)");
    std::printf("%-8ld %12.1f %14.2f\n", kStartFrames, start.peakMiB, start.cpuSeconds);
    std::printf("%-8ld %12.1f %14.2f\n", kLongFrames, run.peakMiB, run.cpuSeconds);
    const double peakMB = run.peakMiB * 1.048576;
    const double growth = run.peakMiB - start.peakMiB;
    std::printf("\npeak resident memory over %ld frames: %.1f MB (goal below %.0f MB): %s\n", kLongFrames,
                peakMB, kGoalMB, peakMB < kGoalMB ? "yes" : "NO");
    std::printf("growth after start-up: %.1f MiB (goal at most %.0f MiB): %s\n", growth, kFlatMiB,
                growth <= kFlatMiB ? "yes" : "NO");
    return 0;
}
