// circuit-solve: solves one circuit group given as JSON on standard input.
//
//   {"rows": [[branchFlag, start, end, R, Us, Is], ...]}
//
// prints {"allNotes": [...], "Un": [...], "Ub": [...], "Ib": [...], "error": null}
// with numbers in their shortest exact form. A group that cannot be solved has
// empty vectors and the reason in "error". Malformed input: a message on
// standard error and exit code 2. --trace writes the solver's traces to
// standard error.
#include "circuit/ElecCore.h"
#include "platform/lang/NumberFormat.h"
#include "util/TraceChannel.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

namespace {

constexpr int kMaxDepth = 8;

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
        if (std::strcmp(argv[i], "--trace") == 0)
            trace = true;
        else
            return badInput(std::string("unknown option ") + argv[i] +
                            " (usage: circuit-solve [--trace] < rows.json)");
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

    circuit::ElecCore core;
    core.isDebugSmall = trace;
    core.isDebug = trace;
    if (trace) util::TraceChannel::setSink(&traceToStderr);

    const nlohmann::json& rows = doc["rows"];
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
        core.appendRow(v[0], v[1], v[2], v[3], v[4], v[5]);
    }

    const circuit::ElecSolution* solution = core.calcCircuit();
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
