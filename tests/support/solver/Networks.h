#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Generated resistor networks for solver tests and benchmarks. Every network
// is connected; node numbers run from 0 to nodes - 1 and the highest is the
// reference. Rows are branchFlag, start, end, R, Us, Is.
struct Network {
    std::string name;
    int nodes = 0;
    std::vector<std::array<double, 6>> rows;
};

// A deterministic generator, so a network is the same on every machine.
class NetworkRandom {
  public:
    explicit NetworkRandom(uint64_t seed) : _state(seed) {}
    uint64_t next();
    double unit(); // [0, 1)
    int below(int n);

  private:
    uint64_t _state;
};

class Networks {
  public:
    // A chain of series resistors with shunts to the reference, fed by a
    // source with series resistance at one end.
    static Network ladder(int nodes, uint64_t seed);
    // A near-square grid of resistors and 1e-6 ohm wires, with sources and a
    // current source between corners and the reference.
    static Network grid(int nodes, uint64_t seed);
    // A random spanning tree plus random chords; some branches are 1e-6 ohm
    // wires, some sources with series resistance, a few current sources.
    static Network randomMesh(int nodes, uint64_t seed);
    // All three kinds at the given size.
    static std::vector<Network> all(int nodes, uint64_t seed);
};

} // namespace testsupport
