#pragma once

#include <map>
#include <string>

namespace bench {

// The goal lines of the pan-step benchmarks (a touch move through the gesture
// manager to a whole recompute), from the run times the reporter collected.
void printPanStepGoals(const std::map<std::string, double>& milliseconds);

} // namespace bench
