/*
 * Turns a graphic's raw vertex and index buffers into values that tests can compare: single
 * fields, positions, finiteness and total area. The helpers read nine doubles per vertex, position
 * first and texture coordinates last, and three indices per triangle. None of them calls
 * validateNow, so the tests bring the mesh up to date beforehand.
 */
#pragma once

#include "scene/display/graphics/Graphic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace graphics_test {

using XY = std::pair<double, double>;

// Field `offset` (0 x, 1 y, ... 7 u, 8 v) of every mesh vertex.
inline std::vector<double> meshField(const scene::display::graphics::Graphic& graphic, int offset) {
    std::vector<double> result;
    const auto& v = graphic.vertexData();
    // Adding 8 to i, rather than subtracting from the unsigned size, keeps an empty buffer from
    // wrapping round.
    for (size_t i = 0; i + 8 < v.size(); i += 9)
        result.push_back(v[i + static_cast<size_t>(offset)]);
    return result;
}

inline std::vector<XY> meshPositions(const scene::display::graphics::Graphic& graphic) {
    std::vector<XY> result;
    const auto& v = graphic.vertexData();
    for (size_t i = 0; i + 8 < v.size(); i += 9)
        result.emplace_back(v[i], v[i + 1]);
    return result;
}

inline void expectPositions(const std::vector<XY>& actual, const std::vector<XY>& expected,
                            double tolerance = 1e-9) {
    // A fatal failure here leaves only this helper, before the loop could index past a shorter
    // expected list.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, tolerance) << "vertex " << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, tolerance) << "vertex " << i;
    }
}

inline bool allFinite(const scene::display::graphics::Graphic& graphic) {
    for (double value : graphic.vertexData())
        if (!std::isfinite(value)) return false;
    return true;
}

// Twice the signed area of every triangle of the mesh, summed (positive for
// triangles clockwise on the y-down screen).
inline double meshArea(const scene::display::graphics::Graphic& graphic) {
    const auto& v = graphic.vertexData();
    const auto& idx = graphic.indexData();
    double sum = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const double* a = &v[idx[i] * 9];
        const double* b = &v[idx[i + 1] * 9];
        const double* c = &v[idx[i + 2] * 9];
        sum += (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
    }
    // Corners (0, 0), (100, 0), (0, 100) add 10000 to the sum, so halving gives 5000.
    return sum / 2;
}

} // namespace graphics_test
