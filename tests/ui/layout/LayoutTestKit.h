/*
 * Builds quads, item lists and bounds for the layout tests and reads positions back as plain
 * vectors. A test hands a list to a layout, which moves the items in place, then compares xs and
 * ys with the expected numbers.
 */
#pragma once

#include "scene/display/Quad.h"
#include "ui/layout/ILayout.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace layout_test {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

inline scene::display::DisplayObjectPtr quad(double width, double height) {
    return std::make_shared<scene::display::Quad>(width, height);
}

// Plain quads of the given sizes, in order.
inline ui::layout::LayoutItems quads(std::initializer_list<std::pair<double, double>> sizes) {
    ui::layout::LayoutItems items;
    for (const auto& [w, h] : sizes)
        items.push_back(quad(w, h));
    return items;
}

// A null entry yields NaN, so indices still match the item list. Such a result never equals
// another vector, because NaN equals nothing.
inline std::vector<double> xs(const ui::layout::LayoutItems& items) {
    std::vector<double> out;
    for (const auto& item : items)
        out.push_back(item ? item->x() : NaN);
    return out;
}

inline std::vector<double> ys(const ui::layout::LayoutItems& items) {
    std::vector<double> out;
    for (const auto& item : items)
        out.push_back(item ? item->y() : NaN);
    return out;
}

// Pass NaN for a side that should stay open, as in explicitBounds(230, NaN).
inline ui::layout::ViewPortBounds explicitBounds(double width, double height) {
    ui::layout::ViewPortBounds bounds;
    bounds.explicitWidth = width;
    bounds.explicitHeight = height;
    return bounds;
}

} // namespace layout_test
