// The reduction and the grouping of Elect_Update: what cannot carry current
// leaves the list, the gates are set up, and the rest splits into groups.
#include "circuit/Elect_Update.h"
#include "circuit/TerminalCache.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"

#include <algorithm>
#include <cmath>

namespace circuit {

using experimentalapparatus::isBatteryKind;
using experimentalapparatus::isElecWireKind;
using experimentalapparatus::isGateKind;
using experimentalapparatus::isLampKind;
using experimentalapparatus::isWireKind;
using Field = experimentalapparatus::BASEElectricity::Field;

namespace {

constexpr std::string_view kSlidPosters[] = {"slidPoster0", "slidPoster1", "slidPoster2", "slidPoster3"};

} // namespace

Elect_Update::Terminal* Elect_Update::terminalOf(const Elem* m, std::string_view poster) {
    if (!m) return nullptr;
    return TerminalCache::get(m, poster, &findTerminal);
}

Elect_Update::Terminal* Elect_Update::findTerminal(const Elem* m, std::string_view poster) {
    const auto member = m->posterMember(poster);
    if (!member.declared || !member.sprite) return nullptr;
    auto* object = member.sprite.get();
    if (auto* sprite = dynamic_cast<experimentalapparatus::utils::DynamicSprite*>(object))
        return sprite->bindinger.lock().get();
    if (auto* clip = dynamic_cast<experimentalapparatus::utils::DynamicMovieClip*>(object))
        return clip->bindinger.lock().get();
    return nullptr;
}

bool Elect_Update::posterPresent(const Elem* m, std::string_view poster) {
    const auto member = m->posterMember(poster);
    return member.declared && member.sprite;
}

Elect_Update::Terminals Elect_Update::get_bindingers(Elem* item) {
    Terminals out;
    if (!item) return out;
    const Kind kind = item->kind();
    auto all = [&](std::initializer_list<std::string_view> posters) {
        for (auto p : posters)
            if (!posterPresent(item, p)) return;
        for (auto p : posters)
            out.push(terminalOf(item, p));
    };
    if (isElecWireKind(kind)) {
        all({"h1_mc", "h2_mc"});
    } else if (kind == Kind::BaseElecWire || isBatteryKind(kind)) {
        all({"bposter0", "bposter1"});
    } else if (isLampKind(kind)) {
        all({"lightPoster0", "lightPoster1"});
    } else if (kind == Kind::ElecSinglePloeDoubleThrowSwitch || isGateKind(kind)) {
        all({"bposter0", "bposter1", "bposter2"});
    } else if (kind == Kind::ElecSlideRheostat) {
        all({"slidPoster0", "slidPoster1", "slidPoster2", "slidPoster3"});
    } else if (posterPresent(item, "bposter0") && posterPresent(item, "bposter1")) {
        for (auto p : {"bposter0", "bposter1", "bposter2"})
            out.push(terminalOf(item, p));
    }
    return out;
}

// --- membership -----------------------------------------------------------

void Elect_Update::indexCollection() {
    mIndex.clear();
    for (size_t i = 0; i < mCollected.size(); ++i)
        mIndex.emplace_back(mCollected[i], static_cast<int32_t>(i));
    std::sort(mIndex.begin(), mIndex.end());
    mInAll.assign(mCollected.size(), 0);
    for (Elem* e : mAllCompArr)
        mInAll[indexOf(e)] = 1;
    mCandidate.assign(mCollected.size(), 0);
    mSeen.assign(mCollected.size(), 0);
    mGroupOf.assign(mCollected.size(), -1);
}

int32_t Elect_Update::indexOf(const Elem* e) const {
    auto it = std::lower_bound(mIndex.begin(), mIndex.end(), std::pair<const Elem*, int32_t>(e, -1));
    return it != mIndex.end() && it->first == e ? it->second : -1;
}

bool Elect_Update::inAll(const Elem* e) const {
    const int32_t i = indexOf(e);
    return i >= 0 && mInAll[i];
}

bool Elect_Update::inGroup(const Elem* e, size_t group) const {
    const int32_t i = indexOf(e);
    return i >= 0 && mGroupOf[i] == static_cast<int32_t>(group);
}

void Elect_Update::removeFromAll(Elem* e) {
    std::erase(mAllCompArr, e);
    if (const int32_t i = indexOf(e); i >= 0) mInAll[i] = 0;
}

// --- connectivity -----------------------------------------------------------

bool Elect_Update::checkValueBindinger(const Terminal* bindinger_) const {
    if (!bindinger_) return false;
    for (const Terminal* f : bindinger_->friendPostersArr)
        if (inAll(f->body)) return true;
    return false;
}

size_t Elect_Update::validWires(const Terminal* t) const {
    size_t n = 0;
    if (t)
        for (const Terminal* f : t->friendPostersArr)
            if (f->body && isWireKind(f->body->kind()) && inAll(f->body)) ++n;
    return n;
}

size_t Elect_Update::validWiresInGroup(const Terminal* t, size_t group) const {
    size_t n = 0;
    if (t)
        for (const Terminal* f : t->friendPostersArr)
            if (f->body && isWireKind(f->body->kind()) && inGroup(f->body, group)) ++n;
    return n;
}

Elect_Update::Elem* Elect_Update::firstValidWire(const Terminal* t) const {
    for (const Terminal* f : t->friendPostersArr)
        if (f->body && isWireKind(f->body->kind()) && inAll(f->body)) return f->body;
    return nullptr;
}

Elect_Update::Elem* Elect_Update::endOwner(const Terminal* end) {
    for (const Terminal* f : end->friendPostersArr)
        if (f->body && !isWireKind(f->body->kind())) return f->body;
    return nullptr;
}

bool Elect_Update::terminalConnected(Elem* m, std::string_view poster) const {
    return !posterPresent(m, poster) || checkValueBindinger(terminalOf(m, poster));
}

// --- reduction --------------------------------------------------------------

void Elect_Update::suojian() {
    // Each removal or prune starts a fresh scan from the head of the list.
    for (bool rescan = true; rescan;) {
        rescan = false;
        for (Elem* m : mAllCompArr) {
            const Outcome outcome = reduceOne(m);
            if (outcome == Outcome::Keep) continue;
            if (outcome == Outcome::Remove) {
                removeFromAll(m);
                if (!isWireKind(m->kind())) mDelCompArr.push_back(m);
            }
            rescan = true;
            break;
        }
    }
}

Elect_Update::Outcome Elect_Update::reduceOne(Elem* m) {
    if (m->isDamage || m->isBreak) return Outcome::Remove;
    const Kind kind = m->kind();
    // A holder that was never given a lamp has no rating: it conducts nothing.
    if (kind == Kind::ElecLampHolder && m->declaresField(Field::myR) && m->field(Field::myR) == 0)
        return Outcome::Remove;

    if (isElecWireKind(kind)) {
        Terminal* end1 = terminalOf(m, "h1_mc");
        Terminal* end2 = terminalOf(m, "h2_mc");
        if (!end1 || !end2 || !checkValueBindinger(end1) || !checkValueBindinger(end2))
            return Outcome::Remove;
        if (!end1->friendPostersArr.empty() && !end2->friendPostersArr.empty() &&
            endOwner(end1) == endOwner(end2))
            return Outcome::Remove;
        return Outcome::Keep;
    }
    if (kind == Kind::BaseElecWire || isBatteryKind(kind)) {
        return terminalConnected(m, "bposter0") && terminalConnected(m, "bposter1") ? Outcome::Keep
                                                                                    : Outcome::Remove;
    }
    if (isLampKind(kind)) {
        Terminal* t0 = terminalOf(m, "lightPoster0");
        Terminal* t1 = terminalOf(m, "lightPoster1");
        return checkValueBindinger(t0) && checkValueBindinger(t1) ? Outcome::Keep : Outcome::Remove;
    }
    if (kind == Kind::ElecSinglePloeDoubleThrowSwitch) {
        const double type = m->field(Field::type);
        if (type == 0) return Outcome::Remove;
        Terminal* idle = terminalOf(m, type == 1 ? "bposter2" : "bposter0");
        if (!idle || std::ranges::find(mSuojianDelBindingerArr, idle) != mSuojianDelBindingerArr.end())
            return Outcome::Keep;
        // Only user wires count: one alone on the idle pole leads nowhere.
        Elem* wire = nullptr;
        size_t count = 0;
        for (const Terminal* f : idle->friendPostersArr)
            if (f->body && isElecWireKind(f->body->kind()) && inAll(f->body)) {
                wire = f->body;
                ++count;
            }
        if (count != 1) return Outcome::Keep;
        removeFromAll(wire);
        mDelCompArr.push_back(wire);
        mSuojianDelBindingerArr.push_back(idle);
        return Outcome::Pruned;
    }
    if (kind == Kind::ElecSlideRheostat) {
        int unwired = 0;
        for (auto p : kSlidPosters)
            if (validWires(terminalOf(m, p)) == 0) ++unwired;
        return unwired > 2 ? Outcome::Remove : Outcome::Keep;
    }
    if (isGateKind(kind)) return reduceGate(m);
    return terminalConnected(m, "bposter0") && terminalConnected(m, "bposter1") ? Outcome::Keep
                                                                                : Outcome::Remove;
}

Elect_Update::Outcome Elect_Update::reduceGate(Elem* gate) {
    Terminal* in0 = terminalOf(gate, "bposter0");
    Terminal* in1 = terminalOf(gate, "bposter1");
    Terminal* out = terminalOf(gate, "bposter2");
    Terminal* hub = terminalOf(gate, "bposter3");
    const size_t w0 = validWires(in0), w1 = validWires(in1), w2 = validWires(out);
    const int zeros = (w0 == 0) + (w1 == 0) + (w2 == 0);
    const bool isAnd = gate->kind() == Kind::ElecAnd;
    if ((mIsFirCacu && zeros > (isAnd ? 0 : 1)) || w2 == 0) return Outcome::Remove;

    if (mIsFirCacu) {
        // First pass: the gate is a junction of its wired terminals.
        gate->setField(Field::resistance0, 1e-6);
        gate->setField(Field::resistance1, 1e-6);
        gate->setField(Field::resistance2, 1e-6);
        if (hub) {
            hub->friendPostersArr.clear();
            if (w0 > 0) hub->friendPostersArr.push_back(in0);
            if (w1 > 0) hub->friendPostersArr.push_back(in1);
            if (w2 > 0) hub->friendPostersArr.push_back(out);
        }
        if (std::ranges::find(mElecAndArr, gate) == mElecAndArr.end()) mElecAndArr.push_back(gate);
        return Outcome::Keep;
    }

    if (!isAnd && (w0 == 0 || w1 == 0)) return Outcome::Keep;
    // Second pass: the input at the higher potential is detached, so the
    // output follows the lower one.
    const double u0 = in0 ? in0->Un : NAN;
    const double u1 = in1 ? in1->Un : NAN;
    Terminal* chosen = u1 < u0 ? in0 : (u0 < u1 ? in1 : nullptr);
    if (!chosen) return Outcome::Keep;
    if (hub) std::erase(hub->friendPostersArr, chosen);
    if (validWires(chosen) != 1) return Outcome::Keep;
    Elem* wire = firstValidWire(chosen);
    removeFromAll(wire);
    mDelCompArr.push_back(wire);
    return Outcome::Pruned;
}

// --- grouping ---------------------------------------------------------------

void Elect_Update::neighbours(Elem* item) {
    mNeighbours.clear();
    Terminals terminals = get_bindingers(item);
    size_t first = 0, last = terminals.count;
    if (item->kind() == Kind::ElecSinglePloeDoubleThrowSwitch && terminals.count > 0) {
        // Only the two joined poles lead on.
        const double type = item->field(Field::type);
        if (type == 1) last -= 1;
        if (type == 2) first += 1;
    }
    for (size_t i = first; i < last; ++i)
        for (const Terminal* f : terminals.items[i]->friendPostersArr) {
            const int32_t idx = indexOf(f->body);
            if (idx < 0 || !mCandidate[idx]) continue;
            if (std::ranges::find(mNeighbours, f->body) == mNeighbours.end()) mNeighbours.push_back(f->body);
        }
}

void Elect_Update::cac_huilu() {
    while (!mAllCompArr.empty()) {
        mOneHui.clear();
        std::fill(mCandidate.begin(), mCandidate.end(), 0);
        for (Elem* e : mAllCompArr)
            mCandidate[indexOf(e)] = 1;

        mQueue.clear();
        Elem* seed = mAllCompArr.back();
        removeFromAll(seed);
        mQueue.push_back(seed);
        mSeen[indexOf(seed)] = 1;
        for (size_t head = 0; head < mQueue.size(); ++head) {
            Elem* c = mQueue[head];
            mOneHui.push_back(c);
            neighbours(c);
            for (Elem* n : mNeighbours) {
                const int32_t idx = indexOf(n);
                if (mSeen[idx]) continue;
                mSeen[idx] = 1;
                removeFromAll(n);
                mQueue.push_back(n);
            }
        }
        // Three members or fewer cannot close a circuit worth solving.
        if (mOneHui.size() <= 3) continue;
        if (mHuiArr.size() <= mHuiCount) mHuiArr.emplace_back();
        auto& group = mHuiArr[mHuiCount];
        group.assign(mOneHui.begin(), mOneHui.end());
        for (Elem* e : group)
            mGroupOf[indexOf(e)] = static_cast<int32_t>(mHuiCount);
        ++mHuiCount;
    }
}

} // namespace circuit
