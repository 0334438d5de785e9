#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace solver {

// Solves the node equations Gn·V = In of one group without forming Gn's
// inverse: a sparse LDLᵀ factorisation in minimum-degree order.
//
// Wires, cells and ammeters are 1e-6 ohm branches, so their currents are tiny
// potential differences times 1e6; an inverse's rounding shows in them as whole
// per cent. The factorisation is built from the branch conductances alone: each
// node carries its conductance to the reference apart from its conductances to
// other nodes, and every pivot is that plus the remaining conductances of its
// column, a sum of non-negative terms. No diagonal is ever formed by
// subtraction, so the smallest conductances survive next to the largest.
//
// The ordering and the fill pattern depend only on which nodes the branches
// join; they are kept while the pattern stays the same, and the numbers are
// refactored on every solve. Buffers only grow, so a warm solve allocates
// nothing. A conductance below zero, or a pivot that is not positive, leaves the
// sparse form for a dense LU with partial pivoting, which reports a singular
// matrix the way the dense elimination always has.
class NodeFactorization {
  public:
    // One branch between node indices start and end (index n is the
    // reference) with conductance g. Loops must not be passed.
    struct Branch {
        int32_t start;
        int32_t end;
        double g;
    };

    // n unknown potentials. Writes them into v (n entries) from the node
    // currents in (n entries). Returns null, or the error text of a matrix that
    // has no solution or whose elimination overflowed.
    const char* solve(size_t n, const std::vector<Branch>& branches, const std::vector<double>& in,
                      std::vector<double>& v) {
        return solve(n, branches, in, v, fits(n, branches));
    }
    // The same, for a caller that has just asked fits: `fitting` is its answer.
    const char* solve(size_t n, const std::vector<Branch>& branches, const std::vector<double>& in,
                      std::vector<double>& v, bool fitting);

    // The last solve went through the dense fallback.
    bool usedDense() const { return _usedDense; }
    // Times the ordering was redone: the pattern changed.
    uint64_t analyses() const { return _analyses; }
    // Whether a solve of this pattern would reuse the ordering kept.
    bool fits(size_t n, const std::vector<Branch>& branches) const;

  private:
    void analyse(size_t n, const std::vector<Branch>& branches);
    void order(size_t n);
    bool factor(const std::vector<Branch>& branches);
    void substitute(const std::vector<double>& in, std::vector<double>& v);
    const char* solveDense(size_t n, const std::vector<Branch>& branches, const std::vector<double>& in,
                           std::vector<double>& v);

    // The pattern the analysis was made for.
    size_t _n = 0;
    std::vector<int32_t> _patternStart;
    std::vector<int32_t> _patternEnd;

    // Ordering: _perm[t] is the node eliminated t-th, _rank its inverse.
    std::vector<int32_t> _perm;
    std::vector<int32_t> _rank;
    // L below the diagonal by columns in elimination order, rows ascending:
    // column t holds entries _colStart[t] .. _colStart[t + 1] - 1.
    std::vector<int32_t> _colStart;
    std::vector<int32_t> _rowIndex;
    // The entries of each row, by column ascending, as positions in _rowIndex.
    std::vector<int32_t> _rowStart;
    std::vector<int32_t> _rowEntry;
    std::vector<int32_t> _rowColumn;
    // Where each branch's conductance lands: an entry position, or -1 - node
    // for a branch to the reference.
    std::vector<int32_t> _branchSlot;

    // Numbers, all in elimination order. _coupling and _l hold conductances
    // as positive numbers: Gn's off-diagonal entries are their negatives.
    std::vector<double> _coupling; // Gn below the diagonal, on L's pattern
    std::vector<double> _l;        // the negated multipliers of L
    std::vector<double> _ground;   // conductance to the reference, then its Schur update
    std::vector<double> _d;        // pivots
    std::vector<double> _work;     // one column, scattered by row
    std::vector<double> _x;

    // Working storage of the ordering.
    std::vector<uint64_t> _adjacency; // one bit row per node
    std::vector<int32_t> _degree;
    std::vector<uint8_t> _eliminated;
    std::vector<int32_t> _count;

    std::vector<double> _dense; // [Gn | In] for the fallback
    bool _usedDense = false;
    uint64_t _analyses = 0;
};

} // namespace solver
