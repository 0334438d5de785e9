/*
 * Pairs the apparatus on the bench with the records of the next snapshot, first by exact place and
 * then by kind, and keeps each paired record's address with the motion read from its apparatus.
 * All the matching is done in the constructor, while the old bench still stands; handOn only looks
 * an address up. The snapshot's objects must therefore outlive this one, and a copy of a record
 * with equal fields finds nothing.
 */
#include "laboratory/view/equipment/StayingApparatus.h"

#include "circuit/experimentalapparatus/BenchWalker.h"
#include "circuit/experimentalapparatus/EABase.h"
#include "platform/lang/Array.h"
#include "platform/lang/Object.h"
#include "scene/display/DisplayObjectContainer.h"

#include <string>

namespace laboratory::view::equipment {

using platform::lang::Value;

namespace {

struct OnBenchNow {
    std::string kind;
    double x, y;
    Value motion;
    bool paired = false;
};

struct ShownNext {
    const platform::lang::Object* item;
    std::string kind;
    double x, y;
    // Points into the constructor's `live` vector, which must not grow once pairing has begun;
    // null while the record is unpaired.
    OnBenchNow* live = nullptr;
};

} // namespace

StayingApparatus::StayingApparatus(const scene::display::DisplayObjectContainer& bench,
                                   const Value& snapshot) {
    std::vector<OnBenchNow> live;
    for (int i = 0; i < bench.numChildren(); ++i) {
        const scene::display::DisplayObject& shell = *bench.getChildAt(i);
        const circuit::experimentalapparatus::EABasePtr apparatus =
            circuit::experimentalapparatus::BenchWalker::apparatusIn(shell);
        if (!apparatus) continue;
        Value motion = apparatus->ownMotion();
        // An apparatus without motion of its own has nothing to hand on and takes no part in the
        // pairing.
        if (!motion.isNullish())
            live.push_back({apparatus->classInfo().name(), shell.x(), shell.y(), std::move(motion)});
    }
    if (live.empty() || !snapshot.isArray()) return;
    std::vector<ShownNext> records;
    for (const Value& item : snapshot.asArray()->items())
        if (item.isObject())
            records.push_back({item.asObject().get(), item.get("classType").toString(),
                               item.get("x").toNumber(), item.get("y").toNumber()});

    // Those the step left where they stood.
    for (ShownNext& r : records)
        for (OnBenchNow& l : live)
            if (!l.paired && l.kind == r.kind && l.x == r.x && l.y == r.y) {
                // Marked on both sides, so that two of a kind on the same spot go to two records.
                l.paired = true;
                r.live = &l;
                break;
            }
    // Then, kind by kind, the one the step moved.
    for (const OnBenchNow& first : live) {
        std::vector<OnBenchNow*> leftLive;
        std::vector<ShownNext*> leftRecords;
        for (OnBenchNow& l : live)
            if (!l.paired && l.kind == first.kind) leftLive.push_back(&l);
        for (ShownNext& r : records)
            if (!r.live && r.kind == first.kind) leftRecords.push_back(&r);
        // One left on the bench against two records is ambiguous, so neither record gets a motion.
        // A kind met again after its pairing has nothing left and is skipped here too.
        if (leftLive.empty() || leftLive.size() != leftRecords.size()) continue;
        for (size_t i = 0; i < leftLive.size(); ++i) {
            leftLive[i]->paired = true;
            leftRecords[i]->live = leftLive[i];
        }
    }
    for (const ShownNext& r : records)
        if (r.live) mHanded.push_back({r.item, r.live->motion});
}

void StayingApparatus::handOn(const Value& item, circuit::experimentalapparatus::EABase& apparatus) const {
    if (!item.isObject()) return;
    for (const Handed& h : mHanded)
        if (h.item == item.asObject().get()) {
            apparatus.runOn(h.motion);
            return;
        }
}

} // namespace laboratory::view::equipment
