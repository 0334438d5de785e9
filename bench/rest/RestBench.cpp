// Processor time a frame while nothing changes: the whole application, headless
// on llvmpipe, runs once for the frames of its start-up (the bench built and the
// splash gone) and once for many more; the difference over the extra frames is
// what a frame at rest costs the whole process, every thread counted.
#include "bench/ProgramRun.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The start-up and its fade are over well within these frames.
constexpr long kStartFrames = 400;
constexpr long kRestFrames = 30000;
constexpr int kRuns = 3;
constexpr double kGoalMs = 2.0;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    test::TempFolder storage;
    std::vector<double> perFrameMs;
    std::printf("%-10s %14s %14s %16s\n", "run", "start-up (s)", "+rest (s)", "per frame (ms)");
    for (int i = 0; i < kRuns; ++i) {
        const auto start = bench::ProgramRun::of(LAB_APP_PATH, storage.path(), kStartFrames);
        const auto rest = bench::ProgramRun::of(LAB_APP_PATH, storage.path(), kStartFrames + kRestFrames);
        if (!start.ok || !rest.ok) {
            std::printf("the program failed\n");
            return 1;
        }
        const double ms = (rest.cpuSeconds - start.cpuSeconds) * 1000.0 / kRestFrames;
        perFrameMs.push_back(ms);
        std::printf("%-10d %14.2f %14.2f %16.3f\n", i + 1, start.cpuSeconds, rest.cpuSeconds, ms);
    }
    const double ms = median(perFrameMs);
    std::printf("\nprocessor time a frame at rest, whole process: %.3f ms (goal at most %.0f ms): %s\n", ms,
                kGoalMs, ms <= kGoalMs ? "yes" : "NO");
    return 0;
}
