#include "laboratory/view/equipment/ApparatusMarks.h"

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "scene/display/DisplayObject.h"

namespace laboratory::view::equipment {

namespace {

// A part drawn on the bench: one that is hidden or off the display tree
// shows nothing to keep in sight.
bool shown(const scene::display::DisplayObject& part) {
    for (const scene::display::DisplayObject* o = &part; o; o = o->parent())
        if (!o->visible()) return false;
    return part.stage() != nullptr;
}

void addBounds(const scene::display::DisplayObject* part, const scene::display::DisplayObject& space,
               std::vector<platform::geom::Rectangle>& out) {
    if (!part || !shown(*part)) return;
    const platform::geom::Rectangle r = part->getBounds(&space);
    if (!r.isEmpty()) out.push_back(r);
}

} // namespace

void ApparatusMarks::postsOf(const circuit::experimentalapparatus::BASEElectricity& apparatus,
                             const scene::display::DisplayObject& space,
                             std::vector<platform::geom::Rectangle>& out) {
    for (const auto& terminal : apparatus.bPsArr) {
        const auto post = terminal->binPoster();
        if (!post || !shown(*post)) continue;
        // A wire's clip is drawn on the post's point, which the post's own
        // picture need not cover (a holder's socket is drawn on its base).
        const platform::geom::Point at =
            space.globalToLocal(post->parent()->localToGlobal(platform::geom::Point(post->x(), post->y())));
        platform::geom::Rectangle r(at.x - POST_REACH, at.y - POST_REACH, 2 * POST_REACH, 2 * POST_REACH);
        const platform::geom::Rectangle drawn = post->getBounds(&space);
        if (!drawn.isEmpty()) r = r.unionWith(drawn);
        out.push_back(r);
    }
}

void ApparatusMarks::of(const circuit::experimentalapparatus::BASEElectricity& apparatus,
                        const scene::display::DisplayObject& space, bool wireEnds,
                        std::vector<platform::geom::Rectangle>& out) {
    postsOf(apparatus, space, out);
    for (const scene::display::DisplayObject* readOut : apparatus.readOuts())
        addBounds(readOut, space, out);
    if (!wireEnds) return;
    for (const auto& terminal : apparatus.bPsArr)
        for (const auto* partner : terminal->friendPostersArr)
            if (partner->body && partner->body->isWrie()) addBounds(partner->binPoster().get(), space, out);
}

} // namespace laboratory::view::equipment
