#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/lang/Forward.h"

#include <memory>
#include <vector>

namespace scene::display {

class DisplayObject;
class Stage;

// Where the picture of one stage has changed since it was last drawn, in stage
// coordinates: for each object that said it would change, the area it covered
// before (taken when it said so) and the area it covers at the next draw
// (taken then). The driver draws the next frame over that area only.
//
// An object is listed once between two draws; the list and the areas keep their
// storage, so a steady animation allocates nothing.
class StageDamage {
  public:
    // Up to this many areas are kept apart; one more merges the two nearest.
    static constexpr size_t MAX_AREAS = 4;
    // More changed objects than this between two draws are drawn whole: it
    // costs less than measuring them, and a stage no driver draws (a picture
    // drawn by hand) does not list its objects without end.
    static constexpr size_t MAX_OBJECTS = 1024;

    // `object`, shown on `stage`, is about to change: the area it covers now is
    // taken, and the area it covers at the next draw is taken then.
    void add(DisplayObject& object, Stage& stage);
    // Adds the areas the listed objects cover now on `stage` (objects that left
    // it add nothing more). False when an area could not be measured (not a
    // finite number): the picture must be drawn whole.
    bool collect(Stage& stage);
    // Forgets the listed objects and the areas, after a draw of `stage`.
    void clear(const Stage& stage);

    // The areas, in stage coordinates (valid after collect).
    const std::vector<platform::geom::Rectangle>& areas() const { return mAreas; }

    enum class Area { NONE, FOUND, UNMEASURED };
    // The stage area drawing `object` covers: what it and each of its visible
    // children draw, grown by a filter's margins where there is one. NONE when
    // nothing of it is drawn, UNMEASURED when the area is not finite.
    static Area areaOf(DisplayObject& object, Stage& stage, platform::geom::Rectangle& result);
    // Whether anything `object` draws under `toStage` (its own space to the
    // stage's) may touch `cut` (stage coordinates, edges included): the first
    // part that does ends the walk. True too where a part cannot be measured
    // or nothing is found, so that what is in doubt is drawn.
    static bool mayReach(DisplayObject& object, Stage& stage, const platform::geom::Matrix& toStage,
                         const platform::geom::Rectangle& cut);
    // Takes the area of `object` now.
    void measure(DisplayObject& object, Stage& stage);

  private:
    enum class Reach { NOTHING, OUTSIDE, INSIDE };
    static Reach reach(DisplayObject& object, Stage& stage, const platform::geom::Matrix& toStage,
                       const platform::geom::Rectangle& cut);
    // Adds to `result` what `object` (placed on the stage by `toStage`) and
    // its visible children draw.
    static void gather(DisplayObject& object, Stage& stage, const platform::geom::Matrix& toStage,
                       platform::geom::Rectangle& result, bool& found);

    struct Entry {
        DisplayObject* object;
        // Entries of objects that died meanwhile are skipped.
        std::weak_ptr<platform::lang::NativeObject> life;
    };
    void take(const platform::geom::Rectangle& area);

    std::vector<Entry> mObjects;
    std::vector<platform::geom::Rectangle> mAreas;
    bool mUnmeasured = false;
    bool mOverflowed = false;
};

} // namespace scene::display
