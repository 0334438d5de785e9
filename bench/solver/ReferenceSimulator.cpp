/*
 * Turns branch rows into a netlist for the ngspice shared library, runs an operating-point
 * analysis by command and reads the node voltages back by vector name. The simulator's state is
 * shared by the whole process, so calls go in the order load, timedOp, potentials, dropResults,
 * and voltages must be read before the results are destroyed. Without LAB_HAVE_NGSPICE the same
 * methods are stubs, and available() tells callers which build they have.
 */
#include "ReferenceSimulator.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#ifdef LAB_HAVE_NGSPICE
#include <ngspice/sharedspice.h>

namespace {

int quietOutput(char*, int, void*) {
    return 0;
}

int onExit(int, NG_BOOL, NG_BOOL, int, void*) {
    return 0;
}

bool g_started = false;
bool g_loaded = false;

// The last node is the ground, which SPICE calls "0": with 4 nodes, 0 to 2 become n0 to n2 and
// node 3 becomes 0.
std::string nodeName(int node, int nodes) {
    return node == nodes - 1 ? "0" : "n" + std::to_string(node);
}

// Seventeen significant digits bring a double back exactly, so both solvers work on the same
// values.
std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

int command(const char* text) {
    std::string copy = text;
    return ngSpice_Command(copy.data());
}

} // namespace

bool ReferenceSimulator::available() {
    if (!g_started) {
        ngSpice_Init(quietOutput, quietOutput, onExit, nullptr, nullptr, nullptr, nullptr);
        g_started = true;
    }
    return true;
}

bool ReferenceSimulator::load(const std::vector<Row>& rows, int nodes) {
    available();
    if (g_loaded) {
        command("destroy all");
        command("remcirc");
    }
    std::vector<std::string> lines;
    // SPICE takes the first line as the title; without this one the first resistor would be lost.
    lines.push_back("* generated network");
    for (size_t j = 0; j < rows.size(); ++j) {
        const Row& r = rows[j];
        std::string s = nodeName(static_cast<int>(r[1]), nodes);
        std::string e = nodeName(static_cast<int>(r[2]), nodes);
        lines.push_back("R" + std::to_string(j) + " " + s + " " + e + " " + number(r[3]));
        // Ib = Ub / R + (Is - Us / R): the resistor and a current source from
        // start to end in parallel.
        double norton = r[5] - r[4] / r[3];
        // With R = 10, Us = 5 and Is = 0.2 the source is 0.2 - 0.5 = -0.3; a branch whose source
        // comes to zero stays a plain resistor.
        if (norton != 0)
            lines.push_back("I" + std::to_string(j) + " " + s + " " + e + " DC " + number(norton));
    }
    lines.push_back(".end");
    // The pointers are taken only once the list is complete, since a growing vector would move the
    // strings they point into.
    std::vector<char*> circ;
    for (std::string& l : lines)
        circ.push_back(l.data());
    circ.push_back(nullptr);
    g_loaded = ngSpice_Circ(circ.data()) == 0;
    return g_loaded;
}

double ReferenceSimulator::timedOp() {
    auto start = std::chrono::steady_clock::now();
    command("op");
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

std::vector<double> ReferenceSimulator::potentials(int nodes) {
    std::vector<double> v;
    for (int i = 0; i + 1 < nodes; ++i) {
        std::string name = "n" + std::to_string(i);
        pvector_info info = ngGet_Vec_Info(name.data());
        v.push_back(info && info->v_realdata && info->v_length > 0 ? info->v_realdata[0] : NAN);
    }
    return v;
}

void ReferenceSimulator::dropResults() {
    command("destroy all");
}

#else

bool ReferenceSimulator::available() {
    return false;
}
bool ReferenceSimulator::load(const std::vector<Row>&, int) {
    return false;
}
double ReferenceSimulator::timedOp() {
    return 0;
}
std::vector<double> ReferenceSimulator::potentials(int) {
    return {};
}
void ReferenceSimulator::dropResults() {}

#endif
