#pragma once

#include <map>
#include <string>

namespace bench {

// The goal lines of the whole-bench recompute benchmarks, from the run times
// the reporter collected (milliseconds by run name).
void printRecomputeGoals(const std::map<std::string, double>& milliseconds);

} // namespace bench
