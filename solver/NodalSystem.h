#pragma once

#include "solver/ElecSolution.h"
#include "solver/NodeFactorization.h"

#include <array>
#include <cstdint>
#include <vector>

namespace solver {

// The arithmetic of one nodal solve, on buffers kept from solve to solve:
// In = A*G*Us - A*Is, then Gn*V = In solved by factorisation (never through
// Gn's inverse, whose rounding swamps the currents of near-zero resistances),
// Ub = At*V and Ib = (G*Ub + Is) - G*Us. The products skip the terms that are
// exactly zero and apply the diagonal G as a scale.
class NodalSystem {
  public:
    using Row = std::array<double, 6>;

    static constexpr const char* kNotFinite = "This system of equations doesn't have a finite solution";

    // allNotes is sorted ascending and holds every node number of the rows;
    // its last node is the reference.
    void solve(const std::vector<Row>& rows, const std::vector<int32_t>& allNotes, ElecSolution& out);

    // Node numbers are 32-bit integers wherever they are compared; a number
    // that is not one is converted the way the scripting runtime converts.
    static int32_t nodeNumber(double flag);

    // Times an ordering was worked out, over all the patterns kept.
    uint64_t analyses() const;

  private:
    bool assemble(const std::vector<Row>& rows, const std::vector<int32_t>& allNotes);
    void branches(const std::vector<Row>& rows, ElecSolution& out);
    static void fail(ElecSolution& out, const char* message);

    size_t _n = 0;               // unknown potentials: node count less the reference
    std::vector<int32_t> _start; // node index of each branch end; _n is the reference
    std::vector<int32_t> _end;
    std::vector<double> _g;                        // 1 / R per branch
    std::vector<double> _in;                       // node current sources
    std::vector<double> _ais;                      // A*Is, kept apart until In is formed
    std::vector<NodeFactorization::Branch> _joins; // branches that join two nodes
    // A bench solves its circuit groups one after the other through one system:
    // one factorisation per group pattern keeps each group's ordering from
    // recompute to recompute instead of working it out again for every group.
    static constexpr size_t kPatterns = 8;
    std::array<NodeFactorization, kPatterns> _factorizations;
    size_t _nextToReplace = 0;
    std::vector<double> _v; // solved potentials
};

} // namespace solver
