// Whole generated benches against an independent nodal solve written here:
// its own stamps and its own elimination, nothing shared with the solver.
#include "circuit/SolverFixture.h"
#include "circuit/experimentalapparatus/electricity/ElecLampBase.h"
#include "support/circuit/GeneratedBench.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace {

using namespace solvertest;
using circuit::experimentalapparatus::electricity::ElecLampBase;

// Terminal potentials of the live branches, each connected part referred to
// its own last terminal, and the 1-norm condition of the conductance matrix.
struct Reference {
    // In volts against the grounded terminal of the same part, which itself stands at 0.
    std::map<const Terminal*, double> potential;
    // The 1-norm of the matrix times that of its inverse; the test scales its allowed error by it.
    double cond1 = 1;

    // Works in stages: number the terminals, find the connected parts, ground one terminal in
    // each, stamp the conductance matrix for the others, then invert and solve it in one
    // elimination.
    explicit Reference(const std::vector<GeneratedBench::Branch>& live) {
        std::map<const Terminal*, size_t> index;
        std::vector<const Terminal*> terminals;
        for (const auto& br : live)
            for (const Terminal* t : {br.a, br.b})
                if (index.emplace(t, terminals.size()).second) terminals.push_back(t);
        const size_t n = terminals.size();
        std::vector<size_t> root(n);
        std::iota(root.begin(), root.end(), 0);
        // Union-find lookup that shortens the path as it climbs, by pointing each visited entry at
        // its grandparent.
        auto find = [&](size_t i) {
            while (root[i] != i)
                i = root[i] = root[root[i]];
            return i;
        };
        for (const auto& br : live)
            root[find(index[br.a])] = find(index[br.b]);
        // The grounded terminal of each part: the last one listed.
        std::vector<long> unknown(n, -1);
        std::map<size_t, size_t> ground;
        // A later index overwrites an earlier one, so each part ends up with its highest index as
        // ground.
        for (size_t i = 0; i < n; ++i)
            ground[find(i)] = i;
        size_t m = 0;
        // Grounded terminals keep -1 and get no row. Two separate parts of four terminals each
        // give n = 8 and m = 6.
        for (size_t i = 0; i < n; ++i)
            if (ground[find(i)] != i) unknown[i] = static_cast<long>(m++);

        std::vector<std::vector<double>> G(m, std::vector<double>(m, 0));
        std::vector<double> rhs(m, 0);
        for (const auto& br : live) {
            const double g = 1 / br.r;
            const long a = unknown[index[br.a]], b = unknown[index[br.b]];
            // The current from a to b is (Va - Vb - v) / r, so the source term moves to the
            // right-hand side. A branch of 3 V and 1 ohm adds 1 to both diagonals, 3 to the right
            // side of a and -3 to that of b.
            if (a >= 0) G[a][a] += g, rhs[a] += g * br.v;
            if (b >= 0) G[b][b] += g, rhs[b] -= g * br.v;
            // With one end grounded there is no coupling term, since that end's potential is 0.
            if (a >= 0 && b >= 0) G[a][b] -= g, G[b][a] -= g;
        }
        // Largest absolute column sum, taken from G because the elimination works on the copy in
        // W.
        double norm = 0;
        for (size_t j = 0; j < m; ++j) {
            double col = 0;
            for (size_t i = 0; i < m; ++i)
                col += std::fabs(G[i][j]);
            norm = std::max(norm, col);
        }
        // Gauss-Jordan on [G | I | rhs] with partial pivoting.
        std::vector<std::vector<double>> W(m, std::vector<double>(2 * m + 1, 0));
        for (size_t i = 0; i < m; ++i) {
            std::copy(G[i].begin(), G[i].end(), W[i].begin());
            W[i][m + i] = 1;
            W[i][2 * m] = rhs[i];
        }
        for (size_t c = 0; c < m; ++c) {
            size_t p = c;
            for (size_t r = c + 1; r < m; ++r)
                if (std::fabs(W[r][c]) > std::fabs(W[p][c])) p = r;
            std::swap(W[p], W[c]);
            const double d = W[c][c];
            for (double& x : W[c])
                x /= d;
            for (size_t r = 0; r < m; ++r) {
                if (r == c || W[r][c] == 0) continue;
                const double f = W[r][c];
                // The whole row is reduced, so the identity block turns into the inverse and the
                // last column into the solution.
                for (size_t k = 0; k < W[r].size(); ++k)
                    W[r][k] -= f * W[c][k];
            }
        }
        double invNorm = 0;
        for (size_t j = 0; j < m; ++j) {
            double col = 0;
            // Columns m to 2m - 1 of W now hold the inverse.
            for (size_t i = 0; i < m; ++i)
                col += std::fabs(W[i][m + j]);
            invNorm = std::max(invNorm, col);
        }
        cond1 = norm * invNorm;
        for (size_t i = 0; i < n; ++i)
            potential[terminals[i]] = unknown[i] >= 0 ? W[unknown[i]][2 * m] : 0;
        for (size_t i = 0; i < n; ++i)
            groundOf[terminals[i]] = terminals[ground[find(i)]];
    }

    // Lets a caller shift potentials that were solved against some other zero before comparing
    // them with these.
    std::map<const Terminal*, const Terminal*> groundOf;
};

class GeneratedBenches : public SolverParamFixture<int> {};

TEST_P(GeneratedBenches, HandOutWhatAnIndependentNodalSolveGives) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        // Mixing the size into the seed gives each size its own benches: seed 1 at size 10 is
        // 7929.
        auto g = generateBench(GetParam(), seed * 7919 + static_cast<uint64_t>(GetParam()));
        s.checkAllChanged(g->changed.get());
        EXPECT_EQ(s.node_branch_count(), 2u);
        Reference ref(g->live);
        // A condition of 1e8 allows a relative error of 2.2e-8; one of 1e6 would allow 2.2e-10, so
        // there the floor of 1e-9 holds.
        const double bound = std::max(1e-9, ref.cond1 * 2.2e-16);

        // Voltages: terminal potentials against their part's grounded
        // terminal, and branch voltages, normwise.
        double maxV = 0, maxDV = 0, maxI = 0, maxDI = 0;
        int lamps = 0;
        for (const auto& [t, v] : ref.potential) {
            // The solver may have put its zero elsewhere; the difference of two potentials in one
            // part does not depend on that.
            const double solved = t->Un - ref.groundOf.at(t)->Un;
            maxV = std::max(maxV, std::fabs(v));
            maxDV = std::max(maxDV, std::fabs(solved - v));
        }
        for (const auto& br : g->live) {
            const double u = ref.potential.at(br.a) - ref.potential.at(br.b);
            // Counted from a to b, so a source that delivers current has a negative one.
            const double i = (u - br.v) / br.r;
            maxI = std::max(maxI, std::fabs(i));
            if (const auto* probe = dynamic_cast<const StandIn*>(br.element)) {
                maxDV = std::max(maxDV, std::fabs(probe->U - u));
                maxDI = std::max(maxDI, std::fabs(probe->I - i));
            } else if (const auto* lamp = dynamic_cast<const ElecLampBase*>(br.element)) {
                // The lamp's own callback: its bulb shows the frame of that voltage.
                const double x = lamp->lamp->numFrames() * std::fabs(u) / lamp->myU / lamp->over_power - 1;
                const int frame = lamp->lamp->currentFrame();
                // Near a whole x, rounding may put the solver on either side, so both frames pass:
                // 7 accepts 6 or 7. Below zero the frame is 0.
                EXPECT_TRUE(frame == std::max(0, int(std::floor(x - 1e-6))) ||
                            frame == std::max(0, int(std::floor(x + 1e-6))))
                    << "seed " << seed << ": frame " << frame << " for " << x;
                ++lamps;
            }
        }
        // The largest error over the largest voltage, so that terminals near 0 V do not blow up a
        // ratio of their own.
        EXPECT_LE(maxDV / maxV, bound) << "seed " << seed;
        // A current error is a voltage error through the largest conductance.
        EXPECT_LE(maxDI, bound * maxV * 1e6) << "seed " << seed;
        // Without current and lamps the comparisons above would hold on an empty bench too.
        EXPECT_GT(maxI, 0);
        EXPECT_GT(lamps, 0);
        EXPECT_EQ(s.elecAndArr().size(), 1u) << "the gate took part";
        for (const StandIn* d : g->dead) {
            EXPECT_EQ(d->U, 0);
            EXPECT_EQ(d->I, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeneratedBenches, ::testing::Values(10, 30, 60));

} // namespace
