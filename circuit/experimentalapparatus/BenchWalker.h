#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "scene/display/Forward.h"

#include <functional>
#include <memory>

namespace circuit::experimentalapparatus {

// A bench is a container of shells, each holding one apparatus. Everything
// that reads the apparatus on a bench walks it through here: the laboratory's
// bench (its lists, its snapshot, its touch search, the solver's view of it
// and the runs of wires its container draws), a wire end looking for a
// terminal, an apparatus looking for its neighbours and the test kits'
// benches. A change to how a bench holds its apparatus is made here once, and
// binding, the solver and the tests follow it together.
//
// Places count from the back: place 0 is drawn first, under every other. A
// place may hold something that is no shell, or a shell without apparatus;
// both read as null. The walker only reads: it keeps a reference to the
// bench and must not outlive it.
class BenchWalker {
  public:
    explicit BenchWalker(const scene::display::DisplayObjectContainer& bench) : mBench(bench) {}

    // The container that holds the shell of `apparatus`; null when its parent
    // is no shell or that shell stands in no container.
    static scene::display::DisplayObjectContainer* benchOf(const EABase& apparatus);
    // The apparatus a child of a bench holds: null when the child is no shell
    // or a shell holding none. For readers that already hold the child (the
    // bench's own drawing).
    static EABasePtr apparatusIn(const scene::display::DisplayObject& child);

    // Every place, shell or not, read anew at each call.
    int places() const;
    // The place `topmostFirst` steps below the top one.
    int fromTop(int topmostFirst) const { return places() - 1 - topmostFirst; }

    interfaces::IEquipmentShell* shellAt(int place) const;
    // The shell at `place` as the bench's own shell class; null when the place
    // holds none of that class.
    template <class Shell> std::shared_ptr<Shell> shellAs(int place) const {
        return std::dynamic_pointer_cast<Shell>(childAt(place));
    }
    EABasePtr apparatusAt(int place) const;
    // Null also when the apparatus there is not electrical.
    BASEElectricity* electricalAt(int place) const;
    // Whether the shell of `apparatus` stands on this bench now.
    bool holds(const EABase& apparatus) const;
    // The frontmost control drawn over the wires (`EABase::raisedControls`)
    // under the point `at`, in the bench's coordinates, tested as a hit test
    // of the tree would with `forTouch`; its apparatus's place comes back in
    // `place`. Null when there is none; a control not clear (below) is left
    // to the tree's own test.
    scene::display::DisplayObject* raisedControlAt(const platform::geom::Point& at, bool forTouch,
                                                   int& place) const;
    // Whether `part` (a raised control of the apparatus at `place`, or one of
    // its pictures) stands clear of the apparatus in front of its own, so it
    // is drawn and found over the wires; where one of them reaches over it,
    // it keeps its place under that apparatus, not shown over the other's
    // face. Their rating labels reach over nothing: they take no press
    // (`EABase::onRatingLabel`).
    bool raisedClear(int place, const scene::display::DisplayObject& part) const;
    // Whether a control that a touch finds before the wires (clear, shown and
    // touchable on its way up to this bench) overlaps `box`, in the bench's
    // coordinates; the frontmost one's box comes back in `over`.
    bool raisedControlOver(const platform::geom::Rectangle& box, platform::geom::Rectangle& over) const;
    // The shortest move that leaves `box` (where a press takes a wire end at
    // rest, in the bench's coordinates) over none of those controls, of the
    // moves `fits` takes (that leave the end where a finger reaches it):
    // found before the end, a control would take every press meant for it.
    // (0, 0) when it lies over none, or no such move is found.
    platform::geom::Point
    moveOffRaisedControls(const platform::geom::Rectangle& box,
                          const std::function<bool(const platform::geom::Point&)>& fits) const;

  private:
    // Whether a touch tested with `forTouch` reaches `control` on this bench.
    bool reachable(const scene::display::DisplayObject& control, bool forTouch) const;
    scene::display::DisplayObjectPtr childAt(int place) const;

    const scene::display::DisplayObjectContainer& mBench;
};

} // namespace circuit::experimentalapparatus
