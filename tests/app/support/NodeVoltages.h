#pragma once

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace apptest {

// Node voltages of a network of branches {start, end, ohms, source volts} (the
// source raises the start above the end), the last node the reference, by
// Gaussian elimination on the conductance matrix: an answer worked out apart
// from the program's solver, for the end-to-end tests to check it against.
template <size_t N> std::array<double, N> nodeVoltages(const std::vector<std::array<double, 4>>& branches) {
    constexpr size_t n = N - 1;
    double g[n][n + 1] = {};
    for (const auto& [a, b, ohms, volts] : branches) {
        const double y = 1 / ohms;
        const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
        // A source of `volts` in series: a current volts * y pushed into the start.
        if (i < n) {
            g[i][i] += y;
            g[i][n] += volts * y;
        }
        if (j < n) {
            g[j][j] += y;
            g[j][n] -= volts * y;
        }
        if (i < n && j < n) {
            g[i][j] -= y;
            g[j][i] -= y;
        }
    }
    for (size_t c = 0; c < n; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(g[r][c]) > std::fabs(g[pivot][c])) pivot = r;
        std::swap(g[c], g[pivot]);
        for (size_t r = 0; r < n; ++r) {
            if (r == c) continue;
            const double f = g[r][c] / g[c][c];
            for (size_t k = c; k <= n; ++k)
                g[r][k] -= f * g[c][k];
        }
    }
    std::array<double, N> v{};
    for (size_t r = 0; r < n; ++r)
        v[r] = g[r][n] / g[r][r];
    return v;
}

} // namespace apptest
