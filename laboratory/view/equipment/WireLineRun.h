#pragma once

#include "platform/geom/Matrix.h"
#include "scene/display/graphics/Graphic.h"
#include "scene/display/graphics/Stroke.h"

namespace laboratory::view::equipment {

// The lines of several wires of one variant as one mesh, drawn with one call:
// each wire's stroke mesh as last built, moved into the bench's space. Filled
// afresh for every frame it is drawn in; its buffers only grow.
class WireLineRun : public scene::display::graphics::Graphic {
  public:
    // What 16-bit indices reach.
    static constexpr int MAX_VERTICES = 65535;

    WireLineRun() = default;

    // Empties the mesh; the capacity stays.
    void clearLines();
    // Appends the stroke's mesh, each point moved by `toBench`; false, with
    // nothing added, when it would not fit beside what is there.
    bool addLine(const scene::display::graphics::Stroke& stroke, const platform::geom::Matrix& toBench);
    bool empty() const { return indices.empty(); }

  protected:
    // The mesh is written as lines are added.
    void buildGeometry() override {}
};

} // namespace laboratory::view::equipment
