/*
 * Turns branch rows into node equations, has a factorisation solve them and derives each branch's
 * voltage and current from the potentials. assemble fills the per-branch and per-node buffers, the
 * chosen NodeFactorization writes the potentials, and branches reads both, so the three must run
 * in that order. An error at a stage ends in fail, which leaves a zeroed solution of the right
 * lengths.
 */
#include "solver/NodalSystem.h"

#include <algorithm>
#include <cmath>

namespace solver {

namespace {

bool allFinite(const std::vector<double>& values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

} // namespace

// The fraction is dropped and the rest wrapped to 32 bits: 2.9 gives 2, 4294967297 gives 1, and -1
// passes through 4294967295 and comes back as -1. NaN and infinities become node 0.
int32_t NodalSystem::nodeNumber(double flag) {
    if (!std::isfinite(flag)) return 0;
    double wrapped = std::fmod(std::trunc(flag), 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

// Zeroes the vectors without resizing them, so solve sets their lengths before its first possible
// failure.
void NodalSystem::fail(ElecSolution& out, const char* message) {
    std::fill(out.Un.begin(), out.Un.end(), 0.0);
    std::fill(out.Ub.begin(), out.Ub.end(), 0.0);
    std::fill(out.Ib.begin(), out.Ib.end(), 0.0);
    out.isError = true;
    out.errorMes = message;
}

void NodalSystem::solve(const std::vector<Row>& rows, const std::vector<int32_t>& allNotes,
                        ElecSolution& out) {
    size_t b = rows.size();
    _n = allNotes.empty() ? 0 : allNotes.size() - 1;
    out.Un.resize(_n + 1);
    out.Ub.resize(b);
    out.Ib.resize(b);
    out.isError = false;
    out.errorMes = {};

    if (!assemble(rows, allNotes)) {
        fail(out, kNotFinite);
        return;
    }
    // One node means every branch is a loop on the reference: nothing to solve.
    NodeFactorization* factorization = nullptr;
    for (NodeFactorization& kept : _factorizations)
        if (kept.fits(_n, _joins)) {
            factorization = &kept;
            break;
        }
    const bool fitting = factorization != nullptr;
    if (!fitting) {
        // Slots are replaced in turn, whatever their last use: a ninth new pattern takes the slot
        // of the first.
        factorization = &_factorizations[_nextToReplace];
        _nextToReplace = (_nextToReplace + 1) % kPatterns;
    }
    if (const char* error = factorization->solve(_n, _joins, _in, _v, fitting)) {
        fail(out, error);
        return;
    }
    std::copy(_v.begin(), _v.end(), out.Un.begin());
    out.Un[_n] = 0.0;
    branches(rows, out);
    // Finite inputs can still overflow in the products, so the results are checked too.
    if (!allFinite(out.Un) || !allFinite(out.Ub) || !allFinite(out.Ib)) fail(out, kNotFinite);
}

bool NodalSystem::assemble(const std::vector<Row>& rows, const std::vector<int32_t>& allNotes) {
    size_t n = _n;
    size_t b = rows.size();
    _start.resize(b);
    _end.resize(b);
    _g.resize(b);
    _in.assign(n, 0.0);
    _ais.assign(n, 0.0);
    _joins.clear();
    // The binary search needs the sorted node list. The reference comes out as index _n, which the
    // bounds tests below treat as having no equation.
    auto indexOf = [&](double flag) {
        auto it = std::lower_bound(allNotes.begin(), allNotes.end(), nodeNumber(flag));
        return static_cast<int32_t>(it - allNotes.begin());
    };
    for (size_t j = 0; j < b; ++j) {
        const Row& row = rows[j];
        // An infinite resistance gives g = 0, which passes the check: the branch stays in the
        // pattern but conducts nothing.
        double g = 1.0 / row[3];
        double us = row[4];
        double is = row[5];
        // A zero or non-number resistance, or a non-finite source, spreads
        // NaN through every product of the dense algorithm.
        if (!std::isfinite(g) || !std::isfinite(us) || !std::isfinite(is)) return false;
        int32_t s = indexOf(row[1]);
        int32_t e = indexOf(row[2]);
        // Stored before loops are skipped, because branches reads these entries for every row.
        _start[j] = s;
        _end[j] = e;
        _g[j] = g;
        // A loop on one node has an all-zero column in A: it moves no current
        // between nodes.
        if (s == e) continue;
        _joins.push_back({s, e, g});
        size_t ss = static_cast<size_t>(s);
        size_t ee = static_cast<size_t>(e);
        bool hasS = ss < n;
        bool hasE = ee < n;
        if (g != 0 && us != 0) {
            if (hasS) _in[ss] += g * us;
            if (hasE) _in[ee] += -g * us;
        }
        if (is != 0) {
            if (hasS) _ais[ss] += is;
            if (hasE) _ais[ee] += -is;
        }
    }
    for (size_t i = 0; i < n; ++i)
        _in[i] = _in[i] - _ais[i];
    return true;
}

void NodalSystem::branches(const std::vector<Row>& rows, ElecSolution& out) {
    size_t n = _n;
    for (size_t j = 0; j < rows.size(); ++j) {
        size_t s = static_cast<size_t>(_start[j]);
        size_t e = static_cast<size_t>(_end[j]);
        // At*V over the node index in ascending order: +V at the start node,
        // -V at the end node, nothing for the reference or for a loop.
        double ub = 0.0;
        if (s != e) {
            if (s < e) {
                if (s < n) ub = ub + _v[s];
                if (e < n) ub = ub + -_v[e];
            } else {
                if (e < n) ub = ub + -_v[e];
                if (s < n) ub = ub + _v[s];
            }
        }
        double g = _g[j];
        out.Ub[j] = ub;
        // Take node 0 joined to the reference by a 1 ohm branch with a source of 10 and by a plain
        // 4 ohm branch. In is 10 and Gn is 1.25, so V is 8; the currents are 8 - 10 = -2 and 0.25
        // * 8 = 2, which cancel at the node. A loop has ub = 0 and keeps just its source terms.
        out.Ib[j] = ((0.0 + g * ub) + rows[j][5]) - (0.0 + g * rows[j][4]);
    }
}

uint64_t NodalSystem::analyses() const {
    uint64_t total = 0;
    for (const NodeFactorization& kept : _factorizations)
        total += kept.analyses();
    return total;
}

} // namespace solver
