/*
 * Works out, in bench coordinates, how far an apparatus or a new wire must shift to rest in reach
 * and clear of its neighbours. The two move queries copy `mArea`, walk the bench to feed the copy
 * with the neighbours' rectangles, then let its search return the offset. The reach test uses
 * `mArea` as it is and asks whether that offset is zero. An offset counts from where the shell
 * stands at the call, so it goes stale once the shell or a neighbour moves.
 */
#include "laboratory/view/equipment/BenchPlacement.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/BenchWalker.h"
#include "circuit/experimentalapparatus/electricity/ElecWire.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "laboratory/view/equipment/ApparatusMarks.h"
#include "laboratory/view/equipment/EquipmentShell.h"
#include "scene/display/DisplayObjectContainer.h"

#include <algorithm>
#include <vector>

namespace laboratory::view::equipment {

using circuit::experimentalapparatus::BASEElectricity;
using circuit::experimentalapparatus::BenchWalker;
using platform::geom::Point;
using platform::geom::Rectangle;

namespace {

// Null for a shell without a component as well as for one whose component is not electric, so
// callers need a single test.
BASEElectricity* electricOf(const EquipmentShell& shell) {
    return dynamic_cast<BASEElectricity*>(shell.component().get());
}

// The ends of a wire bound to nothing, on the bench.
void looseEnds(const BASEElectricity& wire, const scene::display::DisplayObject& bench,
               std::vector<Rectangle>& out) {
    for (const auto& terminal : wire.bPsArr)
        if (terminal->friendPostersArr.empty())
            if (const auto end = terminal->binPoster()) out.push_back(end->getBounds(&bench));
}

} // namespace

bool BenchPlacement::standsInReach(const EquipmentShell& shell) const {
    std::vector<Rectangle> marks;
    if (auto* apparatus = electricOf(shell)) ApparatusMarks::of(*apparatus, mBench, false, marks);
    const Rectangle bounds = shell.getBounds(&mBench);
    if (marks.empty()) marks.push_back(bounds);
    return std::all_of(marks.begin(), marks.end(), [&](const Rectangle& mark) {
        // Only the part of a mark within the bounds is asked for: with bounds from 0 to 100 and a
        // mark from 90 to 110, just 90 to 100 must be in reach.
        const Rectangle inside = mark.intersection(bounds);
        if (inside.isEmpty()) return true;
        // The search tries the present corner first, at distance 0, so a rectangle that already
        // fits gives exactly 0 and needs no tolerance here.
        const Point move = mArea.shortestMove(inside);
        return move.x == 0 && move.y == 0;
    });
}

Point BenchPlacement::clearMove(const EquipmentShell& shell, std::span<EquipmentShell* const> pending) const {
    ReachArea area = mArea;
    std::vector<Rectangle> marks;
    const BenchWalker walker(mBench);
    for (int place = 0; place < walker.places(); ++place) {
        const auto other = walker.shellAs<EquipmentShell>(place);
        if (!other || other.get() == &shell) continue;
        if (std::find(pending.begin(), pending.end(), other.get()) != pending.end()) continue;
        auto* apparatus = electricOf(*other);
        if (!apparatus) continue;
        marks.clear();
        if (apparatus->isWrie()) {
            // A loose end: hidden under it, or beside one of its posts, where it would look plugged in.
            looseEnds(*apparatus, mBench, marks);
            // Taken by value because the end serves at two sizes: as drawn, it must not be
            // covered; grown by the post reach, it holds off the placed apparatus's own marks.
            for (Rectangle end : marks) {
                area.keepUncovered(end);
                end.inflate(ApparatusMarks::POST_REACH, ApparatusMarks::POST_REACH);
                area.keepMarksFrom(end);
            }
            continue;
        }
        ApparatusMarks::of(*apparatus, mBench, true, marks);
        for (const auto& mark : marks)
            area.keepUncovered(mark);
        // Overlapping bodies are not ruled out as such; this only holds the placed apparatus's
        // marks off the neighbour.
        area.keepMarksFrom(other->getBounds(&mBench));
    }
    marks.clear();
    if (auto* apparatus = electricOf(shell)) ApparatusMarks::of(*apparatus, mBench, true, marks);
    return area.shortestMove(shell.getBounds(&mBench), marks);
}

Point BenchPlacement::newWireMove(const EquipmentShell& shell) const {
    auto* wire =
        dynamic_cast<circuit::experimentalapparatus::electricity::ElecWire*>(shell.component().get());
    if (!wire) return {};
    ReachArea area = mArea;
    std::vector<Rectangle> keepFrom;
    const BenchWalker walker(mBench);
    for (int place = 0; place < walker.places(); ++place) {
        const auto other = walker.shellAs<EquipmentShell>(place);
        if (!other || other.get() == &shell) continue;
        auto* apparatus = electricOf(*other);
        if (!apparatus) continue;
        if (apparatus->isWrie())
            // Two loose ends on one spot look joined.
            looseEnds(*apparatus, mBench, keepFrom);
        else {
            // Its posts, what lies on them and what is read there, which an end would hide.
            ApparatusMarks::of(*apparatus, mBench, true, keepFrom);
            // A control found before the wires would take the presses meant
            // for an end under it, which would then be moved off it, beside
            // whatever post lies there.
            for (const auto& raised : apparatus->raisedControls())
                if (raised.control && raised.control->visible())
                    keepFrom.push_back(raised.control->getBounds(&mBench));
        }
    }
    // No `keepUncovered` here: the middle of the wire may cross other apparatus, and only its ends
    // are held off.
    for (const auto& r : keepFrom)
        area.keepMarksFrom(r);
    std::vector<Rectangle> ends;
    Rectangle both;
    for (const auto& end : {wire->h1_mc, wire->h2_mc}) {
        const Rectangle r = end->getBounds(&mBench);
        // The first end is taken alone so that the default rectangle stays out of the union; ends
        // from 10 to 20 and 80 to 90 give 10 to 90.
        both = ends.empty() ? r : both.unionWith(r);
        ends.push_back(r);
        ends.back().inflate(ApparatusMarks::POST_REACH, ApparatusMarks::POST_REACH);
    }
    return area.shortestMove(both, ends, false);
}

} // namespace laboratory::view::equipment
