/*
 * Solves the node equations of one group by sparse elimination, with a dense elimination for input
 * the sparse form cannot take. analyse picks the elimination order and lays out the index tables;
 * factor fills in numbers on that layout and substitute runs the right-hand side through them. The
 * tables outlive a solve and are valid just for the branch list they were made from, so fits must
 * hold or analyse must run before factor. Inside the sparse path nodes are named by elimination
 * rank, and node order returns only when the potentials are written out.
 */
#include "solver/NodeFactorization.h"

#include "solver/NodalSystem.h"
#include "util/MatrixMath.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace solver {

const char* NodeFactorization::solve(size_t n, const std::vector<Branch>& branches,
                                     const std::vector<double>& in, std::vector<double>& v, bool fitting) {
    _usedDense = false;
    v.resize(n);
    if (n == 0) return nullptr;
    // A negative conductance breaks the sign pattern the pivots rely on.
    for (const Branch& b : branches) {
        // Written as a negation so that NaN also takes the dense path.
        if (!(b.g >= 0)) return solveDense(n, branches, in, v);
    }
    if (!fitting) analyse(n, branches);
    // The dense solve starts again from the branches, so the half-finished factor does no harm.
    if (!factor(branches)) return solveDense(n, branches, in, v);
    substitute(in, v);
    return nullptr;
}

// The order and direction of the branches count, not just the joins, because _branchSlot is looked
// up by branch position. Conductances are not compared: new values on the same joins need no new
// analysis.
bool NodeFactorization::fits(size_t n, const std::vector<Branch>& branches) const {
    // Nothing is kept before the first analysis.
    if (_analyses == 0 || n != _n || branches.size() != _patternStart.size()) return false;
    for (size_t j = 0; j < branches.size(); ++j) {
        if (branches[j].start != _patternStart[j] || branches[j].end != _patternEnd[j]) return false;
    }
    return true;
}

void NodeFactorization::analyse(size_t n, const std::vector<Branch>& branches) {
    ++_analyses;
    _n = n;
    _patternStart.resize(branches.size());
    _patternEnd.resize(branches.size());
    for (size_t j = 0; j < branches.size(); ++j) {
        _patternStart[j] = branches[j].start;
        _patternEnd[j] = branches[j].end;
    }
    // order reads the stored pattern, so it must follow the copy above. It leaves node numbers in
    // _rowIndex, which can become ranks only once every node has been ranked.
    order(n);

    // Rows of each column in elimination order, ascending, so the entries a
    // column passes on to a later one are the tail after that row.
    for (size_t t = 0; t < n; ++t) {
        auto first = _rowIndex.begin() + _colStart[t];
        auto last = _rowIndex.begin() + _colStart[t + 1];
        for (auto it = first; it != last; ++it)
            *it = _rank[static_cast<size_t>(*it)];
        std::sort(first, last);
    }

    size_t entries = _rowIndex.size();
    // Counts are stored one place up, so that entry r + 1 holds the length of row r and the
    // running sum gives the row starts.
    _count.assign(n + 1, 0);
    for (int32_t r : _rowIndex)
        ++_count[static_cast<size_t>(r) + 1];
    _rowStart.resize(n + 1);
    _rowStart[0] = 0;
    for (size_t r = 0; r < n; ++r)
        _rowStart[r + 1] = _rowStart[r] + _count[r + 1];
    _rowEntry.resize(entries);
    _rowColumn.resize(entries);
    // The counts are spent, so the array now serves as the next free position in each row.
    // Visiting columns in ascending order leaves every row sorted by column.
    std::copy(_rowStart.begin(), _rowStart.end() - 1, _count.begin());
    for (size_t t = 0; t < n; ++t) {
        for (int32_t q = _colStart[t]; q < _colStart[t + 1]; ++q) {
            size_t at = static_cast<size_t>(_count[static_cast<size_t>(_rowIndex[static_cast<size_t>(q)])]++);
            _rowEntry[at] = q;
            _rowColumn[at] = static_cast<int32_t>(t);
        }
    }

    _branchSlot.resize(branches.size());
    auto nodes = static_cast<int32_t>(n);
    for (size_t j = 0; j < branches.size(); ++j) {
        const Branch& b = branches[j];
        if (b.start == nodes || b.end == nodes) {
            int32_t other = b.start == nodes ? b.end : b.start;
            // Reference branches map to negative slots, rank 0 to -1 and rank 3 to -4, so that
            // they cannot be confused with entry position 0.
            _branchSlot[j] = -1 - _rank[static_cast<size_t>(other)];
            continue;
        }
        int32_t rs = _rank[static_cast<size_t>(b.start)];
        int32_t re = _rank[static_cast<size_t>(b.end)];
        // The entry belongs to the column of whichever end is eliminated first. The search is sure
        // to find it, since the other end is still a neighbour at that moment.
        auto column = static_cast<size_t>(std::min(rs, re));
        auto first = _rowIndex.begin() + _colStart[column];
        auto last = _rowIndex.begin() + _colStart[column + 1];
        _branchSlot[j] =
            static_cast<int32_t>(std::lower_bound(first, last, std::max(rs, re)) - _rowIndex.begin());
    }
}

void NodeFactorization::order(size_t n) {
    // The elimination graph as one bit row per node: eliminating a node joins
    // its neighbours into a clique, and those neighbours are its column of L.
    // Groups have at most a few hundred nodes, so whole-row bit operations
    // beat any cleverer structure and need no allocation once warm.
    size_t words = (n + 63) / 64;
    // Rows are rounded up to whole words: 65 nodes take two words each.
    _adjacency.assign(n * words, 0);
    auto row = [&](size_t i) { return _adjacency.data() + i * words; };
    auto nodes = static_cast<int32_t>(n);
    for (size_t j = 0; j < _patternStart.size(); ++j) {
        int32_t s = _patternStart[j];
        int32_t e = _patternEnd[j];
        if (s == nodes || e == nodes || s == e) continue;
        auto su = static_cast<size_t>(s);
        auto eu = static_cast<size_t>(e);
        // Node 70 is bit 6 of word 1. Parallel branches set the same bit, so they count once in
        // the degree.
        row(su)[eu / 64] |= uint64_t{1} << (eu % 64);
        row(eu)[su / 64] |= uint64_t{1} << (su % 64);
    }
    _degree.resize(n);
    for (size_t i = 0; i < n; ++i) {
        int32_t d = 0;
        for (size_t w = 0; w < words; ++w)
            d += std::popcount(row(i)[w]);
        _degree[i] = d;
    }
    _eliminated.assign(n, 0);
    _perm.resize(n);
    _rank.resize(n);
    _colStart.resize(n + 1);
    _rowIndex.clear();

    for (size_t t = 0; t < n; ++t) {
        // Smallest degree first, the lowest node on a tie, so the order is the
        // same on every run.
        size_t v = n;
        // For the chain 0-1-2 the degrees are 1, 2, 1. Node 0 goes first, which lowers node 1 to
        // degree 1, and node 1 then wins the tie with node 2. L gets two entries; starting with
        // node 1 would have made three.
        for (size_t i = 0; i < n; ++i) {
            if (!_eliminated[i] && (v == n || _degree[i] < _degree[v])) v = i;
        }
        _perm[t] = static_cast<int32_t>(v);
        _rank[v] = static_cast<int32_t>(t);
        _eliminated[v] = 1;
        _colStart[t] = static_cast<int32_t>(_rowIndex.size());
        const uint64_t* rv = row(v);
        for (size_t w = 0; w < words; ++w) {
            // Clearing the lowest set bit each time visits the neighbours in ascending order.
            for (uint64_t bits = rv[w]; bits != 0; bits &= bits - 1) {
                size_t u = w * 64 + static_cast<size_t>(std::countr_zero(bits));
                _rowIndex.push_back(static_cast<int32_t>(u));
                uint64_t* ru = row(u);
                int32_t d = 0;
                for (size_t x = 0; x < words; ++x) {
                    // The merge brings in u's own bit, and u's row still holds v. Both are
                    // cleared, so a row lists just the other nodes still to be eliminated and its
                    // bit count is the true degree.
                    ru[x] |= rv[x];
                    if (x == u / 64) ru[x] &= ~(uint64_t{1} << (u % 64));
                    if (x == v / 64) ru[x] &= ~(uint64_t{1} << (v % 64));
                    d += std::popcount(ru[x]);
                }
                _degree[u] = d;
            }
        }
    }
    _colStart[n] = static_cast<int32_t>(_rowIndex.size());
}

bool NodeFactorization::factor(const std::vector<Branch>& branches) {
    size_t n = _n;
    _coupling.assign(_rowIndex.size(), 0.0);
    _l.resize(_rowIndex.size());
    _ground.assign(n, 0.0);
    _d.resize(n);
    // Column k assumes zeros here. Finished columns clean up after themselves, but a failed
    // factorisation returns with values left behind.
    _work.assign(n, 0.0);
    for (size_t j = 0; j < branches.size(); ++j) {
        int32_t slot = _branchSlot[j];
        if (slot < 0)
            _ground[static_cast<size_t>(-1 - slot)] += branches[j].g;
        else
            _coupling[static_cast<size_t>(slot)] += branches[j].g;
    }

    const int32_t* rowIndex = _rowIndex.data();
    double* work = _work.data();
    // Left-looking: column k gathers what every earlier column whose row k is
    // filled passes on, all of it added, none subtracted.
    for (size_t k = 0; k < n; ++k) {
        int32_t c0 = _colStart[k];
        int32_t c1 = _colStart[k + 1];
        for (int32_t q = c0; q < c1; ++q)
            work[rowIndex[q]] = _coupling[static_cast<size_t>(q)];
        double ground = _ground[k];
        // Row k's entries name the earlier columns that reach this node. Their _ground and _d
        // values are already final, since columns are finished in order.
        for (int32_t r = _rowStart[k]; r < _rowStart[k + 1]; ++r) {
            int32_t at = _rowEntry[static_cast<size_t>(r)];
            auto p = static_cast<size_t>(_rowColumn[static_cast<size_t>(r)]);
            double lkp = _l[static_cast<size_t>(at)];
            ground += lkp * _ground[p];
            double f = lkp * _d[p];
            int32_t end = _colStart[p + 1];
            // Starts after row k itself. That share would belong to the diagonal, which is summed
            // afresh as the pivot below.
            for (int32_t q = at + 1; q < end; ++q)
                work[rowIndex[q]] += _l[static_cast<size_t>(q)] * f;
        }
        double pivot = ground;
        for (int32_t q = c0; q < c1; ++q)
            pivot += work[rowIndex[q]];
        // The negated test catches NaN as well. A zero pivot means the node has no conductance
        // left to the reference or to a later node.
        if (!(pivot > 0) || !std::isfinite(pivot)) return false;
        _ground[k] = ground;
        _d[k] = pivot;
        for (int32_t q = c0; q < c1; ++q) {
            // With 1 from node 0 to the reference, 3 between nodes 0 and 1, and 2 from node 1 to
            // the reference, the first pivot is 1 + 3 = 4 and l is 0.75. Node 1 then has ground 2
            // + 0.75 * 1 = 2.75, which is also its pivot and equals 5 - 9 / 4.
            _l[static_cast<size_t>(q)] = work[rowIndex[q]] / pivot;
            work[rowIndex[q]] = 0.0;
        }
    }
    return true;
}

// Forward pass, division by the pivots, backward pass. _l holds negated multipliers, so both
// passes add. Continuing the example in factor, currents 4 and 2.5 become 4 and 5.5, then 1 and 2
// after the division, and the backward pass gives 1 + 0.75 * 2 = 2.5 for node 0.
void NodeFactorization::substitute(const std::vector<double>& in, std::vector<double>& v) {
    size_t n = _n;
    _x.resize(n);
    double* x = _x.data();
    for (size_t t = 0; t < n; ++t)
        x[t] = in[static_cast<size_t>(_perm[t])];
    for (size_t t = 0; t < n; ++t) {
        double xt = x[t];
        if (xt == 0) continue;
        for (int32_t q = _colStart[t]; q < _colStart[t + 1]; ++q)
            x[_rowIndex[static_cast<size_t>(q)]] += _l[static_cast<size_t>(q)] * xt;
    }
    for (size_t t = 0; t < n; ++t)
        x[t] /= _d[t];
    // Column t of L serves as row t of its transpose. It refers to later ranks only, so running
    // downwards finds their values finished.
    for (size_t t = n; t-- > 0;) {
        double s = x[t];
        for (int32_t q = _colStart[t]; q < _colStart[t + 1]; ++q)
            s += _l[static_cast<size_t>(q)] * x[_rowIndex[static_cast<size_t>(q)]];
        x[t] = s;
    }
    for (size_t t = 0; t < n; ++t)
        v[static_cast<size_t>(_perm[t])] = x[t];
}

// Builds the full matrix with the currents as an extra last column, eliminates downwards and
// solves from the bottom row up. It uses none of the analysis tables, so it also works when no
// analysis was made.
const char* NodeFactorization::solveDense(size_t n, const std::vector<Branch>& branches,
                                          const std::vector<double>& in, std::vector<double>& v) {
    _usedDense = true;
    size_t stride = n + 1;
    _dense.assign(n * stride, 0.0);
    double* w = _dense.data();
    for (const Branch& b : branches) {
        auto s = static_cast<size_t>(b.start);
        auto e = static_cast<size_t>(b.end);
        bool hasS = s < n;
        bool hasE = e < n;
        // A conductance of 3 between nodes 0 and 1 adds 3 to both diagonals and takes 3 from both
        // cross entries; one to the reference touches a single diagonal.
        if (hasS) w[s * stride + s] += b.g;
        if (hasE) w[e * stride + e] += b.g;
        if (hasS && hasE) {
            w[s * stride + e] -= b.g;
            w[e * stride + s] -= b.g;
        }
    }
    for (size_t i = 0; i < n; ++i)
        w[i * stride + n] = in[i];

    for (size_t k = 0; k < n; ++k) {
        // A strictly larger magnitude moves the pivot; on a tie the upper row stays.
        size_t p = k;
        double best = std::fabs(w[k * stride + k]);
        for (size_t i = k + 1; i < n; ++i) {
            double a = std::fabs(w[i * stride + k]);
            if (a > best) {
                best = a;
                p = i;
            }
        }
        double* rowK = w + k * stride;
        // Columns left of k are not read again, so the swap begins at k and carries the right-hand
        // side along.
        if (p != k) std::swap_ranges(rowK + k, rowK + stride, w + p * stride + k);
        double pivot = rowK[k];
        // The pivot has the largest magnitude left in its column, so an exact zero means the whole
        // remainder is zero and the matrix is singular. NaN fails this comparison and is caught by
        // the next line.
        if (pivot == 0) return util::MatrixMath::kNoSolution;
        if (!std::isfinite(pivot)) return NodalSystem::kNotFinite;
        for (size_t d = k + 1; d < n; ++d) {
            double* rowD = w + d * stride;
            if (rowD[k] == 0) continue;
            double f = rowD[k] / pivot;
            // The entry below the pivot is not overwritten with zero, since back substitution
            // reads just the part right of the diagonal.
            for (size_t j = k + 1; j < stride; ++j)
                rowD[j] -= rowK[j] * f;
        }
    }
    for (size_t i = n; i-- > 0;) {
        const double* rowI = w + i * stride;
        double s = rowI[n];
        for (size_t j = i + 1; j < n; ++j)
            s -= rowI[j] * v[j];
        v[i] = s / rowI[i];
    }
    return nullptr;
}

} // namespace solver
