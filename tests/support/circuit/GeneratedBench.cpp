#include "support/circuit/GeneratedBench.h"

#include "support/circuit/Networks.h"

namespace solvertest {

namespace {

class Builder {
  public:
    Builder(GeneratedBench& g, uint64_t seed) : g(g), rnd(seed) {}

    StandInPtr wire(_BindingPoster& a, _BindingPoster& b, bool carries) {
        auto w = g.bench.wire(a, b);
        ++g.wires;
        if (carries)
            g.live.push_back({w.get(), &a, &b, 1e-6, 0});
        else
            g.dead.push_back(w.get());
        return w;
    }

    // A load or a closed switch, live.
    StandInPtr element() {
        ++g.apparatus;
        if (rnd.unit() < 0.25) {
            auto sw = g.bench.make(ApparatusKind::ElecSinglePloeSingleThrowSwitch, {"bposter0", "bposter1"});
            g.live.push_back({sw.get(), &sw->t("bposter0"), &sw->t("bposter1"), 1e-6, 0});
            return sw;
        }
        auto load = g.bench.load(1 + 99 * rnd.unit());
        g.live.push_back({load.get(), &load->t("bposter0"), &load->t("bposter1"), load->Resistance, 0});
        return load;
    }

    // A loop from a cell through series elements and parallel pairs.
    void circuit(int count) {
        ++g.apparatus;
        auto cell = g.bench.cell(1.5 + 10.5 * rnd.unit(), 0.2 + 1.8 * rnd.unit());
        g.live.push_back(
            {cell.get(), &cell->t("bposter0"), &cell->t("bposter1"), cell->Resistance, cell->Power});
        if (!g.changed) g.changed = cell;
        _BindingPoster* point = &cell->t("bposter0");
        for (int left = count - 1; left > 0;) {
            if (left >= 2 && rnd.unit() < 0.4) {
                auto a = element();
                wire(*point, a->t("bposter0"), true);
                if (rnd.unit() < 0.3) {
                    // An open switch across the pair: it and its wires carry nothing.
                    ++g.apparatus;
                    auto open = g.bench.make(ApparatusKind::ElecSinglePloeSingleThrowSwitch,
                                             {"bposter0", "bposter1"});
                    open->isBreak = true;
                    g.dead.push_back(open.get());
                    wire(*point, open->t("bposter0"), false);
                    wire(open->t("bposter1"), a->t("bposter1"), false);
                } else {
                    auto b = element();
                    wire(*point, b->t("bposter0"), true);
                    wire(b->t("bposter1"), a->t("bposter1"), true);
                }
                point = &a->t("bposter1");
                left -= 2;
            } else {
                auto e = element();
                wire(*point, e->t("bposter0"), true);
                point = &e->t("bposter1");
                left -= 1;
            }
        }
        wire(*point, cell->t("bposter1"), true);
    }

    // A wire with one end on `at` and the other loose.
    void dangling(_BindingPoster& at) {
        auto w = g.bench.wire();
        join(at, w->t("h1_mc"));
        ++g.wires;
        g.dead.push_back(w.get());
    }

    GeneratedBench& g;
    testsupport::NetworkRandom rnd;
};

} // namespace

std::unique_ptr<GeneratedBench> generateBench(int apparatus, uint64_t seed) {
    auto g = std::make_unique<GeneratedBench>();
    Builder build(*g, seed);
    const int lone = std::max(1, apparatus / 10);
    const int first = (apparatus - lone) / 2;
    build.circuit(first);
    build.circuit(apparatus - lone - first);
    // Dangling wires on a few live terminals, and lone apparatus.
    for (size_t i = 0; i < g->live.size(); i += 7)
        if (g->live[i].element->kind() != ApparatusKind::ElecWire) build.dangling(*g->live[i].a);
    for (int i = 0; i < lone; ++i) {
        auto load = g->bench.load(10);
        ++g->apparatus;
        g->dead.push_back(load.get());
        if (i % 2 == 0) build.dangling(load->t("bposter0"));
    }
    return g;
}

} // namespace solvertest
