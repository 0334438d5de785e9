#pragma once

// Generated benches for the solver's tests and benchmarks: two series-parallel
// circuits of cells (stand-ins and the real dry cell, battery and cell
// holder), resistive loads, lamps (bare, in a holder, installed in a holder),
// switches and an OR gate joined by wires, plus apparatus and wires that carry
// nothing (dangling wires, lone apparatus, open switches and their wires). The
// same seed gives the same bench everywhere.
#include "support/circuit/SolverStandIns.h"

#include <cstdint>
#include <vector>

namespace solvertest {

struct GeneratedBench {
    // What carries current, as the generator built it: a branch from terminal
    // a to terminal b with resistance r and source voltage v (a is v above b
    // when no current flows). A gate is two branches, from its wired input and
    // its output to its hub.
    struct Branch {
        BASEElectricity* element = nullptr;
        Terminal* a = nullptr;
        Terminal* b = nullptr;
        double r = 0;
        double v = 0;
    };

    Bench bench;
    std::vector<Branch> live;
    std::vector<StandIn*> dead; // apparatus and wires the solver must leave at reset values
    size_t apparatus = 0;
    size_t wires = 0;
    std::shared_ptr<BASEElectricity> changed; // the first cell: its change starts a recompute
};

// `apparatus` counts cells, loads, lamps, switches and gates, lone ones included.
std::unique_ptr<GeneratedBench> generateBench(int apparatus, uint64_t seed);

} // namespace solvertest
