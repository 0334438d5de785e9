// Times ElecCore against the reference simulator's operating-point analysis on
// generated networks and checks that both agree within what the conditioning
// of the node conductance matrix allows.
#include "ReferenceSimulator.h"
#include "bench/BenchArguments.h"
#include "bench/CollectingReporter.h"

#include "solver/ElecCore.h"
#include "support/AllocationCounter.h"
#include "support/solver/Networks.h"
#include "util/MatrixMath.h"
#include "util/TraceChannel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sched.h>

namespace {

using testsupport::Network;
using util::MatrixMath;

// One generated network with what is measured on it. The NAN defaults mark values not measured
// yet, and they fail every goal comparison instead of passing it.
struct Case {
    Network net;
    std::string key; // "mesh/100"
    double cond1 = NAN;
    double difference = NAN; // max|dV| / max|V|
    bool compared = false;
    double allocsPerSolve = NAN;
};

constexpr int kRepetitions = 7;

std::vector<Case> g_cases;
std::map<std::string, double> g_microseconds;

// The 1-norm, the largest column sum of absolute values: for rows (1, -2) and (3, 4) the columns
// give 4 and 6, so the result is 6.
double norm1(const MatrixMath& m) {
    double best = 0;
    for (int c = 0; c < m.columns(); ++c) {
        double sum = 0;
        for (int r = 0; r < m.rows(); ++r)
            sum += std::fabs(m.getElement(r, c));
        best = std::max(best, sum);
    }
    return best;
}

// Builds Gn = A G A^T from the core's own matrices and returns its 1-norm condition number,
// norm1(Gn) * norm1(Gn^-1). When the inverse reports an error the result is infinite, which also
// makes the agreement bound infinite.
double conditionOfGn(const solver::ElecCore& core) {
    MatrixMath a = core.get_A();
    MatrixMath gn = a.clone();
    gn.multiply(core.get_G());
    gn.multiply(a.transpose());
    MatrixMath inv = gn.inverse();
    return inv.isError() ? INFINITY : norm1(gn) * norm1(inv);
}

// Solves the network once with each solver, outside any timing, and keeps the largest potential
// difference relative to the largest potential. If either side can't deliver, `compared` stays
// false and the case doesn't count as agreeing.
void prepare(Case& c) {
    solver::ElecCore core;
    core.setRows(c.net.rows);
    const solver::ElecSolution* ours = core.calcCircuit();
    // Computed before the early returns, so the condition number is there even without a
    // reference.
    c.cond1 = conditionOfGn(core);
    if (!ours || ours->isError || !ReferenceSimulator::available()) return;
    if (!ReferenceSimulator::load(c.net.rows, c.net.nodes)) return;
    ReferenceSimulator::timedOp();
    std::vector<double> ref = ReferenceSimulator::potentials(c.net.nodes);
    ReferenceSimulator::dropResults();
    double maxV = 0, maxDiff = 0;
    for (size_t i = 0; i < ref.size(); ++i) {
        maxV = std::max(maxV, std::fabs(ours->Un[i]));
        maxDiff = std::max(maxDiff, std::fabs(ours->Un[i] - ref[i]));
    }
    c.difference = maxDiff / maxV;
    c.compared = true;
}

// Times setRows and calcCircuit together, since a changed network needs both. One solve runs
// before the allocation count starts, so what only a first solve allocates isn't charged to the
// repeated ones. Each run of the benchmark overwrites allocsPerSolve, and the table shows the last
// one.
void oursSolve(benchmark::State& state, Case* c) {
    solver::ElecCore core;
    core.isDebugSmall = false;
    core.setRows(c->net.rows);
    core.calcCircuit();
    uint64_t before = testsupport::AllocationCounter::count();
    for (auto _ : state) {
        core.setRows(c->net.rows);
        benchmark::DoNotOptimize(core.calcCircuit());
    }
    uint64_t allocations = testsupport::AllocationCounter::count() - before;
    c->allocsPerSolve = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs/solve"] = c->allocsPerSolve;
}

void referenceOp(benchmark::State& state, Case* c) {
    // The simulator holds one circuit at a time, and preparing the other cases has replaced this
    // one, so it is loaded again.
    ReferenceSimulator::load(c->net.rows, c->net.nodes);
    ReferenceSimulator::timedOp();
    ReferenceSimulator::dropResults();
    for (auto _ : state) {
        // Manual time counts only the analysis itself; dropping its results stays outside the
        // measurement.
        state.SetIterationTime(ReferenceSimulator::timedOp());
        ReferenceSimulator::dropResults();
    }
}

// Keeps the process on the CPU it is running on, so that migrations don't disturb the timings. If
// that CPU can't be read, CPU 0 is used; a refused pinning is reported and the run goes on.
void pinToOneCpu() {
    int cpu = sched_getcpu();
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu < 0 ? 0 : cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) std::perror("sched_setaffinity");
}

// Medians of the repetitions: the machine is shared, and one disturbed run
// should not decide a goal.
double median(const std::string& name) {
    // A name without a recorded time gives NAN, which then carries through the ratio.
    return bench::CollectingReporter::timeOf(g_microseconds, name).value_or(NAN);
}

int summarise(bool haveReference) {
    std::printf("\n%-12s %10s %12s %7s %16s %10s %10s %7s\n", "network", "ours us", "reference us", "ratio",
                "max|dV|/max|V|", "bound", "cond1(Gn)", "allocs");
    bool halfAt100 = true, evenAbove = true, agree = true, under1ms = true;
    for (const Case& c : g_cases) {
        double ours = median("ours/" + c.key);
        double ref = median("reference/" + c.key);
        double ratio = ours / ref;
        // The relative error allowed grows with the condition number but never falls below 1e-9: a
        // condition of 1e8 allows 2.2e-8, while one of 1e6 would give 2.2e-10 and gets the floor.
        double bound = std::max(1e-9, c.cond1 * 2.2e-16);
        bool ok = c.compared && c.difference <= bound;
        std::printf("%-12s %10.2f %12.2f %7.3f %16.3g %10.3g %10.3g %7.2g %s\n", c.key.c_str(), ours, ref,
                    ratio, c.difference, bound, c.cond1, c.allocsPerSolve,
                    haveReference ? (ok ? "agree" : "DIFFER") : "");
        // Written as !(ratio <= 0.5) and not as ratio > 0.5, because a NAN ratio makes both
        // comparisons false and must count as a miss.
        if (c.net.nodes == 100 && !(ratio <= 0.5)) halfAt100 = false;
        if (c.net.nodes >= 200 && !(ratio <= 1.0)) evenAbove = false;
        if (c.net.nodes == 100 && !(ours < 1000)) under1ms = false;
        if (!ok) agree = false;
    }
    const char* na = "n/a";
    std::printf("\n<=0.5x ngspice at 100 nodes (ladder, grid, mesh): %s\n",
                haveReference ? (halfAt100 ? "yes" : "no") : na);
    std::printf("<=1.0x ngspice at 200 and 500 nodes (ladder, grid, mesh): %s\n",
                haveReference ? (evenAbove ? "yes" : "no") : na);
    // Needs only our own times, so it is answered even when the other goals print n/a.
    std::printf("100-node solve under 1 ms: %s\n", under1ms ? "yes" : "NO");
    std::printf("agreement within the bound on every network: %s\n",
                haveReference ? (agree ? "yes" : "NO") : na);
    // Missed goals show in the printed text only; the exit code stays 0.
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    util::TraceChannel::setSink(nullptr);
    pinToOneCpu();
    bool haveReference = ReferenceSimulator::available();
    if (!haveReference)
        std::printf("reference simulator not built in: timing our solver alone (run ./lab bench)\n");

    for (int nodes : {10, 30, 50, 100, 200, 500}) {
        for (Network& net : testsupport::Networks::all(nodes, 1000 + nodes)) {
            // The key copies the name before the network is moved into the case.
            std::string key = net.name + "/" + std::to_string(nodes);
            g_cases.push_back({std::move(net), key});
        }
    }
    // Starts only after g_cases is full: the benchmarks keep pointers to its elements, and a later
    // push_back could move them.
    for (Case& c : g_cases) {
        prepare(c);
        benchmark::RegisterBenchmark(("ours/" + c.key).c_str(), oursSolve, &c)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.1)
            ->Repetitions(kRepetitions)
            ->ReportAggregatesOnly(true);
        if (haveReference)
            benchmark::RegisterBenchmark(("reference/" + c.key).c_str(), referenceOp, &c)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.1)
                ->Repetitions(kRepetitions)
                ->ReportAggregatesOnly(true);
    }

    bench::BenchArguments args(argc, argv);
    benchmark::Initialize(args.argc(), args.argv());
    // The reporter gathers the times into g_microseconds, which summarise reads after the run.
    bench::CollectingReporter reporter(g_microseconds, args.consoleOptions());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return summarise(haveReference);
}
