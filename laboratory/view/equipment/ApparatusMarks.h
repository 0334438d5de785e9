#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "platform/geom/Rectangle.h"
#include "scene/display/Forward.h"

#include <vector>

namespace laboratory::view::equipment {

// What of an apparatus on the bench must stay in sight: what a finger works
// (its posts, and the wire ends bound there, which it takes to unplug a wire)
// and what an eye reads (its read-outs). Another apparatus laid over them
// hides them, and a wire's clip left on them looks plugged into the one laid
// over; the bench keeps them uncovered where it has room.
class ApparatusMarks {
  public:
    ApparatusMarks() = delete;

    // How near a finger or a wire's clip must come to a post's point to take
    // it: a loose end nearer looks plugged in.
    static constexpr double POST_REACH = 30;

    // Its posts and read-outs, as they lie in `space`'s coordinates, added to
    // `out`; with `wireEnds`, also the ends of the wires bound to its posts.
    static void of(const circuit::experimentalapparatus::BASEElectricity& apparatus,
                   const scene::display::DisplayObject& space, bool wireEnds,
                   std::vector<platform::geom::Rectangle>& out);
    // Its posts alone: each post's picture and its reach about its point.
    static void postsOf(const circuit::experimentalapparatus::BASEElectricity& apparatus,
                        const scene::display::DisplayObject& space,
                        std::vector<platform::geom::Rectangle>& out);
};

} // namespace laboratory::view::equipment
