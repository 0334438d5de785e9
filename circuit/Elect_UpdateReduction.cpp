// The reduction and the grouping of Elect_Update: what cannot carry current
// leaves the list, the gates are set up, and the rest splits into groups.
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/utils/DynamicMovieClip.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"

#include <algorithm>
#include <cmath>

namespace circuit {

using circuit::experimentalapparatus::isBatteryKind;
using circuit::experimentalapparatus::isElecWireKind;
using circuit::experimentalapparatus::isGateKind;
using circuit::experimentalapparatus::isLampKind;
using circuit::experimentalapparatus::isWireKind;
using Field = circuit::experimentalapparatus::BASEElectricity::Field;

namespace {

constexpr std::string_view kSlidPosters[] = {"slidPoster0", "slidPoster1", "slidPoster2", "slidPoster3"};

} // namespace

Elect_Update::Terminal* Elect_Update::terminalOf(const Elem* m, std::string_view poster) {
    return m ? terminalOfMember(m->posterMember(poster)) : nullptr;
}

Elect_Update::Terminal* Elect_Update::terminalOfMember(const Elem::PosterMember& member) {
    if (!member.declared || !member.sprite) return nullptr;
    auto* object = member.sprite.get();
    if (auto* sprite = dynamic_cast<circuit::experimentalapparatus::utils::DynamicSprite*>(object))
        return sprite->bindinger.lock().get();
    if (auto* clip = dynamic_cast<circuit::experimentalapparatus::utils::DynamicMovieClip*>(object))
        return clip->bindinger.lock().get();
    return nullptr;
}

bool Elect_Update::posterPresent(const Elem* m, std::string_view poster) {
    const auto member = m->posterMember(poster);
    return member.declared && member.sprite;
}

namespace {

// The posters the solver reads, numbered for the per-member table.
constexpr std::string_view kPostNames[] = {
    "h1_mc",        "h2_mc",       "bposter0",    "bposter1",    "bposter2",    "bposter3",   "lightPoster0",
    "lightPoster1", "slidPoster0", "slidPoster1", "slidPoster2", "slidPoster3", "slidPoster4"};
static_assert(std::size(kPostNames) == Elect_Update::kPosts);

// The number of a poster name, -1 for one the table does not hold; told by
// length and last character, then checked whole.
int postIndex(std::string_view name) {
    if (name.size() < 5) return -1;
    const int digit = name.back() - '0';
    int i = -1;
    switch (name.size()) {
    case 5:
        i = name[1] - '1';
        break; // h1_mc, h2_mc
    case 8:
        i = 2 + digit;
        break; // bposter0-3
    case 12:
        i = 6 + digit;
        break; // lightPoster0-1
    case 11:
        i = 8 + digit;
        break; // slidPoster0-4
    default:
        return -1;
    }
    return i >= 0 && i < static_cast<int>(Elect_Update::kPosts) && kPostNames[i] == name ? i : -1;
}

} // namespace

Elect_Update::Terminals Elect_Update::terminalsOf(Elem* item) const {
    Terminals out;
    if (!item) return out;
    const Kind kind = item->kind();
    auto all = [&](std::initializer_list<std::string_view> posters) {
        for (auto p : posters)
            if (!present(item, p)) return;
        for (auto p : posters)
            out.push(term(item, p));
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
    } else if (present(item, "bposter0") && present(item, "bposter1")) {
        for (auto p : {"bposter0", "bposter1", "bposter2"})
            out.push(term(item, p));
    }
    return out;
}

const Elect_Update::PostSlot* Elect_Update::postSlot(const Elem* m, std::string_view poster) const {
    const int32_t slot = indexOf(m);
    const int post = slot < 0 ? -1 : postIndex(poster);
    if (post < 0) return nullptr;
    PostSlot& entry = mPosts[static_cast<size_t>(slot) * kPosts + static_cast<size_t>(post)];
    if (!entry.resolved) {
        const auto member = m->posterMember(poster);
        entry.resolved = true;
        entry.present = member.declared && member.sprite;
        entry.terminal = terminalOfMember(member);
    }
    return &entry;
}

Elect_Update::Terminal* Elect_Update::term(const Elem* m, std::string_view poster) const {
    if (const PostSlot* entry = postSlot(m, poster)) return entry->terminal;
    return terminalOf(m, poster);
}

bool Elect_Update::present(const Elem* m, std::string_view poster) const {
    if (const PostSlot* entry = postSlot(m, poster)) return entry->present;
    return m && posterPresent(m, poster);
}

// --- membership -----------------------------------------------------------

void Elect_Update::indexCollection() {
    for (size_t i = 0; i < mCollected.size(); ++i)
        mCollected[i]->solverSlot = static_cast<int32_t>(i);
    mPosts.assign(mCollected.size() * kPosts, PostSlot{});
    mInAll.assign(mCollected.size(), 0);
    for (Elem* e : mAllCompArr)
        mInAll[indexOf(e)] = 1;
    mCandidate.assign(mCollected.size(), 0);
    mSeen.assign(mCollected.size(), 0);
    mGroupOf.assign(mCollected.size(), -1);
}

int32_t Elect_Update::indexOf(const Elem* e) const {
    // A slot left from an earlier recompute, or another solver's, points at
    // some other member of this collection or past its end.
    if (!e) return -1;
    const int32_t i = e->solverSlot;
    return i >= 0 && static_cast<size_t>(i) < mCollected.size() && mCollected[i] == e ? i : -1;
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
    return !present(m, poster) || checkValueBindinger(term(m, poster));
}

// --- reduction --------------------------------------------------------------

void Elect_Update::suojian() {
    // Sweeps until one takes nothing out. What goes is fixed by the rules, not
    // by the order they are tried in: a removal only ever makes more members
    // removable, so a sweep goes on past it rather than starting again from
    // the head. Gates decide only on a list the other rules have settled: what
    // they see then does not depend on where they were placed among the
    // switches whose wires feed them.
    for (bool changed = true; changed;) {
        changed = sweep(false);
        if (!changed) changed = sweep(true);
    }
}

bool Elect_Update::sweep(bool gates) {
    bool changed = false;
    for (size_t i = 0; i < mAllCompArr.size();) {
        Elem* m = mAllCompArr[i];
        if (isGateKind(m->kind()) != gates) {
            ++i;
            continue;
        }
        const Outcome outcome = reduceOne(m);
        if (outcome == Outcome::Keep) {
            ++i;
            continue;
        }
        changed = true;
        if (outcome == Outcome::Remove) {
            // The next member moves up into slot i.
            removeFromAll(m);
            if (!isWireKind(m->kind())) mDelCompArr.push_back(m);
            // A gate that leaves the first pass takes no second one.
            if (gates && mIsFirCacu) std::erase(mElecAndArr, m);
        } else if (i < mAllCompArr.size() && mAllCompArr[i] == m) {
            // A wire after m was pruned; one before it moved m down a slot.
            ++i;
        }
    }
    return changed;
}

Elect_Update::Outcome Elect_Update::reduceOne(Elem* m) {
    if (m->isDamage || m->isBreak) return Outcome::Remove;
    const Kind kind = m->kind();
    // A holder that was never given a lamp has no rating: it conducts nothing.
    if (kind == Kind::ElecLampHolder && m->declaresField(Field::myR) && m->field(Field::myR) == 0)
        return Outcome::Remove;

    if (isElecWireKind(kind)) {
        Terminal* end1 = term(m, "h1_mc");
        Terminal* end2 = term(m, "h2_mc");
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
        Terminal* t0 = term(m, "lightPoster0");
        Terminal* t1 = term(m, "lightPoster1");
        return checkValueBindinger(t0) && checkValueBindinger(t1) ? Outcome::Keep : Outcome::Remove;
    }
    if (kind == Kind::ElecSinglePloeDoubleThrowSwitch) {
        const double type = m->field(Field::type);
        if (type == 0) return Outcome::Remove;
        Terminal* idle = term(m, type == 1 ? "bposter2" : "bposter0");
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
            if (validWires(term(m, p)) == 0) ++unwired;
        return unwired > 2 ? Outcome::Remove : Outcome::Keep;
    }
    if (isGateKind(kind)) return reduceGate(m);
    return terminalConnected(m, "bposter0") && terminalConnected(m, "bposter1") ? Outcome::Keep
                                                                                : Outcome::Remove;
}

Elect_Update::Outcome Elect_Update::reduceGate(Elem* gate) {
    Terminal* in0 = term(gate, "bposter0");
    Terminal* in1 = term(gate, "bposter1");
    Terminal* out = term(gate, "bposter2");
    Terminal* hub = term(gate, "bposter3");
    const bool isAnd = gate->kind() == Kind::ElecAnd;
    const size_t w2 = validWires(out);
    if (w2 == 0) return Outcome::Remove;

    if (mIsFirCacu) {
        const size_t w0 = validWires(in0), w1 = validWires(in1);
        const int zeros = (w0 == 0) + (w1 == 0);
        if (zeros > (isAnd ? 0 : 1)) return Outcome::Remove;
        // First pass: the gate is a junction of its wired terminals.
        gate->setField(Field::resistance0, 1e-6);
        gate->setField(Field::resistance1, 1e-6);
        gate->setField(Field::resistance2, 1e-6);
        if (hub) {
            hub->clearPartners();
            if (w0 > 0) hub->addPartner(*in0);
            if (w1 > 0) hub->addPartner(*in1);
            hub->addPartner(*out);
        }
        if (std::ranges::find(mElecAndArr, gate) == mElecAndArr.end()) mElecAndArr.push_back(gate);
        return Outcome::Keep;
    }

    // Second pass: only a gate the first pass solved as a junction has
    // potentials to decide on.
    if (std::ranges::find(mElecAndArr, gate) == mElecAndArr.end()) return Outcome::Remove;
    // The input at the higher potential is detached, so the output follows the
    // lower one; the detached input's pruned wire does not unwire the gate.
    const double u0 = in0 ? in0->Un : NAN;
    const double u1 = in1 ? in1->Un : NAN;
    Terminal* chosen = u1 < u0 ? in0 : (u0 < u1 ? in1 : nullptr);
    const bool wired0 = chosen == in0 || validWires(in0) > 0;
    const bool wired1 = chosen == in1 || validWires(in1) > 0;
    const int zeros = !wired0 + !wired1;
    if (zeros > (isAnd ? 0 : 1)) return Outcome::Remove;
    if (!isAnd && zeros > 0) return Outcome::Keep;
    if (!chosen) return Outcome::Keep;
    if (hub)
        while (hub->removePartner(*chosen)) {
        }
    if (validWires(chosen) != 1) return Outcome::Keep;
    Elem* wire = firstValidWire(chosen);
    removeFromAll(wire);
    mDelCompArr.push_back(wire);
    return Outcome::Pruned;
}

// --- grouping ---------------------------------------------------------------

void Elect_Update::neighbours(Elem* item) {
    mNeighbours.clear();
    Terminals terminals = terminalsOf(item);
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
    // The candidates are what the reduction left; a member joins one group,
    // the first to reach it, so the seen flags stand for what earlier groups
    // took out of the list.
    std::fill(mCandidate.begin(), mCandidate.end(), 0);
    for (Elem* e : mAllCompArr)
        mCandidate[indexOf(e)] = 1;
    for (size_t left = mAllCompArr.size(); left-- > 0;) {
        Elem* seed = mAllCompArr[left];
        const int32_t seedIdx = indexOf(seed);
        if (mSeen[seedIdx]) continue;
        mOneHui.clear();
        mQueue.clear();
        mQueue.push_back(seed);
        mSeen[seedIdx] = 1;
        for (size_t head = 0; head < mQueue.size(); ++head) {
            Elem* c = mQueue[head];
            mOneHui.push_back(c);
            neighbours(c);
            for (Elem* n : mNeighbours) {
                const int32_t idx = indexOf(n);
                if (mSeen[idx]) continue;
                mSeen[idx] = 1;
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
    for (Elem* e : mAllCompArr)
        mInAll[indexOf(e)] = 0;
    mAllCompArr.clear();
}

} // namespace circuit
