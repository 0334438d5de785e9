/*
 * Draws a bench from a seeded random source and records beside it the branches that carry current
 * and the elements that do not. Builder puts each element on the bench, files it as live or dead
 * and returns its two terminals, which circuit() chains with wires into a closed loop.
 * generateBench() builds two such loops, then hangs loose wires on some live terminals and adds
 * lone loads. The sequence of random draws shapes the result, so adding, dropping or moving a draw
 * changes what a given seed builds.
 */
#include "support/circuit/GeneratedBench.h"

#include "circuit/experimentalapparatus/electricity/Battery.h"
#include "circuit/experimentalapparatus/electricity/BatteryHolder.h"
#include "circuit/experimentalapparatus/electricity/DryBattery.h"
#include "circuit/experimentalapparatus/electricity/ElecLamp.h"
#include "circuit/experimentalapparatus/electricity/ElecLampAndHolder.h"
#include "circuit/experimentalapparatus/electricity/ElecLampHolder.h"
#include "circuit/experimentalapparatus/electricity/ElecOr.h"
#include "platform/lang/Array.h"
#include "shell/assets/EmbeddedAsset.h"
#include "shell/manager/RManager.h"
#include "support/solver/Networks.h"

namespace solvertest {

namespace {

using namespace circuit::experimentalapparatus::electricity;

// The pointer from lock() is gone on return, so the reference is good only while another owner
// keeps the terminal alive.
Terminal& benchPost(const circuit::experimentalapparatus::utils::DynamicSpritePtr& sprite) {
    return *sprite->bindinger.lock();
}

// An apparatus with the two terminals the circuit runs through.
struct TwoPosts {
    BASEElectricity* element;
    // For a cell, this is the plus post and `out` the minus post, matching the direction of
    // Branch's source voltage.
    Terminal* in;
    Terminal* out;
};

class Builder {
  public:
    Builder(GeneratedBench& g, uint64_t seed) : g(g), rnd(seed) {}

    // Joins both ends and files the wire by `carries`: a live one becomes a branch of 1e-6 without
    // a source, as closed switches do, and any other goes to the dead list.
    StandInPtr wire(Terminal& a, Terminal& b, bool carries) {
        auto w = g.bench.wire(a, b);
        ++g.wires;
        if (carries)
            g.live.push_back({w.get(), &a, &b, 1e-6, 0});
        else
            g.dead.push_back(w.get());
        return w;
    }

    // Ratings a cell of this bench never overdrives (20 V at most), so no lamp
    // bursts and the bench stays the same from one recompute to the next.
    platform::lang::Value safeRating() {
        const uint32_t option = rnd.unit() < 0.5 ? 4 : 6; // 25W,36V or 100W,220V
        return ElecLampBase::lampOptions().asArray()->get(option).get("data");
    }

    // One draw picks the form: 0.2 gives a bare lamp, 0.5 a lamp with holder, 0.9 a holder with a
    // lamp bound into it. The caller counts the apparatus, not this method.
    TwoPosts lamp() {
        const double kind = rnd.unit();
        std::shared_ptr<ElecLampBase> lamp;
        Terminal *in = nullptr, *out = nullptr;
        if (kind < 1.0 / 3) {
            auto bare = std::make_shared<ElecLamp>();
            in = &benchPost(bare->lightPoster0);
            out = &benchPost(bare->lightPoster1);
            lamp = bare;
        } else if (kind < 2.0 / 3) {
            auto both = std::make_shared<ElecLampAndHolder>();
            in = &benchPost(both->bposter0);
            out = &benchPost(both->bposter1);
            lamp = both;
        } else {
            auto holder = std::make_shared<ElecLampHolder>();
            holder->bindLamp(0, ElecLampBase::lampOptions());
            in = &benchPost(holder->lightPoster0);
            out = &benchPost(holder->lightPoster1);
            lamp = holder;
        }
        g.bench.addReal(lamp);
        lamp->deassignData(safeRating());
        // The resistance is read after the rating is assigned, so the branch records the value the
        // lamp has from then on.
        g.live.push_back({lamp.get(), in, out, lamp->myR, 0});
        return {lamp.get(), in, out};
    }

    // A load, a lamp or a closed switch, live.
    TwoPosts element() {
        ++g.apparatus;
        // A draw of 0.1 gives a switch, 0.4 a lamp and 0.8 a load. A load's resistance comes from
        // a second draw: 0.5 gives 1 + 99 * 0.5 = 50.5.
        const double pick = rnd.unit();
        if (pick < 0.25) {
            auto sw = g.bench.make(ApparatusKind::ElecSinglePloeSingleThrowSwitch, {"bposter0", "bposter1"});
            g.live.push_back({sw.get(), &sw->t("bposter0"), &sw->t("bposter1"), 1e-6, 0});
            return {sw.get(), &sw->t("bposter0"), &sw->t("bposter1")};
        }
        if (pick < 0.55) return lamp();
        auto load = g.bench.load(1 + 99 * rnd.unit());
        g.live.push_back({load.get(), &load->t("bposter0"), &load->t("bposter1"), load->Resistance, 0});
        return {load.get(), &load->t("bposter0"), &load->t("bposter1")};
    }

    // A stand-in cell with its own resistance or one of the real cells.
    TwoPosts cell() {
        ++g.apparatus;
        const double pick = rnd.unit();
        std::shared_ptr<BASEElectricity> real;
        Terminal *plus = nullptr, *minus = nullptr;
        if (pick < 0.4) {
            auto c = g.bench.cell(1.5 + 10.5 * rnd.unit(), 0.2 + 1.8 * rnd.unit());
            // Only the first cell made is kept here, so it is the source of the first circuit.
            if (!g.changed) g.changed = c;
            g.live.push_back({c.get(), &c->t("bposter0"), &c->t("bposter1"), c->Resistance, c->Power});
            return {c.get(), &c->t("bposter0"), &c->t("bposter1")};
        } else if (pick < 0.6) {
            auto c = std::make_shared<DryBattery>();
            plus = &benchPost(c->bposter0);
            minus = &benchPost(c->bposter1);
            real = c;
        } else if (pick < 0.8) {
            auto c = std::make_shared<Battery>();
            const auto option = static_cast<uint32_t>(rnd.below(5));
            c->deassignData(c->numerical.asArray()->get(option).get("data"));
            plus = &benchPost(c->bposter0);
            minus = &benchPost(c->bposter1);
            real = c;
        } else {
            auto c = std::make_shared<BatteryHolder>();
            plus = &benchPost(c->bposter0);
            minus = &benchPost(c->bposter1);
            real = c;
        }
        g.bench.addReal(real);
        if (!g.changed) g.changed = real;
        // Resistance and voltage are read from the cell itself, after any option has been
        // assigned, so the branch follows the element's own values.
        g.live.push_back({real.get(), plus, minus, real->Resistance, real->Power});
        return {real.get(), plus, minus};
    }

    // An OR gate in series with one input wired: a junction of that input and
    // its output, whatever the potentials.
    TwoPosts gate() {
        ++g.apparatus;
        auto orGate = std::make_shared<ElecOr>();
        g.bench.addReal(orGate);
        Terminal* hub = &benchPost(orGate->bposter3);
        // Both branches end at the hub, so current from the wired input to the output crosses the
        // two in series, 2e-6 in all.
        g.live.push_back({orGate.get(), &benchPost(orGate->bposter0), hub, 1e-6, 0});
        g.live.push_back({orGate.get(), &benchPost(orGate->bposter2), hub, 1e-6, 0});
        return {orGate.get(), &benchPost(orGate->bposter0), &benchPost(orGate->bposter2)};
    }

    // A loop from a cell through series elements and parallel pairs, with an
    // OR gate first in the second loop.
    void circuit(int count, bool withGate) {
        // The cell uses up one of `count`. A count of 4 without a gate may go cell, pair, single:
        // `left` runs 3, 1, 0. With a count of 1 or less, the loop is the cell with one wire
        // across its posts.
        const TwoPosts source = cell();
        Terminal* point = source.in;
        int left = count - 1;
        if (withGate && left > 0) {
            const TwoPosts gatePosts = gate();
            wire(*point, *gatePosts.in, true);
            point = gatePosts.out;
            left -= 1;
        }
        while (left > 0) {
            // A pair needs two apparatus left, or the circuit would go over its count.
            if (left >= 2 && rnd.unit() < 0.4) {
                const TwoPosts a = element();
                wire(*point, *a.in, true);
                // Both arms of this branch use up two apparatus: the open switch counts as the
                // second one, just as a parallel element does.
                if (rnd.unit() < 0.3) {
                    // An open switch across the pair: it and its wires carry nothing.
                    ++g.apparatus;
                    auto open = g.bench.make(ApparatusKind::ElecSinglePloeSingleThrowSwitch,
                                             {"bposter0", "bposter1"});
                    // The switch is opened and listed as dead, while `a` alone carries the current
                    // on to the next point.
                    open->isBreak = true;
                    g.dead.push_back(open.get());
                    wire(*point, open->t("bposter0"), false);
                    wire(open->t("bposter1"), *a.out, false);
                } else {
                    const TwoPosts b = element();
                    wire(*point, *b.in, true);
                    wire(*b.out, *a.out, true);
                }
                // `point` moves on only now, because the second arm also had to start from the old
                // one.
                point = a.out;
                left -= 2;
            } else {
                const TwoPosts e = element();
                wire(*point, *e.in, true);
                point = e.out;
                left -= 1;
            }
        }
        // The closing wire returns to the cell's minus post; without it the branches filed as live
        // would carry nothing.
        wire(*point, *source.out, true);
    }

    // A wire with one end on `at` and the other loose.
    void dangling(Terminal& at) {
        // wire() would join both ends, so the bench's loose wire is taken and only one end joined.
        // Nothing is added to `live`, so generateBench() can call this while walking that list.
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
    // The real apparatus write their labels in the program's font.
    using shell::assets::EmbeddedAsset;
    shell::manager::RManager::getInstance().addBitmapFont(
        "SYSTEM_FONT", platform::lang::Value(EmbeddedAsset::get("SystemFont_0_png")),
        platform::lang::Value(EmbeddedAsset::get("SystemFont_fnt")));
    auto g = std::make_unique<GeneratedBench>();
    Builder build(*g, seed);
    // For 50 apparatus, 5 are lone, the first circuit gets (50 - 5) / 2 = 22 and the second the
    // other 23, so rounding loses none.
    const int lone = std::max(1, apparatus / 10);
    const int first = (apparatus - lone) / 2;
    build.circuit(first, false);
    build.circuit(apparatus - lone - first, true);
    // Dangling wires on a few live terminals, and lone apparatus.
    for (size_t i = 0; i < g->live.size(); i += 7)
        if (g->live[i].element->kind() != ApparatusKind::ElecWire) build.dangling(*g->live[i].a);
    // Of 5 lone loads, those at 0, 2 and 4 also get a loose wire, which makes 8 more dead entries.
    for (int i = 0; i < lone; ++i) {
        auto load = g->bench.load(10);
        ++g->apparatus;
        g->dead.push_back(load.get());
        if (i % 2 == 0) build.dangling(load->t("bposter0"));
    }
    return g;
}

} // namespace solvertest
