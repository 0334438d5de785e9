#pragma once

#include <map>
#include <string>

namespace bench {

// The goal lines of the per-frame step benchmarks (the student supply's
// alternating output and a capacitor's charging step), from the run times the
// reporter collected (milliseconds by run name).
void printStepGoals(const std::map<std::string, double>& milliseconds);

} // namespace bench
