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

Elect_Update::Terminal* Elect_Update::endPost(const Terminal* end) {
    for (Terminal* f : end->friendPostersArr)
        if (f->body && !isWireKind(f->body->kind())) return f;
    return nullptr;
}

Elect_Update::Elem* Elect_Update::endOwner(const Terminal* end) {
    const Terminal* post = endPost(end);
    return post ? post->body : nullptr;
}

bool Elect_Update::bridgesOne(const Elem* wire) {
    if (!isElecWireKind(wire->kind())) return false;
    const Terminal* a = terminalOf(wire, "h1_mc");
    const Terminal* b = terminalOf(wire, "h2_mc");
    const Terminal* postA = a ? endPost(a) : nullptr;
    const Terminal* postB = b ? endPost(b) : nullptr;
    return postA && postB && postA != postB && postA->body == postB->body;
}

bool Elect_Update::anyBridge(const std::vector<Elem*>& members) const {
    return std::ranges::any_of(members, [](const Elem* m) { return bridgesOne(m); });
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
            // A gate that leaves is not one the pass decides for.
            if (gates) std::erase(mElecAndArr, m);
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
        // A wire from one terminal back to itself joins nothing, and one
        // between ends that sit on no apparatus leads nowhere. One across two
        // terminals of the same apparatus carries the current past it.
        if (!end1->friendPostersArr.empty() && !end2->friendPostersArr.empty() &&
            endPost(end1) == endPost(end2))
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
    // An input whose lone wire the gate took out itself still counts as wired.
    auto pruned = [&](const Terminal* t) {
        return t && std::ranges::find(mSuojianDelBindingerArr, t) != mSuojianDelBindingerArr.end();
    };
    const size_t w0 = validWires(in0), w1 = validWires(in1);
    const int zeros = (w0 == 0 && !pruned(in0)) + (w1 == 0 && !pruned(in1));
    if (zeros > (isAnd ? 0 : 1)) return Outcome::Remove;
    gate->setField(Field::resistance0, 1e-6);
    gate->setField(Field::resistance1, 1e-6);
    gate->setField(Field::resistance2, 1e-6);
    // The hub joins the output to the inputs the gate chose on the levels of
    // the last pass, none on the first: an input it does not join is read as
    // its own node, whatever else its wires feed.
    GateState& state = gateState(gate);
    state.wires[0] = w0;
    state.wires[1] = w1;
    if (mGatesSettled)
        // Once settled, an input left alone with a single wire loses it, so
        // that wire and whatever it alone led to carry nothing at all.
        for (int k : {0, 1}) {
            Terminal* in = k == 0 ? in0 : in1;
            if ((state.joined & (1 << k)) || pruned(in) || validWires(in) != 1) continue;
            Elem* wire = firstValidWire(in);
            removeFromAll(wire);
            mDelCompArr.push_back(wire);
            mSuojianDelBindingerArr.push_back(in);
            return Outcome::Pruned;
        }
    if (hub) {
        hub->clearPartners();
        if (w0 > 0 && (state.joined & 1)) hub->addPartner(*in0);
        if (w1 > 0 && (state.joined & 2)) hub->addPartner(*in1);
        hub->addPartner(*out);
    }
    if (std::ranges::find(mElecAndArr, gate) == mElecAndArr.end()) mElecAndArr.push_back(gate);
    return Outcome::Keep;
}

Elect_Update::GateState* Elect_Update::findGateState(const Elem* gate) {
    for (GateState& s : mGateStates)
        if (s.gate == gate) return &s;
    return nullptr;
}

Elect_Update::GateState& Elect_Update::gateState(Elem* gate) {
    if (GateState* s = findGateState(gate)) return *s;
    GateState& s = mGateStates.emplace_back();
    s.gate = gate;
    return s;
}

bool Elect_Update::joinedAtHub(const Terminal* t) const {
    const Terminal* hub = term(t->body, "bposter3");
    return hub && std::ranges::find(hub->friendPostersArr, t) != hub->friendPostersArr.end();
}

void Elect_Update::noteGateLevels(const GroupRecord& record) {
    // A group without a source leaves every input in it at low.
    if (!mSolvedWithSource) return;
    double lowest = INFINITY;
    for (size_t n = 0; n < record.nodeArr.size(); ++n)
        if (mNodeUsed[n] && record.nodeArr[n].bindinger)
            lowest = std::min(lowest, record.nodeArr[n].bindinger->Un);
    for (size_t n = 0; n < record.nodeArr.size(); ++n) {
        Terminal* t = record.nodeArr[n].bindinger;
        if (!mNodeUsed[n] || !t || !t->body || !isGateKind(t->body->kind())) continue;
        GateState* state = findGateState(t->body);
        if (!state) continue;
        for (int k : {0, 1})
            if (t == term(t->body, k == 0 ? "bposter0" : "bposter1")) {
                state->live[k] = true;
                state->level[k] = t->Un - lowest;
            }
    }
}

bool Elect_Update::lonelyInputs() {
    for (Elem* gate : mElecAndArr)
        if (const GateState* state = findGateState(gate))
            for (int k : {0, 1})
                if (!(state->joined & (1 << k)) && state->wires[k] == 1) return true;
    return false;
}

bool Elect_Update::decideGates() {
    // Once a gate has joined an input, levels this close are one level: the
    // current a joined input carries lowers it by a few microvolts against the
    // same source's other input. Inputs the gate joined to nothing carry no
    // current through it, so they are one level only when they are equal.
    // Level inputs still join the output to one of them only: joined to each
    // other they would stay level whatever drives them, and a gate reading two
    // gates' outputs, both low before those settle, would carry one's output
    // on to the other's for good.
    constexpr double kSameLevel = 1e-3;
    bool changed = false;
    for (Elem* gate : mElecAndArr) {
        GateState* state = findGateState(gate);
        if (!state) continue;
        // AND follows its lower input, OR its higher; an input that is not
        // live is lower than any live one, and an output joined to it is low.
        const bool isAnd = gate->kind() == Kind::ElecAnd;
        uint8_t next = 0;
        if (state->live[0] && state->live[1]) {
            const double l0 = state->level[0], l1 = state->level[1];
            const bool level =
                state->joined == 0
                    ? l0 == l1
                    : std::fabs(l0 - l1) <= kSameLevel * std::max({std::fabs(l0), std::fabs(l1), 1.0});
            if (level)
                next = state->joined != 0 ? state->joined : 1;
            else
                next = (l0 < l1) == isAnd ? 1 : 2;
        } else if (state->live[0] || state->live[1]) {
            next = isAnd ? 0 : (state->live[0] ? 1 : 2);
        }
        changed = changed || next != state->joined;
        state->joined = next;
        state->live[0] = state->live[1] = false;
    }
    return changed;
}

// --- grouping ---------------------------------------------------------------

void Elect_Update::neighbours(Elem* item) {
    mNeighbours.clear();
    auto add = [&](const Terminal* t) {
        for (const Terminal* f : t->friendPostersArr) {
            const int32_t idx = indexOf(f->body);
            if (idx < 0 || !mCandidate[idx]) continue;
            // A gate leads on only through the terminals its hub joins: what
            // an input it left alone feeds is not joined to its output.
            if (isGateKind(f->body->kind()) && !joinedAtHub(f)) continue;
            if (std::ranges::find(mNeighbours, f->body) == mNeighbours.end()) mNeighbours.push_back(f->body);
        }
    };
    if (isGateKind(item->kind())) {
        if (const Terminal* hub = term(item, "bposter3"))
            for (const Terminal* t : hub->friendPostersArr)
                add(t);
        return;
    }
    Terminals terminals = terminalsOf(item);
    size_t first = 0, last = terminals.count;
    if (item->kind() == Kind::ElecSinglePloeDoubleThrowSwitch && terminals.count > 0) {
        // Only the two joined poles lead on.
        const double type = item->field(Field::type);
        if (type == 1) last -= 1;
        if (type == 2) first += 1;
    }
    for (size_t i = first; i < last; ++i)
        add(terminals.items[i]);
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
        // Three members or fewer cannot close a circuit worth solving, unless
        // a wire closes one across an apparatus's own terminals.
        if (mOneHui.size() <= 3 && !anyBridge(mOneHui)) continue;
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
