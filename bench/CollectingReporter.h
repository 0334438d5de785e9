#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// The console table, while keeping each run's adjusted real time (in the run's
// own unit) by name, for the goal lines a benchmark prints after the table.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    explicit CollectingReporter(std::map<std::string, double>& times, OutputOptions options = OO_Defaults)
        : ConsoleReporter(options), mTimes(times) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // A run that failed has no time to hold against its goal.
        for (const Run& run : runs)
            if (!run.error_occurred) mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

  private:
    std::map<std::string, double>& mTimes;
};

} // namespace bench
