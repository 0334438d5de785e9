// circuit-solve: solves one circuit group given as JSON on standard input and
// prints node potentials, branch voltages and branch currents. The input format
// is in kUsage below (and --help). Malformed input, a node number that is not a
// whole 32-bit integer, or a network past kMaxBranches: a message on standard
// error and exit code 2.
#include "platform/lang/NumberFormat.h"
#include "solver/ElecCore.h"
#include "util/TraceChannel.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

namespace {

constexpr int kMaxDepth = 8;
// The solver's ordering keeps a bit matrix of the nodes, and a matrix it cannot
// factorise sparsely (a negative resistance) falls back to a dense one: quadratic
// memory, cubic time. A laboratory bench holds a few dozen parts; this is far
// above that and still solves in well under a second.
constexpr size_t kMaxBranches = 1000;

constexpr const char* kUsage = R"(usage: circuit-solve [--trace] < group.json

Input, on standard input: one JSON object with the group's branches as rows,
  {"rows": [[branch, start, end, R, Us, Is], ...]}
  branch  the branch's number (a label)
  start   the node the branch leaves, a whole number from -2147483648 to 2147483647
  end     the node the branch enters, the same kind of number
  R       its resistance in ohms
  Us      its source voltage in volts
  Is      its source current in amperes
At most 1000 rows.

Output: {"allNotes": [...], "Un": [...], "Ub": [...], "Ib": [...], "error": null}
  allNotes  the node numbers, ascending; Un their potentials (the last node is 0 V)
  Ub, Ib    each branch's voltage and current, in row order
Numbers print in their shortest exact form. A group that cannot be solved has
empty vectors and the reason in "error".

The node equations Gn*Un = In are solved by factorising Gn (a sparse LDL^T in
minimum-degree order, or LU with partial pivoting when a resistance is negative),
never through its inverse, so the currents of 1e-6 ohm wires, cells and
ammeters are as exact as the potentials.

  --trace   write the solver's traces to standard error
  --help    print this text
Exit code 2, with a message on standard error, for input that is not this format.
)";

void traceToStderr(std::string_view line) {
    std::cerr << line << '\n';
}

int badInput(const std::string& message) {
    std::cerr << "circuit-solve: " << message << '\n';
    return 2;
}

template <typename T> void printArray(std::string& out, const char* name, const std::vector<T>& values) {
    out += '"';
    out += name;
    out += "\": [";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ", ";
        out += platform::lang::NumberFormat::toString(static_cast<double>(values[i]));
    }
    out += ']';
}

} // namespace

int main(int argc, char** argv) {
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) {
            trace = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        } else
            return badInput(std::string("unknown option ") + argv[i] + " (see circuit-solve --help)");
    }

    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    nlohmann::json doc;
    try {
        // Input from outside: refuse deep nesting before it costs stack.
        doc = nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > kMaxDepth)
                throw std::runtime_error("nesting deeper than " + std::to_string(kMaxDepth));
            return true;
        });
    } catch (const std::exception& e) {
        return badInput(std::string("input is not valid JSON: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("rows") || !doc["rows"].is_array())
        return badInput("expected an object with a \"rows\" array");

    solver::ElecCore core;
    core.isDebugSmall = trace;
    core.isDebug = trace;
    if (trace) util::TraceChannel::setSink(&traceToStderr);

    const nlohmann::json& rows = doc["rows"];
    if (rows.size() > kMaxBranches)
        return badInput("the network has " + std::to_string(rows.size()) + " branches; at most " +
                        std::to_string(kMaxBranches) + " are solved");
    core.clear();
    core.setHead(static_cast<int32_t>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const nlohmann::json& row = rows[r];
        if (!row.is_array() || row.size() != 6)
            return badInput("row " + std::to_string(r) + " is not an array of six numbers");
        double v[6];
        for (size_t i = 0; i < 6; ++i) {
            if (!row[i].is_number())
                return badInput("row " + std::to_string(r) + " is not an array of six numbers");
            v[i] = row[i].get<double>();
        }
        // The solver would wrap 1e300 or 2.5 into some node and join branches that
        // were never connected.
        for (size_t i : {1, 2})
            if (!(v[i] >= INT32_MIN && v[i] <= INT32_MAX && v[i] == std::trunc(v[i])))
                return badInput("row " + std::to_string(r) + ": node number " + row[i].dump() +
                                " is not a whole 32-bit integer");
        core.appendRow(v[0], v[1], v[2], v[3], v[4], v[5]);
    }

    const solver::ElecSolution* solution = core.calcCircuit();
    static const std::vector<double> none;
    bool solved = solution && !solution->isError;
    std::string out = "{";
    printArray(out, "allNotes", core.allNotes());
    out += ", ";
    printArray(out, "Un", solved ? solution->Un : none);
    out += ", ";
    printArray(out, "Ub", solved ? solution->Ub : none);
    out += ", ";
    printArray(out, "Ib", solved ? solution->Ib : none);
    out += ", \"error\": ";
    out += solution && solution->isError ? nlohmann::json(std::string(solution->errorMes)).dump() : "null";
    out += "}\n";
    std::cout << out;
    return 0;
}
