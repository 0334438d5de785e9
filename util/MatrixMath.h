/*
 * Declares a matrix that holds its elements, shape and the outcome of its last checked operation
 * together. Arithmetic, resizing and elimination change the receiver, while transpose, inverse,
 * merge and fragment return a new matrix. Operations that can fail clear the old error first, so
 * isError has to be read before the next such call on the same matrix. For several right-hand
 * sides, one LUPDecomposition can serve repeated LUPSolution calls.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace util {

// Dense real matrix, row-major. Dimension and singularity problems never throw:
// the failing operation sets isError/errorMes on its receiver or on the matrix
// it returns, and the caller decides what to do.
class MatrixMath {
  public:
    static constexpr const char* kProductMismatch =
        "Number of columns of the first matrix doesn't match with number of rows of the second matrix";
    static constexpr const char* kSumMismatch = "Number of columns and rows of the first matrix doesn't "
                                                "match with number of columns and rows of the second matrix";
    static constexpr const char* kNotSquare = "Number of rows doesn't match number of columns";
    static constexpr const char* kNotASystem = "This matrix doesn't represent any system of equations";
    static constexpr const char* kNoSolution = "This system of equations doesn't have any solution";
    static constexpr const char* kUnexpected = "Some unexpected error";
    static constexpr const char* kCantSolve = "Can't solve this system of equations";
    static constexpr const char* kNotInvertible =
        "The A matrix is not invertible. So I can't solve this system of equations";

    MatrixMath(uint32_t rows, uint32_t cols);

    bool isError() const { return _isError; }
    void setIsError(bool value) { _isError = value; }
    const std::string& errorMes() const { return _errorMes; }
    void setErrorMes(std::string value) { _errorMes = std::move(value); }
    // Holds only the row exchange sign, 1 or -1, after gaussElimination, but the full determinant
    // after a successful gaussDeterminant. NaN before either has run.
    double detMultiplier() const { return _det; }
    int32_t rows() const { return static_cast<int32_t>(_rows); }
    int32_t columns() const { return static_cast<int32_t>(_columns); }
    // The element vector itself: writing through it changes the matrix.
    std::vector<double>& m() { return _m; }
    // The length must stay rows times columns: element access computes its index from the shape
    // and does not check it against the vector.
    const std::vector<double>& m() const { return _m; }

    void setElement(uint32_t row, uint32_t col, double value);
    double getElement(uint32_t row, uint32_t col) const;
    MatrixMath clone() const;
    void multiply(const MatrixMath& m2);
    void add(const MatrixMath& m2);
    void substract(const MatrixMath& m2);
    MatrixMath transpose() const;
    // Not const because it clears the receiver's error state; the elements are left alone.
    MatrixMath inverse();
    void traceMatrix() const;

    MatrixMath merge(const MatrixMath& m2) const;
    void gaussElimination();
    void swapRows(uint32_t row1, uint32_t row2);
    void resize(uint32_t newRows, uint32_t newCols);

    void identity();
    void scalar(double s);
    double gaussDeterminant();
    double recursiveDeterminant();
    // The resize flag lets the receiver grow to hold all of mat; otherwise mat is clipped.
    void insert(const MatrixMath& mat, uint32_t row = 0, uint32_t col = 0, bool resize = false);
    MatrixMath fragment(uint32_t startRow, uint32_t startCol, uint32_t endRow, uint32_t endCol) const;
    void random(double a, double b);
    void setMatrixFromRows(const std::vector<std::vector<double>>& rowsVector);
    void setMatrixFromVector(const std::vector<double>& matrixVector, uint32_t numRows, uint32_t numCols);

    static MatrixMath GaussSolution(const MatrixMath& A, const MatrixMath& B);
    // Overwrites both arguments; clone A beforehand if the original coefficients are still needed.
    static void LUPDecomposition(MatrixMath& A, MatrixMath& P);
    static MatrixMath LUPSolution(const MatrixMath& A, const MatrixMath& P, const MatrixMath& B);
    static MatrixMath CramerSolution(const MatrixMath& A, const MatrixMath& B);

  private:
    // Unchecked, so callers must keep r and c inside the shape. In a matrix of 4 columns, row 2,
    // column 1 is element 9.
    double& at(uint32_t r, uint32_t c) { return _m[static_cast<size_t>(r) * _columns + c]; }
    double at(uint32_t r, uint32_t c) const { return _m[static_cast<size_t>(r) * _columns + c]; }
    void resetError();
    // Resets the error state, then fails unless m2 has the receiver's shape.
    bool sameShapeAs(const MatrixMath& m2);
    void fail(const char* message);
    // Turns a would-be result into the 0 x 0 failed matrix carrying message.
    static MatrixMath failed(MatrixMath result, const std::string& message);

    // Replaced together with _rows and _columns whenever the shape changes, since the three must
    // agree.
    std::vector<double> _m;
    bool _isError = false;
    std::string _errorMes;
    // Not updated by setElement, scalar or other element changes, so it describes the matrix as of
    // the last elimination or determinant.
    double _det;
    uint32_t _rows;
    uint32_t _columns;
};

} // namespace util
