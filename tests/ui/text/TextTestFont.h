#pragma once

// The UI text tests draw with the scene tests' "Block" font: native size 10,
// line height 10, baseline 8; a to z advance 5 (4 x 6 images 2 below the line
// top), A and V advance 6 (1 below the top) with the pair A V kerned by -2, a
// space advancing 3 without image.
#include "scene/display/QuadBatch.h"
#include "scene/text/TextTestKit.h"

#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

namespace ui_test {

// A quad of a batch by the top-left corner it was placed at.
struct GlyphAt {
    double x, y;
    bool operator==(const GlyphAt&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const GlyphAt& g) {
    return out << "(" << g.x << ", " << g.y << ")";
}

// A point as a comparable pair.
inline std::pair<double, double> xy(const platform::geom::Point& p) {
    return {p.x, p.y};
}

inline std::vector<GlyphAt> glyphsOf(const scene::display::QuadBatch& batch) {
    std::vector<GlyphAt> result;
    platform::geom::Point p;
    for (int32_t quad = 0; quad < batch.numQuads(); ++quad) {
        batch.vertexData().getPosition(quad * 4, p);
        result.push_back({p.x, p.y});
    }
    return result;
}

} // namespace ui_test
