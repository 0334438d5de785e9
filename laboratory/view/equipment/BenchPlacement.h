#pragma once

#include "laboratory/view/equipment/ReachArea.h"
#include "platform/geom/Point.h"
#include "scene/display/Forward.h"

#include <span>

namespace laboratory::view::equipment {

class EquipmentShell;

// Where something comes to rest among the others on a bench: in reach, as
// `area` says, and where the bench has room, off what must stay in sight of
// the others (`ApparatusMarks`) with none of its own hidden. Reads the bench
// as it stands; moves nothing.
class BenchPlacement {
  public:
    BenchPlacement(const scene::display::DisplayObjectContainer& bench, ReachArea area)
        : mBench(bench), mArea(std::move(area)) {}

    // Whether every post and read-out of an apparatus is in reach as it
    // stands. A blade, a lever or a burnt lamp's smoke reaches further in one
    // state than in another; what the finger works and the eye reads does
    // not move with them. A post's reach beyond the apparatus is not asked
    // for, so what was placed in reach by its bounds stands in reach.
    bool standsInReach(const EquipmentShell& shell) const;
    // The shortest move of an apparatus into reach to where it covers no
    // post, wire end or read-out of another apparatus, lies over no loose
    // wire end, has no post beside one, and none of its own marks is under
    // another apparatus; where there is no such place, where the least is
    // covered. `pending` (to be placed after it) are not counted.
    platform::geom::Point clearMove(const EquipmentShell& shell,
                                    std::span<EquipmentShell* const> pending = {}) const;
    // The shortest move of a wire new on the bench, whole, to where each end
    // is in reach and none lies within a post's reach of a post, a wire end
    // or a read-out of an apparatus, or of another wire's loose end: a loose
    // end never looks plugged in nor hides a reading.
    platform::geom::Point newWireMove(const EquipmentShell& shell) const;

  private:
    const scene::display::DisplayObjectContainer& mBench;
    ReachArea mArea;
};

} // namespace laboratory::view::equipment
