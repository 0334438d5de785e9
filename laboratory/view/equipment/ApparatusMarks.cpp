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
    for (const auto& terminal : apparatus.bPsArr)
        addBounds(terminal->binPoster().get(), space, out);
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
