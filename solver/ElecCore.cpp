/*
 * Gathers the branches of one circuit group, lists the distinct nodes they touch and has the nodal
 * solver work out potentials, branch voltages and currents. Rows come first; calcCircuit then
 * refreshes the node list before it traces or solves, because the incidence matrix and the solver
 * both index nodes by their place in that list. The announced branch count is kept apart from the
 * rows and compared with them before a solve. The matrix builders feed the trace, while the solver
 * works from the rows directly.
 */
#include "solver/ElecCore.h"

#include "platform/lang/NumberFormat.h"
#include "util/TraceChannel.h"

#include <algorithm>

namespace solver {

using util::MatrixMath;
using util::TraceChannel;

// The node list and the last solution are left alone, so a solution pointer handed out earlier
// still reads the old results until calcCircuit refills them.
void ElecCore::clear() {
    _nodeNum = 0;
    _branchNum = 0;
    _rows.clear();
}

// Taking the announced count from the list itself makes it agree with the rows held, which
// calcCircuit checks.
void ElecCore::setRows(const std::vector<Row>& rows) {
    clear();
    setHead(static_cast<int32_t>(rows.size()));
    _rows.insert(_rows.end(), rows.begin(), rows.end());
}

void ElecCore::setHead(int32_t branchNum_) {
    if (tracing()) {
        TraceChannel::write("");
        TraceChannel::write("**************开始进行电路计算*********************");
    }
    _branchNum = branchNum_;
}

// Appending does not raise the announced count. The field order matters: the rest of the code
// reads a row by position, 1 and 2 for the nodes, 3 for resistance, 4 and 5 for the sources.
void ElecCore::appendRow(double branchFlag_, double startNodeFlag_, double endNodeFlag_, double resistance_,
                         double voltageSource_, double currentSource_) {
    _rows.push_back({branchFlag_, startNodeFlag_, endNodeFlag_, resistance_, voltageSource_, currentSource_});
}

bool ElecCore::tracing() const {
    return (isDebug || isDebugSmall) && TraceChannel::enabled();
}

// Rows joining 3 to 1 and 1 to 2 gather 3, 1, 1, 2 and leave 1, 2, 3. The last and largest number,
// here 3, becomes the reference node.
void ElecCore::fresh_allNotes() {
    // The distinct node numbers, ascending: what gathering them in an ordered
    // map and sorting its values gives, without a map per solve.
    _allNotes.clear();
    for (const Row& row : _rows) {
        _allNotes.push_back(NodalSystem::nodeNumber(row[1]));
        _allNotes.push_back(NodalSystem::nodeNumber(row[2]));
    }
    std::sort(_allNotes.begin(), _allNotes.end());
    // unique drops equal neighbours only, so it relies on the sort before it.
    _allNotes.erase(std::unique(_allNotes.begin(), _allNotes.end()), _allNotes.end());
}

const ElecSolution* ElecCore::calcCircuit() {
    // Leaves here before the node list and the solution are touched, so both still describe the
    // previous calculation.
    if (_branchNum < 1) return nullptr;
    fresh_allNotes();
    _nodeNum = static_cast<int32_t>(_allNotes.size());
    if (tracing()) traceRows();
    bool full = isDebug && TraceChannel::enabled();
    if (full) traceSystem();

    // The count is at least 1 at this point, so the cast cannot turn a negative number into a huge
    // length.
    if (_rows.size() != static_cast<size_t>(_branchNum)) {
        // NOTE: the caller announced one count and appended another; the
        // vectors get the announced length so its loops stay in bounds.
        _solution.Un.assign(_allNotes.size(), 0.0);
        _solution.Ub.assign(static_cast<size_t>(_branchNum), 0.0);
        _solution.Ib.assign(static_cast<size_t>(_branchNum), 0.0);
        _solution.isError = true;
        _solution.errorMes = kRowCountMismatch;
    } else {
        _system.solve(_rows, _allNotes, _solution);
    }

    if (full) traceSolution();
    if (tracing()) {
        if (_solution.isError) TraceChannel::write(std::string("calcCircuit: ").append(_solution.errorMes));
        TraceChannel::write("*****支路电流 Ib*****");
        MatrixMath ib(static_cast<uint32_t>(_solution.Ib.size()), 1);
        ib.m() = _solution.Ib;
        ib.traceMatrix();
    }
    return &_solution;
}

// One row per node except the reference, one column per branch. With nodes 1, 2, 3, a branch from
// 1 to 3 gives the column (1, 0), since its end is the reference. The rows follow the node list,
// so fresh_allNotes must have run after the last change of rows.
MatrixMath ElecCore::get_A() const {
    uint32_t n = static_cast<uint32_t>(_allNotes.size());
    uint32_t b = static_cast<uint32_t>(_rows.size());
    MatrixMath a(n > 0 ? n - 1 : 0, b);
    // Written as i + 1 < n because n - 1 would wrap round for an empty node list.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        int32_t node = _allNotes[i];
        for (uint32_t j = 0; j < b; ++j) {
            int32_t start = NodalSystem::nodeNumber(_rows[j][1]);
            int32_t end = NodalSystem::nodeNumber(_rows[j][2]);
            // A loop on one node leaves its column empty: +1 and -1 cancel.
            if (start == end) continue;
            if (node == start)
                a.setElement(i, j, 1);
            else if (node == end)
                a.setElement(i, j, -1);
        }
    }
    return a;
}

MatrixMath ElecCore::get_G() const {
    uint32_t b = static_cast<uint32_t>(_rows.size());
    MatrixMath g(b, b);
    for (uint32_t j = 0; j < b; ++j)
        g.setElement(j, j, 1 / _rows[j][3]);
    return g;
}

// The field is a position within a row and must be below 6.
MatrixMath ElecCore::rowColumn(size_t field) const {
    uint32_t b = static_cast<uint32_t>(_rows.size());
    MatrixMath column(b, 1);
    for (uint32_t j = 0; j < b; ++j)
        column.setElement(j, 0, _rows[j][field]);
    return column;
}

MatrixMath ElecCore::get_Us() const {
    return rowColumn(4);
}

MatrixMath ElecCore::get_Is() const {
    return rowColumn(5);
}

void ElecCore::traceRows() const {
    std::string line = "******************** 节点数:";
    line += std::to_string(_nodeNum);
    line += "   支路数:";
    line += std::to_string(_branchNum);
    line += " *******************";
    TraceChannel::write(line);
    for (const Row& row : _rows) {
        line = "appendRow: (";
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) line += ',';
            line += platform::lang::NumberFormat::toString(row[i]);
        }
        line += ')';
        TraceChannel::write(line);
    }
}

namespace {

void show(const char* label, const MatrixMath& m) {
    TraceChannel::write(label);
    m.traceMatrix();
}

// The count may be smaller than the vector but not larger, as the copy reads that many values.
void showVector(const char* label, const std::vector<double>& values, size_t count) {
    MatrixMath column(static_cast<uint32_t>(count), 1);
    std::copy(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count), column.m().begin());
    show(label, column);
}

} // namespace

void ElecCore::traceSystem() const {
    // Built only to be shown: the solve assembles the same sums from the
    // branches without these matrices.
    MatrixMath a = get_A();
    show("*****节点电流的关联矩阵 A*****", a);
    MatrixMath g = get_G();
    show("*****支路电导矩阵 G*****", g);
    MatrixMath us = get_Us();
    show("*****独立电压源矩阵 Us*****", us);
    MatrixMath is = get_Is();
    show("*****独立电流源矩阵 Is*****", is);
    // The products are built up in place, so each starts from a clone and the incidence matrix
    // stays usable for the next one. For one branch of 2 ohms from node 1 to reference node 2,
    // with source voltage 10 and source current 1, AGUs is 5, AIs is 1, In is 4 and Gn is 0.5.
    MatrixMath in = a.clone();
    in.multiply(g);
    in.multiply(us);
    show("*****AGUs*****", in);
    MatrixMath ais = a.clone();
    ais.multiply(is);
    show("*****AIs*****", ais);
    in.substract(ais);
    show("*****节点电流源向量 In*****", in);
    MatrixMath gn = a.clone();
    gn.multiply(g);
    gn.multiply(a.transpose());
    show("*****节点电导矩阵 Gn*****", gn);
}

void ElecCore::traceSolution() const {
    // The potentials and branch voltages the factorised solve produced, not a
    // second computation of them.
    size_t unknowns = _solution.Un.empty() ? 0 : _solution.Un.size() - 1;
    // The reference node's closing zero is left out. Un is empty when branches were announced but
    // no row was appended, and the length guard keeps its size less one from wrapping.
    showVector("*****节点电压 Un*****", _solution.Un, unknowns);
    show("*****A 的转职*****", get_A().transpose());
    showVector("*****支路电压 Ub*****", _solution.Ub, _solution.Ub.size());
}

} // namespace solver
