/*
 * Exercises MatrixMath: element access, elimination, inverse, determinants, reshaping and the
 * linear system solvers. Failures are reported as state, not thrown: an operation sets an error
 * flag and a message on the receiver or on the matrix it returns, and the tests check both along
 * with the contents. fromRows builds the inputs and expectNear compares shape first, then
 * elements. Where the tolerance is 0, the result must be exact.
 */
#include "util/MatrixMath.h"

#include <gtest/gtest.h>

#include <cmath>

using util::MatrixMath;

namespace {

// The 0 by 0 start does not matter, because setting the rows also sets the dimensions.
MatrixMath fromRows(const std::vector<std::vector<double>>& rows) {
    MatrixMath m(0, 0);
    m.setMatrixFromRows(rows);
    return m;
}

// A failed ASSERT leaves only this helper, not the calling test. Columns are checked inside the
// loop, so an empty list of rows compares just the row count.
void expectNear(const MatrixMath& m, const std::vector<std::vector<double>>& rows, double tol = 1e-12) {
    ASSERT_EQ(m.rows(), static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(m.columns(), static_cast<int>(rows[i].size()));
        for (size_t j = 0; j < rows[i].size(); ++j)
            EXPECT_NEAR(m.getElement(i, j), rows[i][j], tol) << i << "," << j;
    }
}

} // namespace

TEST(MatrixMath, ConstructsZerosWithFreshErrorState) {
    MatrixMath m(2, 3);
    EXPECT_EQ(m.m(), std::vector<double>(6, 0.0));
    EXPECT_FALSE(m.isError());
    EXPECT_EQ(m.errorMes(), "");
    // NaN marks that no elimination has run yet; gaussElimination and gaussDeterminant give it a
    // number.
    EXPECT_TRUE(std::isnan(m.detMultiplier()));
}

TEST(MatrixMath, OutOfRangeElementsReadNaNAndIgnoreWrites) {
    MatrixMath m(2, 3);
    m.setElement(1, 3, 5);
    m.setElement(2, 0, 5);
    EXPECT_EQ(m.m(), std::vector<double>(6, 0.0));
    EXPECT_TRUE(std::isnan(m.getElement(2, 0)));
    // In a vector stored row by row, (0, 3) would be index 0 * 3 + 3 = 3, which exists and belongs
    // to row 1. The column must be checked by itself to get NaN here.
    EXPECT_TRUE(std::isnan(m.getElement(0, 3)));
}

TEST(MatrixMath, ElementVectorIsSharedWithTheMatrix) {
    MatrixMath m(1, 2);
    // m() hands out a reference to the stored vector, so writing through it bypasses the range
    // check in setElement.
    m.m()[1] = 7;
    EXPECT_EQ(m.getElement(0, 1), 7);
}

TEST(MatrixMath, InverseOfSmallMatrices) {
    struct Case {
        std::vector<std::vector<double>> in, out;
    };
    // The first case has a zero in the pivot place and needs a row swap. In the second the
    // determinant is 2 * 3 - 1 * 1 = 5, so the inverse is {3, -1, -1, 2} / 5.
    const Case cases[] = {
        {{{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}},
        {{{2, 1}, {1, 3}}, {{0.6, -0.2}, {-0.2, 0.4}}},
        {{{4}}, {{0.25}}},
        {{{1, 2, 3}, {0, 1, 4}, {5, 6, 0}}, {{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}}},
    };
    for (const Case& c : cases) {
        MatrixMath m = fromRows(c.in);
        MatrixMath inv = m.inverse();
        EXPECT_FALSE(inv.isError()) << inv.errorMes();
        expectNear(inv, c.out, 1e-12);
        expectNear(m, c.in, 0); // the receiver is untouched
    }
}

TEST(MatrixMath, FailedInverseIsEmptyAndCarriesTheReason) {
    struct Case {
        MatrixMath m;
        const char* message;
    };
    Case cases[] = {
        {fromRows({{1, 2}, {2, 4}}), MatrixMath::kNoSolution},
        {fromRows({{0}}), MatrixMath::kNoSolution},
        {MatrixMath(2, 3), MatrixMath::kNotSquare},
        {MatrixMath(0, 0), MatrixMath::kNotASystem},
    };
    for (Case& c : cases) {
        // A copy is taken, since m() returns a reference that would follow later changes and make
        // the comparison below meaningless.
        std::vector<double> before = c.m.m();
        MatrixMath inv = c.m.inverse();
        EXPECT_TRUE(inv.isError());
        EXPECT_EQ(inv.errorMes(), c.message);
        EXPECT_EQ(inv.rows(), 0);
        EXPECT_EQ(inv.columns(), 0);
        // The error belongs to the returned matrix; the receiver keeps both its elements and its
        // clear state.
        EXPECT_FALSE(c.m.isError());
        EXPECT_EQ(c.m.m(), before);
    }
}

TEST(MatrixMath, TinyPivotIsUsedOnlyExactZeroIsSingular) {
    // There is no tolerance around zero: 1e-300 still counts as a pivot, and its inverse 1e300
    // fits in a double.
    MatrixMath m = fromRows({{1e-300}});
    MatrixMath inv = m.inverse();
    EXPECT_FALSE(inv.isError());
    EXPECT_DOUBLE_EQ(inv.getElement(0, 0), 1e300);
}

TEST(MatrixMath, PivotTieKeepsTheUpperRow) {
    // 1 and -1 have the same magnitude, so no swap takes place. Adding the first row to the second
    // gives {0, 3, 3}, and detMultiplier stays 1.
    MatrixMath m = fromRows({{1, 2, 3}, {-1, 1, 0}});
    m.gaussElimination();
    EXPECT_FALSE(m.isError());
    EXPECT_EQ(m.detMultiplier(), 1);
    expectNear(m, {{1, 2, 3}, {0, 3, 3}}, 0);
}

TEST(MatrixMath, PivotSwapNegatesDetMultiplier) {
    // 2 is larger than 1, so the second row moves up, and that single swap turns the multiplier to
    // -1.
    MatrixMath m = fromRows({{1, 0, 0}, {2, 1, 0}});
    m.gaussElimination();
    EXPECT_EQ(m.detMultiplier(), -1);
    EXPECT_EQ(m.getElement(0, 0), 2);
}

TEST(MatrixMath, MismatchedProductKeepsReceiver) {
    MatrixMath a = fromRows({{1, 2, 3}, {4, 5, 6}});
    a.multiply(MatrixMath(2, 3));
    EXPECT_TRUE(a.isError());
    EXPECT_EQ(a.errorMes(), MatrixMath::kProductMismatch);
    expectNear(a, {{1, 2, 3}, {4, 5, 6}}, 0);

    // A successful operation clears the earlier error. The products are the row sums 1 + 2 + 3 = 6
    // and 4 + 5 + 6 = 15.
    a.multiply(fromRows({{1}, {1}, {1}}));
    EXPECT_FALSE(a.isError());
    EXPECT_EQ(a.errorMes(), "");
    expectNear(a, {{6}, {15}}, 0);
}

TEST(MatrixMath, MismatchedSumsKeepReceiver) {
    MatrixMath a = fromRows({{1, 2}});
    // Both matrices hold two numbers, so only a comparison of the shapes, not of the element
    // counts, can refuse this.
    a.add(MatrixMath(2, 1));
    EXPECT_TRUE(a.isError());
    EXPECT_EQ(a.errorMes(), MatrixMath::kSumMismatch);
    a.substract(MatrixMath(1, 1));
    EXPECT_EQ(a.errorMes(), MatrixMath::kSumMismatch);
    a.add(fromRows({{10, 20}}));
    EXPECT_FALSE(a.isError());
    a.substract(fromRows({{1, 1}}));
    expectNear(a, {{10, 21}}, 0);
}

TEST(MatrixMath, ProductWithFailedInverseFailsItsDimensionCheck) {
    MatrixMath singular = fromRows({{1, 1}, {1, 1}});
    MatrixMath inv = singular.inverse();
    MatrixMath rhs = fromRows({{1}, {2}});
    // The failed inverse is 0 by 0, and its 0 columns cannot match the 2 rows of rhs. The failure
    // therefore survives a chained call, although a successful operation would have cleared the
    // flag.
    inv.multiply(rhs);
    EXPECT_TRUE(inv.isError());
    EXPECT_EQ(inv.rows(), 0);
}

TEST(MatrixMath, SwapRowsIgnoresEqualOrOutOfRangeRows) {
    MatrixMath m = fromRows({{1, 2, 3}, {4, 5, 6}});
    m.gaussElimination(); // detMultiplier 1, rows swapped once: -1
    double det = m.detMultiplier();
    m.swapRows(1, 1);
    // Row 2 is one past the last row, so neither the elements nor the sign may change.
    m.swapRows(0, 2);
    EXPECT_EQ(m.detMultiplier(), det);
    m.swapRows(0, 1);
    EXPECT_EQ(m.detMultiplier(), -det);
}

TEST(MatrixMath, MergeFillsUncoveredCellsWithZero) {
    MatrixMath a = fromRows({{1, 2}, {3, 4}});
    MatrixMath b = fromRows({{5}, {6}, {7}});
    // The columns of b go to the right of a. The result takes the larger row count, 3, and a has
    // nothing for the last row.
    expectNear(a.merge(b), {{1, 2, 5}, {3, 4, 6}, {0, 0, 7}}, 0);
}

TEST(MatrixMath, TransposeResizeFragmentInsert) {
    MatrixMath a = fromRows({{1, 2, 3}, {4, 5, 6}});
    expectNear(a.transpose(), {{1, 4}, {2, 5}, {3, 6}}, 0);
    // The arguments are two corners, each as row then column, and may come in reverse: (1, 2) to
    // (0, 1) covers rows 0 to 1 and columns 1 to 2. In the next call the far corner (9, 9) is cut
    // back to the last row and column.
    expectNear(a.fragment(1, 2, 0, 1), {{2, 3}, {5, 6}}, 0);
    expectNear(a.fragment(1, 1, 9, 9), {{5, 6}}, 0);

    MatrixMath r = a.clone();
    r.resize(3, 2);
    expectNear(r, {{1, 2}, {4, 5}, {0, 0}}, 0);

    MatrixMath ins(2, 2);
    // Without the last argument the matrix keeps its size, and only the 7 falls inside it. With
    // true it grows to 3 by 3 to take the whole block.
    ins.insert(fromRows({{7, 8}, {9, 10}}), 1, 1);
    expectNear(ins, {{0, 0}, {0, 7}}, 0);
    ins.insert(fromRows({{7, 8}, {9, 10}}), 1, 1, true);
    expectNear(ins, {{0, 0, 0}, {0, 7, 8}, {0, 9, 10}}, 0);
    ins.insert(MatrixMath(1, 1), 3, 0, true); // row beyond the matrix: nothing
    EXPECT_EQ(ins.rows(), 3);
}

TEST(MatrixMath, Determinants) {
    MatrixMath a = fromRows({{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}});
    EXPECT_NEAR(a.gaussDeterminant(), 4, 1e-12);
    // Depends on the call before it: gaussDeterminant also leaves its result in detMultiplier. By
    // hand, 2 * (4 - 1) - 1 * 2 = 4.
    EXPECT_NEAR(a.detMultiplier(), 4, 1e-12);
    EXPECT_NEAR(a.recursiveDeterminant(), 4, 1e-12);
    MatrixMath swapped = fromRows({{0, 1}, {1, 0}});
    EXPECT_EQ(swapped.gaussDeterminant(), -1);
    EXPECT_EQ(swapped.recursiveDeterminant(), -1);

    MatrixMath notSquare(2, 3);
    EXPECT_TRUE(std::isnan(notSquare.gaussDeterminant()));
    EXPECT_EQ(notSquare.errorMes(), MatrixMath::kNotSquare);
    EXPECT_TRUE(std::isnan(notSquare.recursiveDeterminant()));
    EXPECT_EQ(notSquare.errorMes(), MatrixMath::kNotSquare);

    MatrixMath singular = fromRows({{1, 2}, {2, 4}});
    // A singular matrix gives the correct value 0 and still sets an error message, so an error
    // here does not mean that the number is unusable.
    EXPECT_EQ(singular.gaussDeterminant(), 0);
    EXPECT_EQ(singular.errorMes(), MatrixMath::kUnexpected);
}

TEST(MatrixMath, IdentityScalarAndRandom) {
    MatrixMath a = fromRows({{5, 6}, {7, 8}});
    a.identity();
    expectNear(a, {{1, 0}, {0, 1}}, 0);
    a.scalar(3);
    expectNear(a, {{3, 0}, {0, 3}}, 0);
    MatrixMath b(2, 3);
    b.identity();
    EXPECT_EQ(b.errorMes(), MatrixMath::kNotSquare);

    MatrixMath r(4, 4);
    // The larger bound is passed first; the results are whole numbers from 2 to 5.
    r.random(5, 2);
    for (double e : r.m()) {
        EXPECT_GE(e, 2);
        EXPECT_LE(e, 5);
        EXPECT_EQ(e, std::floor(e));
    }
}

TEST(MatrixMath, RowAndVectorSettersRejectRaggedInput) {
    MatrixMath m(1, 1);
    // Rows of unequal length, and 3 numbers for 2 * 2 cells, are refused before the dimensions
    // change, so m stays 1 by 1.
    m.setMatrixFromRows({{1, 2}, {3}});
    EXPECT_EQ(m.rows(), 1);
    m.setMatrixFromVector({1, 2, 3}, 2, 2);
    EXPECT_EQ(m.rows(), 1);
    m.setMatrixFromVector({1, 2, 3, 4, 5, 6}, 3, 2);
    expectNear(m, {{1, 2}, {3, 4}, {5, 6}}, 0);
}

TEST(MatrixMath, LinearSystemSolversAgree) {
    MatrixMath a = fromRows({{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}});
    MatrixMath b = fromRows({{8}, {-11}, {-3}});
    const std::vector<std::vector<double>> x = {{2}, {3}, {-1}};

    expectNear(MatrixMath::GaussSolution(a, b), x, 1e-12);
    expectNear(MatrixMath::CramerSolution(a, b), x, 1e-12);
    MatrixMath lu = a.clone();
    MatrixMath p(0, 0);
    // Overwrites its first argument with the factors and fills p, which is why a clone is passed.
    // LUPSolution needs both results together.
    MatrixMath::LUPDecomposition(lu, p);
    EXPECT_FALSE(lu.isError());
    expectNear(MatrixMath::LUPSolution(lu, p, b), x, 1e-12);
}

TEST(MatrixMath, LinearSystemSolversReportFailures) {
    MatrixMath singular = fromRows({{1, 2}, {2, 4}});
    MatrixMath b = fromRows({{1}, {2}});
    MatrixMath wrong = fromRows({{1, 2}});

    MatrixMath g = MatrixMath::GaussSolution(singular, b);
    EXPECT_EQ(g.errorMes(), MatrixMath::kNoSolution);
    EXPECT_EQ(g.rows(), 0);
    // The right-hand side has one row where two are needed. Shape is checked before singularity,
    // so the message is kCantSolve and not kNoSolution.
    EXPECT_EQ(MatrixMath::GaussSolution(singular, wrong).errorMes(), MatrixMath::kCantSolve);
    EXPECT_EQ(MatrixMath::CramerSolution(singular, b).errorMes(), MatrixMath::kNotInvertible);
    EXPECT_EQ(MatrixMath::CramerSolution(singular, wrong).errorMes(), MatrixMath::kCantSolve);

    MatrixMath lu = singular.clone();
    MatrixMath p(0, 0);
    MatrixMath::LUPDecomposition(lu, p);
    EXPECT_TRUE(lu.isError());
    EXPECT_EQ(lu.errorMes(), MatrixMath::kCantSolve);
    // Passing on a failed decomposition yields the same error instead of numbers computed from
    // unfinished factors.
    EXPECT_EQ(MatrixMath::LUPSolution(lu, p, b).errorMes(), MatrixMath::kCantSolve);
}
