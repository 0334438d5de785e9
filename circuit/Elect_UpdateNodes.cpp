// Node numbering and branch records of one group for Elect_Update: every
// terminal of a part is a node of its own, every wire a branch of 1e-6 ohm
// between the nodes its ends sit on.
#include "circuit/Elect_Update.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"

#include <algorithm>

namespace circuit {

using circuit::experimentalapparatus::isBatteryKind;
using circuit::experimentalapparatus::isElecWireKind;
using circuit::experimentalapparatus::isGateKind;
using circuit::experimentalapparatus::isLampKind;
using circuit::experimentalapparatus::isWireKind;
using Field = circuit::experimentalapparatus::BASEElectricity::Field;

namespace {

constexpr double kWireOhm = 1e-6;

} // namespace

void Elect_Update::addNode(std::vector<Node>& out, Terminal* t, bool isWire) {
    if (!t) return;
    const bool listed = nodeOf(out, t) >= 0;
    Node& node = out.emplace_back();
    node.bindinger = t;
    node.number = static_cast<int32_t>(out.size() - 1);
    node.isWire = isWire;
    node.life = t->body ? t->body->lifeToken() : std::weak_ptr<void>();
    // A terminal listed twice is found at its first node.
    if (!listed) t->solverNode = node.number;
}

const Elect_Update::Terminal* Elect_Update::wireOfGroupOn(const Terminal* b, size_t group) const {
    if (b)
        for (const Terminal* f : b->friendPostersArr)
            if (f->body && isWireKind(f->body->kind()) && inGroup(f->body, group)) return f;
    return nullptr;
}

bool Elect_Update::hasNode(const std::vector<Node>& nodes, const Terminal* poster) {
    if (nodeOf(nodes, poster) >= 0) return true;
    for (const Terminal* f : poster->friendPostersArr)
        if (nodeOf(nodes, f) >= 0) return true;
    return false;
}

int32_t Elect_Update::nodeOf(const std::vector<Node>& nodes, const Terminal* t) {
    // The slot holds the terminal's first node in the list being built or
    // read; one left from another list points elsewhere.
    const int32_t i = t ? t->solverNode : -1;
    return i >= 0 && static_cast<size_t>(i) < nodes.size() && nodes[i].bindinger == t ? i : -1;
}

int32_t Elect_Update::wireNodeOf(const std::vector<Node>& nodes, const Terminal* t) {
    const int32_t i = nodeOf(nodes, t);
    if (i < 0) return -1;
    if (nodes[i].isWire) return i;
    // Listed first as a terminal node: a later junction node of it, if any.
    for (size_t n = static_cast<size_t>(i) + 1; n < nodes.size(); ++n)
        if (nodes[n].bindinger == t && nodes[n].isWire) return static_cast<int32_t>(n);
    return -1;
}

int32_t Elect_Update::wireEndNode(const Terminal* t, const std::vector<Node>& nodes) {
    // A wire end stands on the node of the apparatus terminal it sits on; ends
    // that meet where no terminal has a node share a junction node of their
    // own, the first listed.
    if (const Elem* owner = endOwner(t))
        for (const Terminal* f : t->friendPostersArr)
            if (f->body == owner) {
                if (const int32_t n = nodeOf(nodes, f); n >= 0) return n;
                break;
            }
    int32_t first = wireNodeOf(nodes, t);
    for (const Terminal* f : t->friendPostersArr)
        if (const int32_t n = wireNodeOf(nodes, f); n >= 0 && (first < 0 || n < first)) first = n;
    return first;
}

int32_t Elect_Update::getFNum(const Terminal* t, const std::vector<Node>& nodes, bool isWire) {
    if (!t) return 0;
    return std::max(isWire ? wireEndNode(t, nodes) : nodeOf(nodes, t), 0);
}

void Elect_Update::createNode(size_t group, std::vector<Node>& out) {
    out.clear();
    for (Elem* part : mHuiArr[group]) {
        const Kind kind = part->kind();
        if (isWireKind(kind)) continue;
        Terminals terminals = terminalsOf(part);
        Terminals idle;
        if (kind == Kind::ElecSinglePloeDoubleThrowSwitch && terminals.count > 0) {
            const double type = part->field(Field::type);
            if (type == 1) {
                idle.push(terminals.items[--terminals.count]);
            } else if (type == 2) {
                idle.push(terminals.items[0]);
                std::copy(terminals.items.begin() + 1, terminals.items.begin() + terminals.count,
                          terminals.items.begin());
                --terminals.count;
            }
        } else if (kind == Kind::ElecSlideRheostat) {
            terminals.count = 0;
            for (auto p : {"slidPoster0", "slidPoster1", "slidPoster2", "slidPoster3"}) {
                Terminal* t = term(part, p);
                if (validWiresInGroup(t, group) > 0) addNode(out, t, false);
            }
            addNode(out, term(part, "slidPoster4"), false);
        } else if (isGateKind(kind)) {
            terminals.count = 0;
            if (Terminal* hub = term(part, "bposter3")) {
                for (Terminal* t : hub->friendPostersArr)
                    addNode(out, t, false);
                addNode(out, hub, false);
            }
        }
        for (Terminal* t : terminals)
            addNode(out, t, false);
        // An idle pole on which the group's wires still meet is a junction.
        for (Terminal* t : idle)
            if (const Terminal* end = wireOfGroupOn(t, group); end && !hasNode(out, end))
                addNode(out, t, true);
    }
    // So are the terminals of removed apparatus that wires of this group reach.
    for (Elem* removed : mDelCompArr)
        for (Terminal* t : terminalsOf(removed))
            if (wireOfGroupOn(t, group)) addNode(out, t, true);
    // Ends that meet where no apparatus terminal has a node join each other,
    // not node 0: on a gate's terminal that its hub leaves alone the node is
    // that terminal's, so the gate reads its potential there.
    for (Elem* wire : mHuiArr[group]) {
        if (!isWireKind(wire->kind())) continue;
        for (Terminal* end : terminalsOf(wire))
            if (wireEndNode(end, out) < 0) {
                Terminal* post = endPost(end);
                addNode(out, post ? post : end, true);
            }
    }
}

void Elect_Update::addBranch(std::vector<Branch>& out, Elem* m, const Terminal* start, const Terminal* end,
                             bool isWire, const std::vector<Node>& nodes, double resistance,
                             double voltageSource) {
    Branch& b = out.emplace_back();
    b.branchFlag = static_cast<int32_t>(out.size() - 1);
    b.startNodeFlag = getFNum(start, nodes, isWire);
    b.endNodeFlag = getFNum(end, nodes, isWire);
    b.resistance = resistance;
    b.voltageSource = voltageSource;
    b.currentSource = 0;
    b.elecComp = m;
    b.life = m->lifeToken();
}

void Elect_Update::branchesOf(Elem* m, size_t group, const std::vector<Node>& nodes,
                              std::vector<Branch>& out) {
    const Kind kind = m->kind();
    // A member without the terminals its branch runs between is left out.
    auto two = [&](std::string_view s, std::string_view e, bool isWire, double r, double v) {
        const Terminal* start = term(m, s);
        const Terminal* end = term(m, e);
        if (start && end) addBranch(out, m, start, end, isWire, nodes, r, v);
    };
    if (isElecWireKind(kind)) {
        two("h1_mc", "h2_mc", true, kWireOhm, 0);
    } else if (kind == Kind::BaseElecWire) {
        two("bposter0", "bposter1", true, kWireOhm, 0);
    } else if (isBatteryKind(kind)) {
        two("bposter0", "bposter1", false, m->Resistance > 0 ? m->Resistance : kWireOhm, m->Power);
    } else if (isLampKind(kind)) {
        two("lightPoster0", "lightPoster1", false, m->field(Field::myR), 0);
    } else if (kind == Kind::ElecVoltmeter) {
        two("bposter0", "bposter1", false, 1000000, 0);
    } else if (kind == Kind::ElecSinglePloeSingleThrowSwitch) {
        two("bposter0", "bposter1", false, kWireOhm, 0);
    } else if (kind == Kind::ElecSinglePloeDoubleThrowSwitch) {
        const double type = m->field(Field::type);
        if (type == 1) two("bposter0", "bposter1", false, kWireOhm, 0);
        if (type == 2) two("bposter1", "bposter2", false, kWireOhm, 0);
    } else if (kind == Kind::UniversalMetre && m->field(Field::mode) == 0) {
        two("bposter0", "bposter1", false, 1e10, 0);
    } else if (kind == Kind::UniversalMetre && m->field(Field::mode) == 1) {
        two("bposter0", "bposter1", false, kWireOhm, 0);
    } else if (kind == Kind::UniversalMetre && m->field(Field::mode) == 2) {
        two("bposter0", "bposter1", false, 0.001, 0.001);
    } else if (kind == Kind::ElecSlideRheostat) {
        const Terminal* slider = term(m, "slidPoster4");
        const std::vector<double>* links = m->link_resistanceArr();
        auto link = [&](size_t i) { return links && links->size() > i ? (*links)[i] : kWireOhm; };
        const std::string_view ends[] = {"slidPoster0", "slidPoster1", "slidPoster2", "slidPoster3"};
        for (size_t i = 0; i < 4; ++i) {
            const Terminal* t = term(m, ends[i]);
            if (!slider || validWiresInGroup(t, group) == 0) continue;
            const double r = i == 0 ? link(5) : i == 1 ? link(4) : kWireOhm;
            addBranch(out, m, t, slider, false, nodes, r, 0);
        }
    } else if (isGateKind(kind)) {
        const Terminal* hub = term(m, "bposter3");
        if (!hub) return;
        for (const Terminal* t : hub->friendPostersArr) {
            const std::string_view name = t->name ? std::string_view(*t->name) : std::string_view();
            const Field f = name == "bposter0"   ? Field::resistance0
                            : name == "bposter1" ? Field::resistance1
                                                 : Field::resistance2;
            addBranch(out, m, t, hub, false, nodes, m->field(f), 0);
        }
    } else {
        two("bposter0", "bposter1", false, m->Resistance, m->Power);
    }
}

void Elect_Update::createBranch(size_t group, const std::vector<Node>& nodeArr, std::vector<Branch>& out) {
    out.clear();
    for (Elem* m : mHuiArr[group])
        branchesOf(m, group, nodeArr, out);
}

} // namespace circuit
