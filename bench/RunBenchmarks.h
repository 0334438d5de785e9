#pragma once

#include "bench/BenchArguments.h"
#include "bench/CollectingReporter.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace bench {

// Runs the benchmarks the command line picks with the console table, and
// answers each run's adjusted real time by name for the goal lines printed after.
inline std::map<std::string, double> runBenchmarks(int argc, char** argv) {
    BenchArguments args(argc, argv);
    benchmark::Initialize(args.argc(), args.argv());
    std::map<std::string, double> times;
    CollectingReporter reporter(times, args.consoleOptions());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return times;
}

} // namespace bench
