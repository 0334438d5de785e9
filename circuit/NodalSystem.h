#pragma once

#include "circuit/ElecSolution.h"

#include <array>
#include <cstdint>
#include <vector>

namespace circuit {

// The arithmetic of one nodal solve, on buffers kept from solve to solve.
//
// Every double it produces is the one the textbook matrix algorithm gives
// (In = (A*G)*Us - A*Is, Gn = (A*G)*At, Gauss-Jordan inverse of Gn with partial
// pivoting, V = inv(Gn)*In, Ub = At*V, Ib = (G*Ub + Is) - G*Us): the same
// operations in the same order, minus terms that are exactly zero and with the
// diagonal G applied as a scale. Dropping a zero term never changes a sum that
// starts at +0.0, so results match the dense matrix path bit for bit.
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

  private:
    bool assemble(const std::vector<Row>& rows, const std::vector<int32_t>& allNotes);
    const char* invert();
    void potentials();
    void branches(const std::vector<Row>& rows, ElecSolution& out);
    static void fail(ElecSolution& out, const char* message);

    size_t _n = 0;               // unknown potentials: node count less the reference
    std::vector<int32_t> _start; // node index of each branch end; _n is the reference
    std::vector<int32_t> _end;
    std::vector<double> _g;         // 1 / R per branch
    std::vector<double> _in;        // node current sources
    std::vector<double> _ais;       // A*Is, kept apart until In is formed
    std::vector<double> _w;         // [Gn | I], _n x 2 _n, eliminated in place
    std::vector<double> _inv;       // inverse of Gn, _n x _n
    std::vector<double> _sum;       // one row of back-substitution sums
    std::vector<uint32_t> _nonZero; // columns of one eliminated row that are not zero
    std::vector<double> _v;         // solved potentials
};

} // namespace circuit
