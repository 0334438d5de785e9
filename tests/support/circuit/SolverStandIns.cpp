#include "support/circuit/SolverStandIns.h"

#include "circuit/experimentalapparatus/utils/DynamicSprite.h"

#include <algorithm>
#include <stdexcept>

namespace solvertest {

StandIn::StandIn(ApparatusKind kind, std::initializer_list<const char*> posts,
                 std::initializer_list<Member> members)
    : mKind(kind), mMembers(members) {
    for (const char* name : posts) {
        auto post = std::make_shared<circuit::experimentalapparatus::utils::DynamicSprite>();
        post->setName(name);
        addChild(post);
        post->bindinger = addBinPoster(post, name);
        mSprites.push_back(post);
    }
}

bool StandIn::declares(Member member) const {
    return std::ranges::find(mMembers, member) != mMembers.end();
}

BASEElectricity::PosterMember StandIn::posterMember(std::string_view name) const {
    for (const auto& s : mSprites)
        if (s->name() == name) return {true, s};
    return BASEElectricity::posterMember(name);
}

// A field missing from the map reads as 0, so only declaresField tells a missing field from one
// that holds zero.
double StandIn::field(Field f) const {
    auto it = fields.find(f);
    return it == fields.end() ? 0 : it->second;
}

// Writes only to fields the test has put in the map. A lamp has `myR` there, so a new value for it
// sticks; a write to a field it lacks is dropped and does not make the field declared.
void StandIn::setField(Field f, double value) {
    if (auto it = fields.find(f); it != fields.end()) it->second = value;
}

// The value and the count are stored before the callback runs, so the callback already sees the
// new state.
void StandIn::setWorkPower(double u) {
    U = u;
    ++powerCalls;
    if (onWorkPower) onWorkPower(u);
}

void StandIn::setWorkElec(double i) {
    I = i;
    ++elecCalls;
}

Terminal& StandIn::t(const std::string& post) {
    for (const auto& terminal : bPsArr)
        if (terminal->name == post) return *terminal;
    throw std::out_of_range("no post " + post);
}

scene::display::DisplayObjectPtr StandIn::sprite(const std::string& post) const {
    for (const auto& s : mSprites)
        if (s->name() == post) return s;
    return nullptr;
}

Bench::Bench() {
    container->solver = &seat;
}

// The shells come off the container here, while the seat and the apparatus lists still exist;
// members are destroyed only after this body.
Bench::~Bench() {
    container->removeChildren();
}

StandInPtr Bench::add(StandInPtr apparatus) {
    auto shell = std::make_shared<Shell>(apparatus);
    // Handed over before the shell is added, so the bench and solver are set by the time the
    // apparatus is in the container.
    container->handOver(*apparatus);
    shell->addChild(apparatus);
    container->addChild(shell);
    items.push_back(apparatus);
    return apparatus;
}

void Bench::addReal(const std::shared_ptr<BASEElectricity>& apparatus) {
    auto shell = std::make_shared<Shell>(apparatus);
    container->handOver(*apparatus);
    shell->addChild(apparatus);
    container->addChild(shell);
    real.push_back(apparatus);
}

StandInPtr Bench::make(ApparatusKind kind, std::initializer_list<const char*> posts) {
    return add(std::make_shared<StandIn>(kind, posts));
}

StandInPtr Bench::cell(double volts, double ohms) {
    auto c = make(ApparatusKind::DryBattery, {"bposter0", "bposter1"});
    c->Power = volts;
    c->Resistance = ohms;
    return c;
}

StandInPtr Bench::load(double ohms) {
    auto r = make(ApparatusKind::ElecResistance, {"bposter0", "bposter1"});
    r->Resistance = ohms;
    return r;
}

StandInPtr Bench::lamp(double ohms) {
    auto l = make(ApparatusKind::ElecLamp, {"lightPoster0", "lightPoster1"});
    // A lamp's resistance lives in the field map, not in `Resistance` as for a cell or load; the
    // entry also makes the field declared and writable.
    l->fields[Field::myR] = ohms;
    return l;
}

StandInPtr Bench::wire() {
    return make(ApparatusKind::ElecWire, {"h1_mc", "h2_mc"});
}

StandInPtr Bench::wire(Terminal& a, Terminal& b) {
    auto w = wire();
    join(a, w->t("h1_mc"));
    join(b, w->t("h2_mc"));
    return w;
}

std::shared_ptr<Shell> place(const std::shared_ptr<ShellBench>& bench, const EABasePtr& apparatus, double x,
                             double y) {
    auto shell = std::make_shared<Shell>(apparatus);
    shell->setX(x);
    shell->setY(y);
    shell->addChild(apparatus);
    apparatus->setContainer(bench);
    apparatus->setRealer(shell);
    bench->handOver(*apparatus);
    bench->addChild(shell);
    return shell;
}

void join(Terminal& at, Terminal& end) {
    // Works on a copy, since linking may change the list being walked. If `at` already lists B and
    // C, the point is B, C and `at`, and `end` is linked to all three. Terminals joined to `end`
    // earlier are not linked, so pass the loose end second.
    std::vector<Terminal*> point = at.friendPostersArr;
    point.push_back(&at);
    for (Terminal* p : point) {
        Terminal::link(*p, end);
    }
}

} // namespace solvertest
