/*
 * Carries out matrix arithmetic, determinants and linear solving over one flat row-major vector.
 * gaussElimination is the shared core: inverse, gaussDeterminant and GaussSolution glue extra
 * columns on with merge, eliminate that working copy and read the answer off the triangle.
 * recursiveDeterminant is a separate route built from fragment and merge, and CramerSolution rests
 * on it. LUPDecomposition must run before LUPSolution, which reads the factors and row order it
 * left. A failed inverse or solution comes back as a 0 x 0 matrix carrying the message, so test
 * isError before using its elements.
 */
#include "util/MatrixMath.h"

#include "platform/lang/NumberFormat.h"
#include "util/TraceChannel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace util {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}

// The element count is multiplied as size_t, so it does not wrap at 32 bits where size_t is wider.
// The determinant value starts as NaN until an elimination or gaussDeterminant sets it.
MatrixMath::MatrixMath(uint32_t rows, uint32_t cols)
    : _m(static_cast<size_t>(rows) * cols, 0.0), _det(kNaN), _rows(rows), _columns(cols) {}

void MatrixMath::resetError() {
    _isError = false;
    _errorMes.clear();
}

void MatrixMath::fail(const char* message) {
    _isError = true;
    _errorMes = message;
}

// Shrinking to 0 x 0 drops partly computed elements, so getElement on a failed result gives NaN,
// not a plausible number.
MatrixMath MatrixMath::failed(MatrixMath result, const std::string& message) {
    result.resize(0, 0);
    result._isError = true;
    result._errorMes = message;
    return result;
}

// A position outside the matrix is ignored without setting the error state.
void MatrixMath::setElement(uint32_t row, uint32_t col, double value) {
    if (row < _rows && col < _columns) at(row, col) = value;
}

double MatrixMath::getElement(uint32_t row, uint32_t col) const {
    if (row >= _rows || col >= _columns) return kNaN;
    return at(row, col);
}

// Copies elements and shape only: the clone starts with no error and a NaN determinant value,
// unlike a plain copy, which carries both along.
MatrixMath MatrixMath::clone() const {
    MatrixMath copy(0, 0);
    copy._m = _m;
    copy._rows = _rows;
    copy._columns = _columns;
    return copy;
}

void MatrixMath::multiply(const MatrixMath& m2) {
    resetError();
    if (_columns != m2._rows) {
        fail(kProductMismatch);
        return;
    }
    // The product goes to a separate vector because every element of the receiver's row is needed
    // for each result in that row. A 2 x 3 times a 3 x 4 leaves the receiver 2 x 4; on a mismatch
    // it keeps its elements.
    std::vector<double> q(static_cast<size_t>(_rows) * m2._columns, 0.0);
    for (uint32_t i = 0; i < _rows; ++i) {
        for (uint32_t j = 0; j < m2._columns; ++j) {
            double sum = 0.0;
            for (uint32_t k = 0; k < _columns; ++k)
                sum += at(i, k) * m2.at(k, j);
            q[static_cast<size_t>(i) * m2._columns + j] = sum;
        }
    }
    _m = std::move(q);
    _columns = m2._columns;
}

bool MatrixMath::sameShapeAs(const MatrixMath& m2) {
    resetError();
    if (_rows == m2._rows && _columns == m2._columns) return true;
    fail(kSumMismatch);
    return false;
}

void MatrixMath::add(const MatrixMath& m2) {
    if (!sameShapeAs(m2)) return;
    for (size_t i = 0; i < _m.size(); ++i)
        _m[i] = _m[i] + m2._m[i];
}

void MatrixMath::substract(const MatrixMath& m2) {
    if (!sameShapeAs(m2)) return;
    for (size_t i = 0; i < _m.size(); ++i)
        _m[i] = _m[i] - m2._m[i];
}

MatrixMath MatrixMath::transpose() const {
    MatrixMath t(_columns, _rows);
    for (uint32_t i = 0; i < _rows; ++i)
        for (uint32_t j = 0; j < _columns; ++j)
            t.at(j, i) = at(i, j);
    return t;
}

MatrixMath MatrixMath::inverse() {
    resetError();
    uint32_t n = _rows;
    MatrixMath r(n, n);
    if (_rows != _columns) return failed(std::move(r), kNotSquare);
    // r is still all zeros here, so merging it just adds n blank columns, on whose diagonal the
    // identity is then written.
    MatrixMath w = merge(r);
    for (uint32_t i = 0; i < n; ++i)
        w.at(i, n + i) = 1.0;
    w.gaussElimination();
    if (w._isError) return failed(std::move(r), w._errorMes);
    for (uint32_t v = 0; v < n; ++v) {
        // Back substitution runs from the last row up, since row i needs the r values of the rows
        // below it. Testing before decrementing lets the unsigned index stop at 0 without
        // wrapping.
        for (uint32_t i = n; i-- > 0;) {
            double sum = 0.0;
            for (uint32_t j = i + 1; j < n; ++j)
                sum += w.at(i, j) * r.at(j, v);
            r.at(i, v) = (w.at(i, n + v) - sum) / w.at(i, i);
        }
    }
    return r;
}

void MatrixMath::traceMatrix() const {
    if (!TraceChannel::enabled()) return;
    std::string line;
    for (uint32_t i = 0; i < _rows; ++i) {
        line.clear();
        for (uint32_t j = 0; j < _columns; ++j) {
            if (j > 0) line += '\t';
            line += platform::lang::NumberFormat::toString(at(i, j));
        }
        TraceChannel::write(line);
    }
}

// Sets m2 to the right of the receiver. When the row counts differ, the shorter one is filled up
// with zero rows.
MatrixMath MatrixMath::merge(const MatrixMath& m2) const {
    MatrixMath out(std::max(_rows, m2._rows), _columns + m2._columns);
    for (uint32_t i = 0; i < _rows; ++i)
        for (uint32_t j = 0; j < _columns; ++j)
            out.at(i, j) = at(i, j);
    for (uint32_t i = 0; i < m2._rows; ++i)
        for (uint32_t j = 0; j < m2._columns; ++j)
            out.at(i, _columns + j) = m2.at(i, j);
    return out;
}

// Reduces the receiver in place to upper triangular form, treating the last column or columns as
// right-hand sides. _det ends as 1 or -1, flipping with each row exchange; gaussDeterminant
// multiplies the diagonal into it. A failure part way leaves the rows partly reduced.
void MatrixMath::gaussElimination() {
    resetError();
    _det = 1.0;
    // At least one column more than rows is required: 3 x 4 passes, 3 x 3 does not. Comparing as
    // double keeps 0 columns from wrapping when 1 is subtracted.
    if (static_cast<double>(_rows) > static_cast<double>(_columns) - 1.0) {
        fail(kNotASystem);
        return;
    }
    for (uint32_t k = 0; k + 1 < _rows; ++k) {
        uint32_t p = k;
        // Taking the largest remaining entry of the column as pivot keeps each factor f at
        // magnitude 1 or less, which limits the growth of rounding errors.
        for (uint32_t i = k + 1; i < _rows; ++i) {
            if (std::fabs(at(i, k)) > std::fabs(at(p, k))) p = i;
        }
        swapRows(k, p);
        // The pivot was the largest candidate, so zero here means the whole rest of the column is
        // zero. The test must come before the division below.
        if (at(k, k) == 0) {
            fail(kNoSolution);
            return;
        }
        for (uint32_t d = k + 1; d < _rows; ++d) {
            double f = at(d, k) / at(k, k);
            for (uint32_t j = k; j < _columns; ++j)
                at(d, j) = at(d, j) - at(k, j) * f;
        }
    }
    // The loop stops before the last row, which has nothing below it to eliminate, so its diagonal
    // element is tested separately. Back substitution divides by it.
    if (_rows > 0 && at(_rows - 1, _rows - 1) == 0) fail(kNoSolution);
}

// Exchanging two different rows negates a determinant, hence the sign change. Equal or
// out-of-range indices return early and leave the sign alone.
void MatrixMath::swapRows(uint32_t row1, uint32_t row2) {
    if (row1 == row2 || row1 >= _rows || row2 >= _rows) return;
    for (uint32_t j = 0; j < _columns; ++j)
        std::swap(at(row1, j), at(row2, j));
    _det = -_det;
}

// Keeps the top left part that fits both shapes and fills the rest with zeros. Elements must be
// moved one by one because a new column count changes where each row begins.
void MatrixMath::resize(uint32_t newRows, uint32_t newCols) {
    std::vector<double> grown(static_cast<size_t>(newRows) * newCols, 0.0);
    uint32_t keepRows = std::min(_rows, newRows);
    uint32_t keepCols = std::min(_columns, newCols);
    for (uint32_t i = 0; i < keepRows; ++i)
        for (uint32_t j = 0; j < keepCols; ++j)
            grown[static_cast<size_t>(i) * newCols + j] = at(i, j);
    _m = std::move(grown);
    _rows = newRows;
    _columns = newCols;
}

void MatrixMath::identity() {
    resetError();
    if (_rows != _columns) {
        fail(kNotSquare);
        return;
    }
    for (uint32_t i = 0; i < _rows; ++i)
        for (uint32_t j = 0; j < _columns; ++j)
            at(i, j) = i == j ? 1.0 : 0.0;
}

void MatrixMath::scalar(double s) {
    for (double& e : _m)
        e = e * s;
}

// Determinant as the product of the triangle's diagonal times the sign from row exchanges. For
// rows (0, 2) and (3, 4) one swap gives the diagonal 3, 2 and the sign -1, hence -6. Only _det and
// the error state of the receiver change.
double MatrixMath::gaussDeterminant() {
    resetError();
    if (_rows != _columns) {
        fail(kNotSquare);
        return kNaN;
    }
    // The zero column is there only to meet gaussElimination's demand for more columns than rows;
    // it does not affect the diagonal.
    MatrixMath w = merge(MatrixMath(_rows, 1));
    w.gaussElimination();
    // A singular matrix lands here, so a result of 0 comes with the error flag set, and _det keeps
    // its earlier value.
    if (w._isError) {
        fail(kUnexpected);
        return 0;
    }
    double product = 1.0;
    for (uint32_t i = 0; i < _rows; ++i)
        product = product * w.at(i, i);
    _det = w._det * product;
    return _det;
}

// Expands along the first row, calling itself on the minor of each nonzero element. The work grows
// factorially with the size, so it suits small matrices only. It does not store its result in
// _det.
double MatrixMath::recursiveDeterminant() {
    resetError();
    if (_rows != _columns) {
        fail(kNotSquare);
        return kNaN;
    }
    if (_rows == 1) return _m[0];
    uint32_t n = _rows;
    double sum = 0.0;
    for (uint32_t c = 0; c < n; ++c) {
        double e = at(0, c);
        if (e == 0) continue;
        MatrixMath minor(0, 0);
        // The minor leaves out row 0 and column c. The edge columns need their own cases because
        // fragment never returns an empty piece: c - 1 would wrap at 0, and c + 1 would be clamped
        // back to the last column. For n = 3 and c = 1, columns 0 and 2 are joined.
        if (c == 0)
            minor = fragment(1, 1, n - 1, n - 1);
        else if (c == n - 1)
            minor = fragment(1, 0, n - 1, n - 2);
        else
            minor = fragment(1, 0, n - 1, c - 1).merge(fragment(1, c + 1, n - 1, n - 1));
        double sign = c % 2 == 0 ? 1.0 : -1.0;
        sum += sign * e * minor.recursiveDeterminant();
    }
    return sum;
}

// The start must lie inside the receiver even with doResize, so nothing can be inserted into an
// empty matrix. Without doResize, whatever passes the edges is cut off.
void MatrixMath::insert(const MatrixMath& mat, uint32_t row, uint32_t col, bool doResize) {
    if (row >= _rows || col >= _columns) return;
    if (doResize) {
        // Sums are taken in 64 bits so they cannot wrap. Inserting 2 x 2 at (1, 1) of a 2 x 2
        // grows it to 3 x 3; the receiver never shrinks.
        uint64_t wantRows = std::max<uint64_t>(_rows, uint64_t(mat._rows) + row);
        uint64_t wantCols = std::max<uint64_t>(_columns, uint64_t(mat._columns) + col);
        resize(static_cast<uint32_t>(wantRows), static_cast<uint32_t>(wantCols));
    }
    for (uint32_t i = 0; i < mat._rows && row + uint64_t(i) < _rows; ++i)
        for (uint32_t j = 0; j < mat._columns && col + uint64_t(j) < _columns; ++j)
            at(row + i, col + j) = mat.at(i, j);
}

// Both end indices are inclusive, may come in either order and are clamped to the last row or
// column. On a 3 x 3, fragment(2, 2, 0, 1) yields rows 0 to 2 of columns 1 and 2.
MatrixMath MatrixMath::fragment(uint32_t startRow, uint32_t startCol, uint32_t endRow,
                                uint32_t endCol) const {
    if (_rows == 0 || _columns == 0) return MatrixMath(0, 0);
    uint32_t r0 = std::min({startRow, endRow, _rows - 1});
    uint32_t r1 = std::min(std::max(startRow, endRow), _rows - 1);
    uint32_t c0 = std::min({startCol, endCol, _columns - 1});
    uint32_t c1 = std::min(std::max(startCol, endCol), _columns - 1);
    MatrixMath out(r1 - r0 + 1, c1 - c0 + 1);
    for (uint32_t i = r0; i <= r1; ++i)
        for (uint32_t j = c0; j <= c1; ++j)
            out.at(i - r0, j - c0) = at(i, j);
    return out;
}

void MatrixMath::random(double a, double b) {
    static std::mt19937_64 engine{std::random_device{}()};
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    double lo = std::min(a, b);
    double hi = std::max(a, b);
    // Values are the lower bound plus a whole number. For bounds 0 and 3 the scaled value lies in
    // 0.5 to 3.5 before floor, so 0 and 3 each come up half as often as 1 or 2.
    for (double& e : _m)
        e = std::floor(uniform(engine) * (hi - lo) + 0.5) + lo;
}

// The widths are checked before anything is cleared, so empty or uneven input leaves the matrix
// untouched, without an error.
void MatrixMath::setMatrixFromRows(const std::vector<std::vector<double>>& rowsVector) {
    if (rowsVector.empty()) return;
    size_t width = rowsVector[0].size();
    for (const auto& row : rowsVector) {
        if (row.size() != width) return;
    }
    _m.clear();
    for (const auto& row : rowsVector)
        _m.insert(_m.end(), row.begin(), row.end());
    _rows = static_cast<uint32_t>(rowsVector.size());
    _columns = static_cast<uint32_t>(width);
}

void MatrixMath::setMatrixFromVector(const std::vector<double>& matrixVector, uint32_t numRows,
                                     uint32_t numCols) {
    if (matrixVector.size() != static_cast<size_t>(numRows) * numCols) return;
    _m = matrixVector;
    _rows = numRows;
    _columns = numCols;
}

// Solves A * x = B for one right-hand column. With x + y = 3 and x - y = 1, elimination leaves -2y
// = -2, so y = 1, then x = (3 - 1) / 1 = 2.
MatrixMath MatrixMath::GaussSolution(const MatrixMath& A, const MatrixMath& B) {
    uint32_t n = A._rows;
    MatrixMath x(n, 1);
    if (A._rows != A._columns || B._rows != n || B._columns != 1) return failed(std::move(x), kCantSolve);
    MatrixMath w = A.merge(B);
    w.gaussElimination();
    if (w._isError) return failed(std::move(x), w._errorMes);
    for (uint32_t i = n; i-- > 0;) {
        double sum = 0.0;
        for (uint32_t j = i + 1; j < n; ++j)
            sum += w.at(i, j) * x.at(j, 0);
        x.at(i, 0) = (w.at(i, n) - sum) / w.at(i, i);
    }
    return x;
}

// Factors A in place: U on and above the diagonal, the multipliers of L below it, L's diagonal of
// ones not stored. P becomes a column of original row numbers. Rows (2, 1) and (4, 6) end as (4,
// 6) and (0.5, -2) with P = (1, 0). A non-square A returns with both arguments unchanged.
void MatrixMath::LUPDecomposition(MatrixMath& A, MatrixMath& P) {
    if (A._rows != A._columns) return;
    uint32_t n = A._rows;
    P = MatrixMath(n, 1);
    for (uint32_t i = 0; i < n; ++i)
        P.at(i, 0) = i;
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t pivot = k;
        double largest = std::fabs(A.at(k, k));
        for (uint32_t i = k + 1; i < n; ++i) {
            if (std::fabs(A.at(i, k)) > largest) {
                largest = std::fabs(A.at(i, k));
                pivot = i;
            }
        }
        if (largest == 0) {
            A.fail(kCantSolve);
            return;
        }
        P.swapRows(k, pivot);
        // Whole rows are exchanged, including multipliers already stored to the left of k, so that
        // L stays in step with P.
        A.swapRows(k, pivot);
        for (uint32_t i = k + 1; i < n; ++i) {
            A.at(i, k) = A.at(i, k) / A.at(k, k);
            for (uint32_t j = k + 1; j < n; ++j)
                A.at(i, j) = A.at(i, j) - A.at(i, k) * A.at(k, j);
        }
    }
}

// Takes A and P as LUPDecomposition left them, and refuses an A whose error flag is set.
// Continuing that example with B = (4, 16): y = (16, -4), then x = (1, 2).
MatrixMath MatrixMath::LUPSolution(const MatrixMath& A, const MatrixMath& P, const MatrixMath& B) {
    uint32_t n = A._rows;
    MatrixMath x(n, 1);
    if (A._isError || A._rows != A._columns || P._rows != n || P._columns != 1 || B._rows != n ||
        B._columns != 1)
        return failed(std::move(x), kCantSolve);
    std::vector<double> y(n, 0.0);
    // Forward substitution through L, picking B's rows in P's order. There is no division because
    // L's diagonal is all ones.
    for (uint32_t i = 0; i < n; ++i) {
        double sum = 0.0;
        for (uint32_t k = 0; k < i; ++k)
            sum += A.at(i, k) * y[k];
        double p = P.at(i, 0);
        // NOTE: P comes from the caller; an entry that is no row index reads as NaN.
        double b = p >= 0 && p < n ? B.getElement(static_cast<uint32_t>(p), 0) : kNaN;
        y[i] = b - sum;
    }
    for (uint32_t i = n; i-- > 0;) {
        double sum = 0.0;
        for (uint32_t j = i + 1; j < n; ++j)
            sum += A.at(i, j) * x.at(j, 0);
        x.at(i, 0) = (y[i] - sum) / A.at(i, i);
    }
    return x;
}

// Each unknown is the determinant of A with column i replaced by B, divided by the determinant of
// A. That takes n + 1 recursive determinants, so the cost rises steeply with n.
MatrixMath MatrixMath::CramerSolution(const MatrixMath& A, const MatrixMath& B) {
    uint32_t n = A._rows;
    MatrixMath x(n, 1);
    if (A._rows != A._columns || B._rows != n || B._columns != 1) return failed(std::move(x), kCantSolve);
    MatrixMath a = A.clone();
    double d = a.recursiveDeterminant();
    if (d == 0) return failed(std::move(x), kNotInvertible);
    for (uint32_t i = 0; i < n; ++i) {
        // A fresh clone per unknown restores the column replaced in the previous round. Without
        // resizing, the one-column B overwrites exactly column i.
        MatrixMath replaced = A.clone();
        replaced.insert(B, 0, i);
        x.at(i, 0) = replaced.recursiveDeterminant() / d;
    }
    return x;
}

} // namespace util
