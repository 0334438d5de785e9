#pragma once

#include <string_view>
#include <vector>

namespace solver {

// The answer of one solve. ElecCore owns it and refills it on every solve, so
// a caller that needs it later copies what it needs.
struct ElecSolution {
    std::vector<double> Un; // node potentials in allNotes order; the reference node's 0 last
    std::vector<double> Ub; // branch voltages in row order
    std::vector<double> Ib; // branch currents in row order
    // When set, the group could not be solved: the vectors keep their lengths
    // but hold zeros, so a reader that ignores the flag sees no garbage.
    bool isError = false;
    std::string_view errorMes;
};

} // namespace solver
