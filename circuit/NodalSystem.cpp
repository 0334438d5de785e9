#include "circuit/NodalSystem.h"

#include "util/MatrixMath.h"

#include <algorithm>
#include <cmath>

namespace circuit {

namespace {

bool allFinite(const std::vector<double>& values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

} // namespace

int32_t NodalSystem::nodeNumber(double flag) {
    if (!std::isfinite(flag)) return 0;
    double wrapped = std::fmod(std::trunc(flag), 4294967296.0);
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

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
    // One node means every branch is a loop on the reference: nothing to invert.
    if (_n > 0) {
        if (const char* error = invert()) {
            fail(out, error);
            return;
        }
        potentials();
    }
    std::copy(_v.begin(), _v.end(), out.Un.begin());
    out.Un[_n] = 0.0;
    branches(rows, out);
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
    _w.assign(n * 2 * n, 0.0);
    _v.assign(n, 0.0);
    size_t stride = 2 * n;
    auto indexOf = [&](double flag) {
        auto it = std::lower_bound(allNotes.begin(), allNotes.end(), nodeNumber(flag));
        return static_cast<int32_t>(it - allNotes.begin());
    };
    for (size_t i = 0; i < n; ++i)
        _w[i * stride + n + i] = 1.0;

    for (size_t j = 0; j < b; ++j) {
        const Row& row = rows[j];
        double g = 1.0 / row[3];
        double us = row[4];
        double is = row[5];
        // A zero or non-number resistance, or a non-finite source, spreads
        // NaN through every product of the dense algorithm.
        if (!std::isfinite(g) || !std::isfinite(us) || !std::isfinite(is)) return false;
        int32_t s = indexOf(row[1]);
        int32_t e = indexOf(row[2]);
        _start[j] = s;
        _end[j] = e;
        _g[j] = g;
        // A loop on one node has an all-zero column in A: it moves no current
        // between nodes.
        if (s == e) continue;
        size_t ss = static_cast<size_t>(s);
        size_t ee = static_cast<size_t>(e);
        bool hasS = ss < n;
        bool hasE = ee < n;
        if (g != 0) {
            if (hasS) {
                _w[ss * stride + ss] += g;
                if (us != 0) _in[ss] += g * us;
            }
            if (hasE) {
                _w[ee * stride + ee] += g;
                if (us != 0) _in[ee] += -g * us;
            }
            if (hasS && hasE) {
                _w[ss * stride + ee] += -g;
                _w[ee * stride + ss] += -g;
            }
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

// The two kernels below carry nearly all of a solve's cost. They are built
// twice, for plain x86-64 and for AVX2, and the loader picks one: wider lanes
// do the same IEEE multiplications and subtractions, and nothing is fused, so
// both builds give the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define LAB_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define LAB_KERNEL
#endif

namespace {

// Forward elimination of [Gn | I] with partial pivoting (a strictly larger
// magnitude moves the pivot). Returns an error text, or null.
LAB_KERNEL const char* eliminate(double* w, size_t n) {
    size_t stride = 2 * n;
    for (size_t k = 0; k + 1 < n; ++k) {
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
        if (p != k) {
            // Columns left of k are below the diagonal in both rows: never read again.
            std::swap_ranges(rowK + k, rowK + stride, w + p * stride + k);
        }
        double pivot = rowK[k];
        if (pivot == 0) return util::MatrixMath::kNoSolution;
        if (!std::isfinite(pivot)) return NodalSystem::kNotFinite;

        // The non-zero span of the pivot row, left block right of the pivot and
        // right block; the columns outside hold exact zeros.
        size_t lo = k + 1;
        size_t hi = n;
        while (lo < hi && rowK[lo] == 0)
            ++lo;
        while (hi > lo && rowK[hi - 1] == 0)
            --hi;
        size_t rlo = n;
        size_t rhi = stride;
        while (rlo < rhi && rowK[rlo] == 0)
            ++rlo;
        while (rhi > rlo && rowK[rhi - 1] == 0)
            --rhi;

        for (size_t d = k + 1; d < n; ++d) {
            double* rowD = w + d * stride;
            double wdk = rowD[k];
            if (wdk == 0) continue;
            double f = wdk / pivot;
            for (size_t j = lo; j < hi; ++j)
                rowD[j] = rowD[j] - rowK[j] * f;
            for (size_t j = rlo; j < rhi; ++j)
                rowD[j] = rowD[j] - rowK[j] * f;
        }
    }
    double last = w[(n - 1) * stride + (n - 1)];
    if (last == 0) return util::MatrixMath::kNoSolution;
    if (!std::isfinite(last)) return NodalSystem::kNotFinite;
    return nullptr;
}

// Back substitution for every column of the inverse at once. Each element's
// sum still runs over j in ascending order; taking four rows j per pass only
// keeps the running sums in registers between them.
LAB_KERNEL void backSubstitute(const double* w, double* inv, double* sum, uint32_t* nonZero, size_t n) {
    size_t stride = 2 * n;
    for (size_t i = n; i-- > 0;) {
        const double* rowI = w + i * stride;
        size_t count = 0;
        for (size_t j = i + 1; j < n; ++j) {
            if (rowI[j] != 0) nonZero[count++] = static_cast<uint32_t>(j);
        }
        std::fill(sum, sum + n, 0.0);
        size_t q = 0;
        for (; q + 4 <= count; q += 4) {
            double w0 = rowI[nonZero[q]], w1 = rowI[nonZero[q + 1]];
            double w2 = rowI[nonZero[q + 2]], w3 = rowI[nonZero[q + 3]];
            const double* r0 = inv + nonZero[q] * n;
            const double* r1 = inv + nonZero[q + 1] * n;
            const double* r2 = inv + nonZero[q + 2] * n;
            const double* r3 = inv + nonZero[q + 3] * n;
            for (size_t v = 0; v < n; ++v) {
                double t = sum[v];
                t = t + w0 * r0[v];
                t = t + w1 * r1[v];
                t = t + w2 * r2[v];
                t = t + w3 * r3[v];
                sum[v] = t;
            }
        }
        for (; q < count; ++q) {
            double wij = rowI[nonZero[q]];
            const double* invJ = inv + nonZero[q] * n;
            for (size_t v = 0; v < n; ++v)
                sum[v] = sum[v] + wij * invJ[v];
        }
        double diag = rowI[i];
        double* invI = inv + i * n;
        const double* rhs = rowI + n;
        for (size_t v = 0; v < n; ++v)
            invI[v] = (rhs[v] - sum[v]) / diag;
    }
}

} // namespace

const char* NodalSystem::invert() {
    if (const char* error = eliminate(_w.data(), _n)) return error;
    _inv.resize(_n * _n);
    _sum.resize(_n);
    _nonZero.resize(_n);
    backSubstitute(_w.data(), _inv.data(), _sum.data(), _nonZero.data(), _n);
    return nullptr;
}

void NodalSystem::potentials() {
    size_t n = _n;
    const double* inv = _inv.data();
    const double* in = _in.data();
    double* v = _v.data();
    // Four rows at a time only to overlap the four dependent chains of adds.
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const double* r0 = inv + i * n;
        const double* r1 = r0 + n;
        const double* r2 = r1 + n;
        const double* r3 = r2 + n;
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (size_t k = 0; k < n; ++k) {
            double x = in[k];
            s0 = s0 + r0[k] * x;
            s1 = s1 + r1[k] * x;
            s2 = s2 + r2[k] * x;
            s3 = s3 + r3[k] * x;
        }
        v[i] = s0;
        v[i + 1] = s1;
        v[i + 2] = s2;
        v[i + 3] = s3;
    }
    for (; i < n; ++i) {
        const double* r = inv + i * n;
        double s = 0.0;
        for (size_t k = 0; k < n; ++k)
            s = s + r[k] * in[k];
        v[i] = s;
    }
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
        out.Ib[j] = ((0.0 + g * ub) + rows[j][5]) - (0.0 + g * rows[j][4]);
    }
}

} // namespace circuit
