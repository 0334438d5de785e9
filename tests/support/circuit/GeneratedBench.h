#pragma once

// Generated benches for the solver's tests and benchmarks: two series-parallel
// circuits of cells, resistive loads and switches joined by wires, plus
// apparatus and wires that carry nothing (dangling wires, lone apparatus, open
// switches and their wires). The same seed gives the same bench everywhere.
#include "support/circuit/SolverStandIns.h"

#include <cstdint>
#include <vector>

namespace solvertest {

struct GeneratedBench {
    // What carries current, as the generator built it: a branch from terminal
    // a to terminal b with resistance r and source voltage v (a is v above b
    // when no current flows).
    struct Branch {
        StandIn* element = nullptr;
        _BindingPoster* a = nullptr;
        _BindingPoster* b = nullptr;
        double r = 0;
        double v = 0;
    };

    Bench bench;
    std::vector<Branch> live;
    std::vector<StandIn*> dead; // apparatus and wires the solver must leave at reset values
    size_t apparatus = 0;
    size_t wires = 0;
    StandInPtr changed; // the apparatus whose change starts a recompute
};

// `apparatus` counts cells, loads and switches, lone ones included.
std::unique_ptr<GeneratedBench> generateBench(int apparatus, uint64_t seed);

} // namespace solvertest
