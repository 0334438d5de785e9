#pragma once

#include "solver/ElecSolution.h"
#include "solver/NodalSystem.h"
#include "util/MatrixMath.h"

#include <array>
#include <cstdint>
#include <vector>

namespace solver {

// Branch-based nodal analysis of one connected group. The driver reuses one
// instance: clear, setHead, appendRow per branch, calcCircuit.
class ElecCore {
  public:
    // branchFlag, start node, end node, resistance, source voltage, source current.
    using Row = NodalSystem::Row;

    static constexpr const char* kRowCountMismatch = "Number of rows doesn't match number of branches";

    ElecCore() = default;

    bool isDebug = false;     // every matrix to the trace channel
    bool isDebugSmall = true; // head line, counts, rows and branch currents

    int32_t nodeNum() const { return _nodeNum; }
    int32_t branchNum() const { return _branchNum; }
    const std::vector<Row>& elecRowsVector() const { return _rows; }
    const std::vector<int32_t>& allNotes() const { return _allNotes; }

    void clear();
    void setHead(int32_t branchNum_);
    void appendRow(double branchFlag_, double startNodeFlag_, double endNodeFlag_, double resistance_,
                   double voltageSource_, double currentSource_);
    // The whole group at once: clear, setHead and appendRow for each row.
    void setRows(const std::vector<Row>& rows);
    // Null when no branch was announced. The solution stays valid until the
    // next calcCircuit.
    const ElecSolution* calcCircuit();

    void fresh_allNotes();
    util::MatrixMath get_A() const;
    util::MatrixMath get_G() const;
    util::MatrixMath get_Us() const;
    util::MatrixMath get_Is() const;

  private:
    // One field of every row as a column matrix.
    util::MatrixMath rowColumn(size_t field) const;
    bool tracing() const;
    void traceRows() const;
    void traceSystem() const;
    void traceSolution() const;

    int32_t _nodeNum = 0;
    int32_t _branchNum = 0;
    std::vector<Row> _rows;
    std::vector<int32_t> _allNotes;
    NodalSystem _system;
    ElecSolution _solution;
};

} // namespace solver
