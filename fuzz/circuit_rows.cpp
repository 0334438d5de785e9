// Any bytes as a group's branch table: a few node numbers (odd ones too), and
// resistances and sources from ordinary to absurd (zero, negative, infinite,
// NaN, subnormal, huge). A solve never crashes; its vectors have the lengths
// the table gives; an error leaves zeros, success leaves finite numbers; and a
// core that has solved other groups before gives the very bits a fresh one does.
#include "solver/ElecCore.h"
#include "util/TraceChannel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    bool more() const { return _at < _size; }
    uint8_t byte() { return _at < _size ? _data[_at++] : 0; }
    double raw() {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | byte();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

  private:
    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
};

double node(Reader& in) {
    uint8_t b = in.byte();
    switch (b) {
    case 255:
        return in.raw();
    case 254:
        return -1;
    case 253:
        return 2147483647.0;
    case 252:
        return 4294967296.0 + 3;
    default:
        return b % 24;
    }
}

double resistance(Reader& in) {
    static const double kTable[] = {
        1e-6, 1, 8.333333333333334, 20, 1e5, 1e6, 0, INFINITY, -4, NAN, 1e-300, 1e300, 5e-324};
    uint8_t b = in.byte();
    if (b == 255) return in.raw();
    return kTable[b % (sizeof kTable / sizeof kTable[0])];
}

double source(Reader& in) {
    static const double kTable[] = {0, 0, 0, 1.5, -1.5, 3, 0.01, 1e300, INFINITY, NAN};
    uint8_t b = in.byte();
    if (b == 255) return in.raw();
    return kTable[b % (sizeof kTable / sizeof kTable[0])];
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    util::TraceChannel::setSink(nullptr);
    Reader in(data, size);
    std::vector<solver::ElecCore::Row> rows;
    while (in.more() && rows.size() < 80) {
        double flag = static_cast<double>(rows.size());
        double start = node(in);
        double end = node(in);
        double r = resistance(in);
        double us = source(in);
        double is = source(in);
        rows.push_back({flag, start, end, r, us, is});
    }

    // Kept across inputs, so its analysis is reused or redone as patterns come.
    static solver::ElecCore warm;
    warm.isDebugSmall = false;
    solver::ElecCore fresh;
    fresh.isDebugSmall = false;
    warm.setRows(rows);
    const solver::ElecSolution* a = warm.calcCircuit();
    fresh.setRows(rows);
    const solver::ElecSolution* b = fresh.calcCircuit();
    if ((a == nullptr) != rows.empty() || (b == nullptr) != rows.empty()) __builtin_trap();
    if (a == nullptr) return 0;

    if (a->Un.size() != warm.allNotes().size() || a->Ub.size() != rows.size() || a->Ib.size() != rows.size())
        __builtin_trap();
    for (const auto* v : {&a->Un, &a->Ub, &a->Ib}) {
        for (double x : *v) {
            if (a->isError ? x != 0 : !std::isfinite(x)) __builtin_trap();
        }
    }
    if (a->isError != b->isError || a->errorMes != b->errorMes) __builtin_trap();
    if (!sameBits(a->Un, b->Un) || !sameBits(a->Ub, b->Ub) || !sameBits(a->Ib, b->Ib)) __builtin_trap();
    return 0;
}
