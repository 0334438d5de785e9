/*
 * Generates test circuits from a node count and a seed, as rows of branches between numbered
 * nodes. Builder appends each row, while NetworkRandom supplies the random choices; every draw
 * advances the one generator, so adding or moving a draw changes the circuit a seed gives from
 * there on. The three shapes differ in how they guarantee that all nodes are connected, and all()
 * builds one of each with neighbouring seeds.
 */
#include "support/solver/Networks.h"

#include <cmath>

namespace testsupport {

uint64_t NetworkRandom::next() {
    // splitmix64: the same sequence on every platform, unlike the standard
    // library's distributions.
    uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double NetworkRandom::unit() {
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2 to the power
    // -53. The result can be 0 but never reaches 1.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

// `n` must be above zero, as it is the divisor; the result runs from 0 to n - 1.
int NetworkRandom::below(int n) {
    return static_cast<int>(next() % static_cast<uint64_t>(n));
}

namespace {

struct Builder {
    Network net;
    NetworkRandom& rng;

    void branch(int from, int to, double r, double us = 0, double is = 0) {
        // The first column is the row's own index, taken before the row is added: the first branch
        // gets 0.
        double flag = static_cast<double>(net.rows.size());
        net.rows.push_back({flag, double(from), double(to), r, us, is});
    }
    // A resistor between 1 ohm and 10 kilo-ohm, spread on a log scale.
    double resistance() { return std::pow(10.0, 4.0 * rng.unit()); }
    // A wire is a resistor of 1e-6 ohm, not zero. It takes one draw and a resistor two.
    void resistorOrWire(int from, int to, double wireShare) {
        if (rng.unit() < wireShare)
            branch(from, to, 1e-6);
        else
            branch(from, to, resistance());
    }
    // A random orientation, so the incidence signs vary.
    void oriented(int a, int b, double r, double us = 0, double is = 0) {
        // Swapping the ends also negates both sources, so either orientation describes the same
        // circuit.
        if (rng.below(2))
            branch(a, b, r, us, is);
        else
            branch(b, a, r, -us, -is);
    }
};

} // namespace

Network Networks::ladder(int nodes, uint64_t seed) {
    NetworkRandom rng(seed);
    Builder b{{"ladder", nodes, {}}, rng};
    int ref = nodes - 1;
    b.branch(0, ref, 0.5, 12.0); // the source, positive side at node 0
    // With 5 nodes, `ref` is 4: the series branches are 0-1, 1-2 and 2-3, and nodes 1, 2 and 3
    // each get a resistor to node 4. With the two sources that makes 8 rows.
    for (int i = 0; i + 1 < ref; ++i) {
        b.resistorOrWire(i, i + 1, 0.1);
        b.branch(i + 1, ref, b.resistance());
    }
    b.branch(ref / 2, ref, 1e5, 0, 0.01);
    return b.net;
}

Network Networks::grid(int nodes, uint64_t seed) {
    NetworkRandom rng(seed);
    Builder b{{"grid", nodes, {}}, rng};
    int ref = nodes - 1;
    int cells = nodes - 1;
    // Rounded up so that the cells fit in a square. With 8 nodes there are 7 cells and the width
    // is 3: rows 0-2 and 3-5, then cell 6 alone, which is reached from cell 3 above it.
    int width = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells))));
    for (int i = 0; i < cells; ++i) {
        int x = i % width;
        if (x + 1 < width && i + 1 < cells) b.resistorOrWire(i, i + 1, 0.2);
        if (i + width < cells) b.resistorOrWire(i, i + width, 0.2);
    }
    // A grid whose last row is short still reaches every cell through the
    // first column and row.
    b.oriented(0, ref, 2.0, 9.0);
    b.oriented(cells - 1, ref, 1.0, -5.0);
    b.branch(width - 1, ref, b.resistance());
    b.branch(cells / 2, ref, 1e6, 0, 0.002);
    return b.net;
}

Network Networks::randomMesh(int nodes, uint64_t seed) {
    NetworkRandom rng(seed);
    Builder b{{"mesh", nodes, {}}, rng};
    // Each node is tied to one with a lower number, which makes a tree: everything is connected
    // before any chord is added.
    for (int i = 1; i < nodes; ++i)
        b.oriented(rng.below(i), i, rng.unit() < 0.25 ? 1e-6 : b.resistance());
    int chords = nodes;
    for (int c = 0; c < chords; ++c) {
        int from = rng.below(nodes);
        int to = rng.below(nodes);
        // A chord with both ends on one node is skipped, not redrawn, so `nodes` is the upper
        // limit on chords.
        if (from == to) continue;
        // One draw picks the kind: 20 % wires, 15 % voltage sources, 5 % current sources and 60 %
        // resistors.
        double kind = rng.unit();
        if (kind < 0.2)
            b.oriented(from, to, 1e-6);
        else if (kind < 0.35)
            b.oriented(from, to, 0.1 + rng.unit(), 1.5 + 10.0 * rng.unit()); // source with series R
        else if (kind < 0.4)
            b.oriented(from, to, 1e6, 0, 0.001 + 0.01 * rng.unit()); // current source
        else
            b.oriented(from, to, b.resistance());
    }
    // The chords may happen to hold no source, so this one makes sure that the mesh is driven.
    b.branch(0, nodes - 1, 1.0, 6.0);
    return b.net;
}

std::vector<Network> Networks::all(int nodes, uint64_t seed) {
    return {ladder(nodes, seed), grid(nodes, seed + 1), randomMesh(nodes, seed + 2)};
}

} // namespace testsupport
