#pragma once

#include <array>
#include <string>
#include <vector>

// The reference simulator through its shared-library interface: a netlist is
// loaded once, then each operating-point analysis is timed alone.
class ReferenceSimulator {
  public:
    using Row = std::array<double, 6>;

    static bool available();
    // Loads the network in place of the previous one. Sources go in Norton
    // form (a resistor and a parallel current source per branch), so the
    // reference solves for node potentials only, as we do.
    static bool load(const std::vector<Row>& rows, int nodes);
    // One operating-point analysis; returns its wall time in seconds.
    static double timedOp();
    // Potentials of nodes 0 .. nodes - 2 from the last analysis.
    static std::vector<double> potentials(int nodes);
    // Drops the result sets so repeated analyses do not pile them up.
    static void dropResults();
};
