#include "solver/NodeFactorization.h"
#include "solver/ElecCore.h"
#include "support/solver/Networks.h"
#include "util/MatrixMath.h"
#include "util/TraceChannel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

// Named, not anonymous: test files share a translation unit in the unity build.
namespace nodefactorization_test {

using solver::ElecCore;
using solver::ElecSolution;
using solver::NodeFactorization;
using Row = ElecCore::Row;
using testsupport::Network;

using Quad = __float128;

Quad quadAbs(Quad x) {
    return x < 0 ? -x : x;
}

struct Exact {
    std::vector<double> Un, Ib;
};

// The same rows solved in 113-bit arithmetic: conductances taken as 1/R of the
// given doubles, Gaussian elimination with partial pivoting. Its rounding is
// some 1e-30 of the potentials, far below anything the checks resolve.
Exact exactSolve(const std::vector<Row>& rows) {
    std::vector<int32_t> notes;
    for (const Row& r : rows) {
        notes.push_back(solver::NodalSystem::nodeNumber(r[1]));
        notes.push_back(solver::NodalSystem::nodeNumber(r[2]));
    }
    std::sort(notes.begin(), notes.end());
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    size_t n = notes.size() - 1;
    auto index = [&](double flag) {
        return static_cast<size_t>(
            std::lower_bound(notes.begin(), notes.end(), solver::NodalSystem::nodeNumber(flag)) -
            notes.begin());
    };
    size_t stride = n + 1;
    std::vector<Quad> w(n * stride, 0);
    for (const Row& r : rows) {
        size_t s = index(r[1]), e = index(r[2]);
        if (s == e) continue;
        Quad g = Quad(1) / Quad(r[3]);
        Quad source = g * Quad(r[4]) - Quad(r[5]);
        if (s < n) {
            w[s * stride + s] += g;
            w[s * stride + n] += source;
        }
        if (e < n) {
            w[e * stride + e] += g;
            w[e * stride + n] -= source;
        }
        if (s < n && e < n) {
            w[s * stride + e] -= g;
            w[e * stride + s] -= g;
        }
    }
    for (size_t k = 0; k < n; ++k) {
        size_t p = k;
        for (size_t i = k + 1; i < n; ++i)
            if (quadAbs(w[i * stride + k]) > quadAbs(w[p * stride + k])) p = i;
        if (p != k)
            for (size_t j = 0; j < stride; ++j)
                std::swap(w[k * stride + j], w[p * stride + j]);
        // The pivot row is zero past its last non-zero coefficient: banded
        // networks cost their band, not the whole row.
        size_t last = n;
        while (last > k + 1 && w[k * stride + last - 1] == 0)
            --last;
        for (size_t d = k + 1; d < n; ++d) {
            if (w[d * stride + k] == 0) continue;
            Quad f = w[d * stride + k] / w[k * stride + k];
            for (size_t j = k; j < last; ++j)
                w[d * stride + j] -= f * w[k * stride + j];
            w[d * stride + n] -= f * w[k * stride + n];
        }
    }
    std::vector<Quad> v(n + 1, 0);
    for (size_t i = n; i-- > 0;) {
        Quad s = w[i * stride + n];
        for (size_t j = i + 1; j < n; ++j)
            s -= w[i * stride + j] * v[j];
        v[i] = s / w[i * stride + i];
    }
    Exact out;
    for (Quad x : v)
        out.Un.push_back(static_cast<double>(x));
    for (const Row& r : rows) {
        Quad ub = v[index(r[1])] - v[index(r[2])];
        out.Ib.push_back(static_cast<double>((ub - Quad(r[4])) / Quad(r[3]) + Quad(r[5])));
    }
    return out;
}

const ElecSolution* solve(ElecCore& core, const std::vector<Row>& rows) {
    core.setRows(rows);
    return core.calcCircuit();
}

// Potentials through the explicit inverse, as the solve once found them.
std::vector<double> inversePotentials(const ElecCore& core) {
    util::MatrixMath a = core.get_A();
    util::MatrixMath in = a.clone();
    in.multiply(core.get_G());
    in.multiply(core.get_Us());
    util::MatrixMath ais = a.clone();
    ais.multiply(core.get_Is());
    in.substract(ais);
    util::MatrixMath gn = a.clone();
    gn.multiply(core.get_G());
    gn.multiply(a.transpose());
    util::MatrixMath v = gn.inverse();
    v.multiply(in);
    std::vector<double> un = v.m();
    un.push_back(0);
    return un;
}

double normwiseError(const std::vector<double>& got, const std::vector<double>& exact) {
    double worst = 0, scale = 0;
    for (size_t i = 0; i < exact.size(); ++i) {
        worst = std::max(worst, std::fabs(got[i] - exact[i]));
        scale = std::max(scale, std::fabs(exact[i]));
    }
    return worst / scale;
}

// Laboratory circuits: 1e-6 ohm cells, wires, ammeters and closed switches
// next to lamps and rheostats of a few ohms and voltmeters of kilo-ohms.
Network seriesLamp() {
    // cell, wire, ammeter, wire, 20 ohm rheostat, wire, 2.5 V 0.75 W lamp, wire
    return {"series lamp",
            8,
            {{0, 0, 7, 1e-6, 1.5, 0},
             {1, 0, 1, 1e-6, 0, 0},
             {2, 1, 2, 1e-6, 0, 0},
             {3, 2, 3, 1e-6, 0, 0},
             {4, 3, 4, 20, 0, 0},
             {5, 4, 5, 1e-6, 0, 0},
             {6, 5, 6, 2.5 * 2.5 / 0.75, 0, 0},
             {7, 6, 7, 1e-6, 0, 0}}};
}

Network parallelLamps() {
    Network net = seriesLamp();
    net.name = "parallel lamps";
    net.nodes = 10;
    // A second lamp across the first through its own two wires; node 9 is
    // renamed the cell's negative end so it stays the highest.
    for (Row& r : net.rows) {
        if (r[1] == 7) r[1] = 9;
        if (r[2] == 7) r[2] = 9;
    }
    net.rows.push_back({8, 5, 7, 1e-6, 0, 0});
    net.rows.push_back({9, 7, 8, 2.5 * 2.5 / 0.75, 0, 0});
    net.rows.push_back({10, 8, 6, 1e-6, 0, 0});
    return net;
}

Network twoCellsWithMeters() {
    // Two cells in series, a switch, an ammeter, a lamp with a voltmeter
    // across it and a 5 ohm resistor.
    return {"two cells and meters",
            8,
            {{0, 0, 1, 1e-6, 1.5, 0},
             {1, 1, 7, 1e-6, 1.5, 0},
             {2, 0, 2, 1e-6, 0, 0},
             {3, 2, 3, 1e-6, 0, 0},
             {4, 3, 4, 6.25, 0, 0},
             {5, 3, 4, 15000, 0, 0},
             {6, 4, 5, 1e-6, 0, 0},
             {7, 5, 6, 5, 0, 0},
             {8, 6, 7, 1e-6, 0, 0}}};
}

// The same circuit under another numbering: nodes permuted and spread out,
// some branches turned round (with their sources), rows shuffled.
std::vector<Row> renumber(const Network& net, uint64_t seed) {
    std::vector<Row> rows = net.rows;
    if (seed == 0) return rows;
    testsupport::NetworkRandom rng(seed);
    std::vector<int> name(static_cast<size_t>(net.nodes));
    std::iota(name.begin(), name.end(), 0);
    if (seed == 1) {
        std::reverse(name.begin(), name.end());
    } else {
        for (size_t i = name.size(); i > 1; --i)
            std::swap(name[i - 1], name[static_cast<size_t>(rng.below(static_cast<int>(i)))]);
    }
    for (Row& r : rows) {
        r[1] = name[static_cast<size_t>(r[1])] * 7 + 3;
        r[2] = name[static_cast<size_t>(r[2])] * 7 + 3;
        if (seed > 2 && rng.below(2)) {
            std::swap(r[1], r[2]);
            r[4] = -r[4];
            r[5] = -r[5];
        }
    }
    if (seed > 3)
        for (size_t i = rows.size(); i > 1; --i)
            std::swap(rows[i - 1], rows[static_cast<size_t>(rng.below(static_cast<int>(i)))]);
    return rows;
}

// Branch currents of near-zero resistances are tiny potential differences
// times 1e6; under any numbering each must come out within 1e-6 of the
// group's largest current, and the potentials no worse than the inverse gave.
TEST(NodeFactorization, CurrentsMatchAnExactSolveUnderAnyNumbering) {
    util::TraceChannel::setSink(nullptr);
    std::vector<Network> circuits{seriesLamp(), parallelLamps(), twoCellsWithMeters()};
    for (int nodes : {12, 60, 200})
        for (Network& net : testsupport::Networks::all(nodes, 31 + nodes))
            circuits.push_back(std::move(net));
    circuits.push_back(testsupport::Networks::randomMesh(300, 4));

    ElecCore core;
    double inverseWorst = 0;
    for (const Network& net : circuits) {
        for (uint64_t numbering : {0u, 1u, 2u, 3u, 4u, 5u}) {
            // The exact solve of a large random mesh fills in: spare it most numberings.
            if (net.nodes > 100 && net.name == "mesh" && numbering % 3 != 2) continue;
            std::string what =
                net.name + "/" + std::to_string(net.nodes) + " numbering " + std::to_string(numbering);
            std::vector<Row> rows = renumber(net, numbering);
            Exact exact = exactSolve(rows);
            const ElecSolution* r = solve(core, rows);
            ASSERT_FALSE(r->isError) << what << ": " << r->errorMes;

            double largest = 0, worst = 0;
            for (size_t j = 0; j < rows.size(); ++j) {
                largest = std::max(largest, std::fabs(exact.Ib[j]));
                worst = std::max(worst, std::fabs(r->Ib[j] - exact.Ib[j]));
            }
            EXPECT_LE(worst, 1e-6 * largest) << what;

            double ours = normwiseError(r->Un, exact.Un);
            std::vector<double> inverse = inversePotentials(core);
            double theirs = normwiseError(inverse, exact.Un);
            EXPECT_LE(ours, std::max(theirs, 4 * 2.2e-16)) << what;

            // How far the inverse's currents stray on the same circuit.
            for (size_t j = 0; j < rows.size(); ++j) {
                double s = inverse[core.allNotes().size() - 1], e = s;
                auto at = [&](double flag) {
                    auto it = std::lower_bound(core.allNotes().begin(), core.allNotes().end(),
                                               solver::NodalSystem::nodeNumber(flag));
                    return inverse[static_cast<size_t>(it - core.allNotes().begin())];
                };
                s = at(rows[j][1]);
                e = at(rows[j][2]);
                double ib = (s - e - rows[j][4]) / rows[j][3] + rows[j][5];
                inverseWorst = std::max(inverseWorst, std::fabs(ib - exact.Ib[j]) / largest);
            }
        }
    }
    // The table is sharp enough to catch the old solve.
    EXPECT_GT(inverseWorst, 1e-6);
}

std::vector<NodeFactorization::Branch> joins(const std::vector<Row>& rows) {
    std::vector<NodeFactorization::Branch> out;
    for (const Row& r : rows)
        if (r[1] != r[2]) out.push_back({static_cast<int32_t>(r[1]), static_cast<int32_t>(r[2]), 1 / r[3]});
    return out;
}

std::vector<double> currents(const std::vector<Row>& rows) {
    // In for node indices 0 .. nodes - 2 (the rows' numbers are indices).
    int32_t top = 0;
    for (const Row& r : rows)
        top = std::max({top, static_cast<int32_t>(r[1]), static_cast<int32_t>(r[2])});
    std::vector<double> in(static_cast<size_t>(top), 0.0);
    for (const Row& r : rows) {
        double source = r[4] / r[3] - r[5];
        if (r[1] < top) in[static_cast<size_t>(r[1])] += source;
        if (r[2] < top) in[static_cast<size_t>(r[2])] -= source;
    }
    return in;
}

// The ordering is redone only when the branches join other nodes; new values
// on the same pattern reuse it and still solve right.
TEST(NodeFactorization, KeepsItsAnalysisWhileThePatternHolds) {
    NodeFactorization f;
    std::vector<double> v;
    Network net = testsupport::Networks::randomMesh(40, 3);
    ASSERT_EQ(f.solve(39, joins(net.rows), currents(net.rows), v), nullptr);
    for (Row& r : net.rows)
        r[3] *= 1.5;
    ASSERT_EQ(f.solve(39, joins(net.rows), currents(net.rows), v), nullptr);
    EXPECT_EQ(f.analyses(), 1u);
    Exact exact = exactSolve(net.rows);
    v.push_back(0);
    EXPECT_LE(normwiseError(v, exact.Un), 1e-12);

    Network other = testsupport::Networks::grid(40, 3);
    ASSERT_EQ(f.solve(39, joins(other.rows), currents(other.rows), v), nullptr);
    EXPECT_EQ(f.analyses(), 2u);
}

// A bench solves its groups one after the other through one system: each
// group's ordering is kept, so groups taking turns are ordered once each, and
// every turn still solves right.
TEST(NodeFactorization, GroupsTakingTurnsKeepTheirOwnOrderings) {
    const std::vector<Network> groups = {testsupport::Networks::randomMesh(40, 3),
                                         testsupport::Networks::grid(30, 5),
                                         testsupport::Networks::randomMesh(25, 9)};
    auto notesOf = [](const std::vector<Row>& rows) {
        std::vector<int32_t> notes;
        for (const Row& r : rows) {
            notes.push_back(solver::NodalSystem::nodeNumber(r[1]));
            notes.push_back(solver::NodalSystem::nodeNumber(r[2]));
        }
        std::sort(notes.begin(), notes.end());
        notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
        return notes;
    };
    solver::NodalSystem system;
    ElecSolution out;
    for (int turn = 0; turn < 4; ++turn) {
        for (const Network& group : groups) {
            system.solve(group.rows, notesOf(group.rows), out);
            ASSERT_FALSE(out.isError);
            EXPECT_LE(normwiseError(out.Un, exactSolve(group.rows).Un), 1e-12) << "turn " << turn;
        }
    }
    EXPECT_EQ(system.analyses(), groups.size());
}

// Matrices the sparse pivots cannot take go the dense way: a negative
// resistance still solves, a floating node is reported as before.
TEST(NodeFactorization, FallsBackToPivotedEliminationOffTheSignPattern) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        bool solvable;
    };
    const Case cases[] = {
        {"negative resistance", {{0, 0, 2, 1, 3, 0}, {1, 0, 1, -4, 0, 0}, {2, 1, 2, 2, 0, 0}}, true},
        {"negative beside wires",
         {{0, 0, 3, 1e-6, 1.5, 0}, {1, 0, 1, 1e-6, 0, 0}, {2, 1, 2, -3, 0, 0}, {3, 2, 3, 5, 0, 0}},
         true},
        {"floating node",
         {{0, 0, 2, 1, 3, 0}, {1, 1, 1, 2, 0, 0}, {2, 0, 2, 2, 0, 0}, {3, 1, 2, INFINITY, 0, 0}},
         false},
    };
    for (const Case& c : cases) {
        NodeFactorization f;
        std::vector<double> v;
        int32_t n = 0;
        for (const Row& r : c.rows)
            n = std::max({n, static_cast<int32_t>(r[1]), static_cast<int32_t>(r[2])});
        const char* error = f.solve(static_cast<size_t>(n), joins(c.rows), currents(c.rows), v);
        EXPECT_TRUE(f.usedDense()) << c.name;
        if (!c.solvable) {
            EXPECT_STREQ(error, util::MatrixMath::kNoSolution) << c.name;
            continue;
        }
        ASSERT_EQ(error, nullptr) << c.name;
        v.push_back(0);
        EXPECT_LE(normwiseError(v, exactSolve(c.rows).Un), 1e-12) << c.name;
    }
}

} // namespace nodefactorization_test
