#pragma once

#include "circuit/experimentalapparatus/Forward.h"
#include "platform/lang/Value.h"
#include "scene/display/Forward.h"

#include <vector>

namespace laboratory::view::equipment {

// The apparatus an undo or redo leaves on the bench, told apart from those it
// takes away or brings back, each with what it did by itself since anyone
// touched it (`EABase::ownMotion`), for the apparatus the rebuild makes in its
// place.
//
// A record carries no identity of its own, only its kind and its place. An
// apparatus stays where a record of the snapshot shown next has both; one
// action moves no more than one apparatus, so what is left of a kind is
// paired in bench order when as many are left on both sides (the one the
// step moved). A kind left over on one side only keeps nothing of those left:
// an apparatus brought back starts from its record, as a guess could hand it
// another's count.
class StayingApparatus {
  public:
    // Nothing stays: every apparatus is made as its record holds it.
    StayingApparatus() = default;
    // Read from `bench` before it is emptied for the rebuild from `snapshot`.
    StayingApparatus(const scene::display::DisplayObjectContainer& bench,
                     const platform::lang::Value& snapshot);

    // Hands `apparatus`, just made from `item` of the snapshot, what the one
    // it replaces did by itself; nothing when none stayed for that item.
    void handOn(const platform::lang::Value& item, circuit::experimentalapparatus::EABase& apparatus) const;

  private:
    struct Handed {
        const platform::lang::Object* item;
        platform::lang::Value motion;
    };
    std::vector<Handed> mHanded;
};

} // namespace laboratory::view::equipment
