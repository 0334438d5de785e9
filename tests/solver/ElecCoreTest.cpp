/*
 * Checks ElecCore in this process, mostly on networks small enough to work out by hand, then on
 * generated ones. A row holds branch, start node, end node, resistance, source voltage and source
 * current. The rows go in first, calcCircuit solves them, and the tests read the returned solution
 * and the matrices the core keeps. The highest node number is the reference at potential 0, and
 * currents count from start to end. The last tests cover the traces, whose sink is shared by the
 * whole process, and memory use.
 */
#include "solver/ElecCore.h"
#include "support/AllocationCounter.h"
#include "support/solver/Networks.h"
#include "support/util/TraceSpy.h"

#include <gtest/gtest.h>

#include <cmath>

using solver::ElecCore;
using solver::ElecSolution;
using util::MatrixMath;

namespace {

using Row = ElecCore::Row;

// Loads all rows in one call where other tests use clear, setHead and appendRow. The result is
// passed on unchecked and is null when the core has no branches.
const ElecSolution* solve(ElecCore& core, const std::vector<Row>& rows) {
    core.setRows(rows);
    return core.calcCircuit();
}

} // namespace

TEST(ElecCore, SourceAndLoadBetweenTwoNodes) {
    ElecCore core;
    const ElecSolution* r = solve(core, {{0, 0, 1, 1, 3, 0}, {1, 0, 1, 2, 0, 0}});
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->isError);
    EXPECT_EQ(core.allNotes(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(core.nodeNum(), 2);
    EXPECT_EQ(r->Un, (std::vector<double>{2, 0}));
    EXPECT_EQ(r->Ub, (std::vector<double>{2, 2}));
    // A branch carries (Ub - Us) / R + Is: (2 - 3) / 1 = -1 for the source and 2 / 2 = 1 for the
    // load, which cancel at either node.
    EXPECT_EQ(r->Ib, (std::vector<double>{-1, 1}));
}

TEST(ElecCore, SwappedNodesKeepTheHighestAsReference) {
    ElecCore core;
    const ElecSolution* r = solve(core, {{0, 1, 0, 1, 3, 0}, {1, 1, 0, 2, 0, 0}});
    // Node 1 remains the reference though it is now the start, so Ub = 0 - U0 = 2 gives U0 = -2.
    EXPECT_EQ(r->Un, (std::vector<double>{-2, 0}));
    EXPECT_EQ(r->Ub, (std::vector<double>{2, 2}));
    EXPECT_EQ(r->Ib, (std::vector<double>{-1, 1}));
}

TEST(ElecCore, SparseNodeNumbers) {
    ElecCore core;
    const ElecSolution* r = solve(core, {{0, 7, 3, 1, 3, 0}, {1, 7, 3, 2, 0, 0}});
    EXPECT_EQ(core.allNotes(), (std::vector<int32_t>{3, 7}));
    // Potentials follow the sorted order of allNotes, not the node numbers: entry 0 belongs to
    // node 3 and entry 1 to node 7.
    EXPECT_EQ(r->Un, (std::vector<double>{-2, 0}));
}

TEST(ElecCore, NoBranchesGiveNull) {
    ElecCore core;
    // Solving a real group first shows that clear also drops earlier rows and results.
    solve(core, {{0, 0, 1, 1, 3, 0}});
    core.clear();
    core.setHead(0);
    EXPECT_EQ(core.calcCircuit(), nullptr);
    EXPECT_EQ(core.branchNum(), 0);
    EXPECT_TRUE(core.elecRowsVector().empty());
}

TEST(ElecCore, IncidenceMatrixSigns) {
    ElecCore core;
    solve(core, {{0, 0, 1, 1, 0, 0}, {1, 2, 0, 1, 0, 0}, {2, 1, 2, 1, 0, 0}});
    MatrixMath a = core.get_A();
    EXPECT_EQ(a.rows(), 2);
    // One row for each node but the reference (node 2), one column for each branch, stored row by
    // row: +1 where the branch starts, -1 where it ends. Branch 1 runs from 2 to 0, so its column
    // is -1, 0.
    EXPECT_EQ(a.m(), (std::vector<double>{1, -1, 0, -1, 0, 1}));
    EXPECT_EQ(core.get_G().m(), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

// A branch from a node to itself moves no current between nodes: it must not
// tie its node to the reference (an incidence column of +1 alone would).
TEST(ElecCore, LoopBranchLeavesTheCircuitAlone) {
    ElecCore core;
    const ElecSolution* r =
        solve(core, {{0, 0, 1, 1, 3, 0}, {1, 0, 1, 2, 0, 0}, {2, 0, 0, 1e-6, 0, 0}, {3, 0, 0, 4, 2, 1}});
    ASSERT_FALSE(r->isError);
    // Node 1 is the reference, which leaves a single row; the two loops have 0 in it because their
    // start and end cancel.
    EXPECT_EQ(core.get_A().m(), (std::vector<double>{1, 1, 0, 0}));
    EXPECT_EQ(r->Un, (std::vector<double>{2, 0}));
    EXPECT_EQ(r->Ub, (std::vector<double>{2, 2, 0, 0}));
    EXPECT_EQ(r->Ib[2], 0);
    EXPECT_EQ(r->Ib[3], 0.5); // (0 - 2) / 4 + 1
}

TEST(ElecCore, SingleNodeGroupNeedsNoFactorisation) {
    ElecCore core;
    // The only node is the reference, so there is no unknown to solve for and the current is
    // simply (0 - 4) / 2 = -2.
    const ElecSolution* r = solve(core, {{0, 5, 5, 2, 4, 0}});
    ASSERT_FALSE(r->isError);
    EXPECT_EQ(r->Un, (std::vector<double>{0}));
    EXPECT_EQ(r->Ub, (std::vector<double>{0}));
    EXPECT_EQ(r->Ib, (std::vector<double>{-2}));
}

TEST(ElecCore, UnsolvableGroupsReportInsteadOfPassingGarbage) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::string_view message;
    };
    // Islands and an infinite resistance (conductance 0) cut nodes off from the reference, leaving
    // no solution. A zero resistance gives an infinite conductance, and in the last case 1e300 /
    // 1e-300 exceeds the range of a double, so these count as not finite.
    const Case cases[] = {
        {"two islands", {{0, 0, 1, 1, 1, 0}, {1, 2, 3, 1, 0, 0}}, MatrixMath::kNoSolution},
        {"open branch", {{0, 0, 1, INFINITY, 1, 0}, {1, 1, 2, 1, 0, 0}}, MatrixMath::kNoSolution},
        {"zero resistance", {{0, 0, 1, 0, 1, 0}, {1, 1, 2, 1, 0, 0}}, solver::NodalSystem::kNotFinite},
        {"NaN source", {{0, 0, 1, 1, NAN, 0}}, solver::NodalSystem::kNotFinite},
        {"overflow", {{0, 0, 1, 1e-300, 1e300, 0}, {1, 0, 1, 1, 0, 0}}, solver::NodalSystem::kNotFinite},
    };
    for (const Case& c : cases) {
        ElecCore core;
        const ElecSolution* r = solve(core, c.rows);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_TRUE(r->isError) << c.name;
        EXPECT_EQ(r->errorMes, c.message) << c.name;
        // A failed solve still returns vectors of full length, filled with zeros, so callers can
        // index them before looking at isError.
        EXPECT_EQ(r->Un.size(), core.allNotes().size()) << c.name;
        EXPECT_EQ(r->Ub.size(), c.rows.size()) << c.name;
        for (const auto* v : {&r->Un, &r->Ub, &r->Ib})
            for (double x : *v)
                EXPECT_EQ(x, 0) << c.name;
    }
}

TEST(ElecCore, AnnouncedAndAppendedCountsMustAgree) {
    ElecCore core;
    core.clear();
    core.setHead(3);
    core.appendRow(0, 0, 1, 1, 3, 0);
    const ElecSolution* r = core.calcCircuit();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isError);
    EXPECT_EQ(r->errorMes, ElecCore::kRowCountMismatch);
    // The result is sized by the announced 3 branches, not by the one appended.
    EXPECT_EQ(r->Ub.size(), 3u);
    EXPECT_EQ(r->Ib.size(), 3u);
}

TEST(ElecCore, ReusedCoreForgetsTheLastGroup) {
    ElecCore core;
    // A larger group goes first, so leftover sizes or values would show up in the small result.
    solve(core, testsupport::Networks::randomMesh(40, 9).rows);
    const ElecSolution* r = solve(core, {{0, 0, 1, 1, 3, 0}, {1, 0, 1, 2, 0, 0}});
    EXPECT_EQ(r->Un, (std::vector<double>{2, 0}));
    EXPECT_EQ(r->Ib, (std::vector<double>{-1, 1}));
}

TEST(ElecCore, SolutionsSatisfyCurrentLaw) {
    ElecCore core;
    for (const testsupport::Network& net : testsupport::Networks::all(50, 77)) {
        const ElecSolution* r = solve(core, net.rows);
        ASSERT_FALSE(r->isError);
        std::vector<double> leaving(net.nodes, 0.0);
        double scale = 0;
        for (size_t j = 0; j < net.rows.size(); ++j) {
            // Current leaves the start node and enters the end node. The node numbers serve as
            // indices here, so they must lie in 0 to nodes - 1.
            leaving[static_cast<size_t>(net.rows[j][1])] += r->Ib[j];
            leaving[static_cast<size_t>(net.rows[j][2])] -= r->Ib[j];
            scale = std::max(scale, std::fabs(r->Ib[j]));
        }
        // This includes the reference node, for which the solver has no equation of its own. The
        // tolerance follows the largest current in the network.
        for (int i = 0; i < net.nodes; ++i)
            EXPECT_NEAR(leaving[i], 0, 1e-6 * scale) << net.name << " node " << i;
    }
}

TEST(ElecCore, ShortTracesFollowEachSolve) {
    testsupport::TraceSpy spy;
    ElecCore core;
    // Here (1 + 2) * U = 3 gives U = 1, hence the traced currents (1 - 3) / 1 = -2 and 1 / 0.5 =
    // 2.
    solve(core, {{0, 0, 1, 1, 3, 0}, {1, 0, 1, 0.5, 0, 0}});
    EXPECT_EQ(spy.lines(), (std::vector<std::string>{
                               "",
                               "**************开始进行电路计算*********************",
                               "******************** 节点数:2   支路数:2 *******************",
                               "appendRow: (0,0,1,1,3,0)",
                               "appendRow: (1,0,1,0.5,0,0)",
                               "*****支路电流 Ib*****",
                               "-2",
                               "2",
                           }));

    spy.clear();
    // The short traces are on by default, so silence has to be asked for.
    core.isDebugSmall = false;
    solve(core, {{0, 0, 1, 1, 3, 0}});
    EXPECT_TRUE(spy.lines().empty());
}

TEST(ElecCore, FullTracesShowEveryMatrix) {
    testsupport::TraceSpy spy;
    ElecCore core;
    core.isDebug = true;
    solve(core, {{0, 0, 1, 1, 3, 0}, {1, 0, 1, 2, 0, 0}});
    const std::vector<std::string>& lines = spy.lines();
    // Gives the line after the first match of label, which for a matrix is its first row. A
    // missing label comes back inside the text, so the failed comparison names it.
    auto after = [&](const std::string& label) {
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == label) return lines[i + 1];
        return std::string("<missing " + label + ">");
    };
    EXPECT_EQ(after("*****节点电流的关联矩阵 A*****"), "1\t1");
    EXPECT_EQ(after("*****支路电导矩阵 G*****"), "1\t0");
    // Gn is A * G * At, here 1/1 + 1/2 = 1.5.
    EXPECT_EQ(after("*****节点电导矩阵 Gn*****"), "1.5");
    EXPECT_EQ(after("*****节点电压 Un*****"), "2");
    EXPECT_EQ(after("*****A 的转职*****"), "1");
    EXPECT_EQ(after("*****支路电流 Ib*****"), "-1");
}

TEST(ElecCore, TracesAreSilentWithoutASink) {
    util::TraceChannel::setSink(nullptr);
    ElecCore core;
    // Full tracing is on with nowhere to write, and the solve must give the same result.
    core.isDebug = true;
    const ElecSolution* r = solve(core, {{0, 0, 1, 1, 3, 0}, {1, 0, 1, 2, 0, 0}});
    EXPECT_EQ(r->Un, (std::vector<double>{2, 0}));
}

TEST(ElecCore, SolvesWithoutAllocatingOnceWarm) {
    // The sink outlives any one test, so it is removed here; lines gathered by a sink would need
    // memory of their own.
    util::TraceChannel::setSink(nullptr);
    std::vector<testsupport::Network> nets = testsupport::Networks::all(60, 5);
    const std::vector<Row> small{{0, 0, 1, 1, 3, 0}, {1, 0, 1, 2, 0, 0}};
    ElecCore core;
    // Warm-up, one round as below: each group's ordering is worked out and kept.
    for (const testsupport::Network& net : nets)
        solve(core, net.rows);
    solve(core, small);
    // The counter is a running total, so it is read after the warm-up and only the difference is
    // judged.
    uint64_t before = testsupport::AllocationCounter::count();
    // The order of groups is that of the warm-up, ending with the small one. Nothing in this loop
    // may allocate by itself, such as a message string built on every pass.
    for (int round = 0; round < 3; ++round) {
        for (const testsupport::Network& net : nets)
            ASSERT_FALSE(solve(core, net.rows)->isError);
        solve(core, small);
    }
    EXPECT_EQ(testsupport::AllocationCounter::count() - before, 0u);
}
