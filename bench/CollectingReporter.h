#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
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

    // The time of the benchmark registered as `name` (its arguments included):
    // the median of its repetitions when it was repeated (the library names
    // that "<name>/<settings>..._median"), else its one run on the real clock;
    // none when it did not run.
    static std::optional<double> timeOf(const std::map<std::string, double>& times, const std::string& name) {
        const std::string prefix = name + "/";
        for (const auto& [key, time] : times)
            if (key.starts_with(prefix) && key.ends_with("_median")) return time;
        if (auto run = times.find(prefix + "real_time"); run != times.end()) return run->second;
        return std::nullopt;
    }

  private:
    std::map<std::string, double>& mTimes;
};

} // namespace bench
