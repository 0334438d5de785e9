#include "circuit/Elect_Update.h"

#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"
#include "circuit/experimentalapparatus/electricity/Terminal.h"
#include "circuit/experimentalapparatus/interfaces/IApparatusBench.h"
#include "platform/lang/NumberFormat.h"
#include "util/TraceChannel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace circuit {

using circuit::experimentalapparatus::isWireKind;
using Field = circuit::experimentalapparatus::BASEElectricity::Field;
using Member = circuit::experimentalapparatus::BASEElectricity::Member;

namespace {

constexpr double kCapacitorMeasureOhm = 1000000;
constexpr double kCapacitorChargeOhm = 0.1;

int64_t now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Adds the time since `mark` to `slot` and moves the mark, when timing is on.
void lap(bool on, int64_t& mark, int64_t& slot) {
    if (!on) return;
    const int64_t t = now();
    slot += t - mark;
    mark = t;
}

void trace(const char* line) {
    if (util::TraceChannel::enabled()) util::TraceChannel::write(line);
}

void resetOne(circuit::experimentalapparatus::BASEElectricity& e) {
    if (e.declares(Member::setWorkPower)) e.setWorkPower(0);
    if (e.declares(Member::setWorkElec)) e.setWorkElec(0);
    if (e.declares(Member::setWorkEnergy)) e.setWorkEnergy(0);
}

} // namespace

Elect_Update::Elect_Update() = default;

circuit::experimentalapparatus::interfaces::IApparatusBench* Elect_Update::bench() const {
    return benchOf(mCom);
}

circuit::experimentalapparatus::interfaces::IApparatusBench* Elect_Update::benchOf(const Elem* e) {
    return e ? e->bench() : nullptr;
}

// The electrical apparatus of the bench, topmost first.
template <typename Visit> void Elect_Update::visitBench(Visit&& visit) {
    auto* handed = bench();
    if (!handed) return;
    for (int i = 0, n = handed->apparatusCount(); i < n; ++i)
        if (Elem* apparatus = handed->apparatusAt(i)) visit(*apparatus);
}

void Elect_Update::hold() {
    ++mHolds;
}

void Elect_Update::release() {
    if (mHolds == 0 || --mHolds > 0 || mBusy || !mPending) return;
    mPending = false;
    // The last apparatus to ask stands for the bench, unless it is gone.
    if (mPendingCom.expired()) return;
    checkAllChanged(mPendingElem);
}

void Elect_Update::checkAllChanged(Elem* x_com) {
    // A change reported from inside a running recompute would rebuild the
    // lists being walked: it runs once the recompute is over; one reported
    // during a hold runs at its release.
    if (mBusy || mHolds > 0) {
        // An apparatus taken off the bench cannot stand for it while one on
        // the bench has asked.
        if (mHolds > 0 && mPending && !mPendingCom.expired() && benchOf(mPendingElem) && !benchOf(x_com))
            return;
        mPending = true;
        mPendingCom = x_com ? x_com->lifeToken() : std::weak_ptr<void>();
        mPendingElem = x_com;
        return;
    }
    mBusy = true;
    for (bool again = true; again;) {
        recompute(x_com);
        again = mPending;
        mPending = false;
        if (again && mPendingElem && mPendingCom.expired()) again = false;
        x_com = mPendingElem;
    }
    mBusy = false;
    showResults(bench());
}

void Elect_Update::showResults(circuit::experimentalapparatus::interfaces::IApparatusBench* handed) {
    if (!handed) return;
    for (int i = 0, n = handed->apparatusCount(); i < n; ++i)
        if (Elem* apparatus = handed->apparatusAt(i); apparatus && apparatus->declares(Member::showResults))
            apparatus->showResults();
}

void Elect_Update::recompute(Elem* x_com) {
    mCom = x_com;
    // Off the bench there is nothing to solve.
    if (!bench()) return;
    ++mRecomputes;
    mTimings = {};
    int64_t mark = mTimed ? now() : 0;
    clear_up();
    lap(mTimed, mark, mTimings.reset);
    cacu_AllElecComp();
}

void Elect_Update::clear_up() {
    mZuheCompArr.clear();
    visitBench([](Elem& e) {
        resetOne(e);
        if (e.declares(Member::setDef)) e.setDef();
        if (!e.isZuHe()) return;
        for (Elem* part : e.zuheCompArr())
            if (part) resetOne(*part);
        if (e.declares(Member::caculateBranchOver)) e.caculateBranchOver();
    });
}

void Elect_Update::getAll_comp(std::vector<Elem*>& out) {
    out.clear();
    visitBench([&](Elem& e) {
        auto pair = [&](std::string_view a, std::string_view b) {
            return e.posterMember(a).declared && e.posterMember(b).declared;
        };
        const bool hasTerminals = pair("h1_mc", "h2_mc") || pair("bposter0", "bposter1") ||
                                  pair("slidPoster0", "slidPoster1") || pair("lightPoster0", "lightPoster1");
        if (!hasTerminals) return;
        if (e.isZuHe()) {
            if (std::ranges::find(mZuheCompArr, &e) == mZuheCompArr.end()) mZuheCompArr.push_back(&e);
            for (Elem* part : e.zuheCompArr())
                if (part) out.push_back(part);
            return;
        }
        out.push_back(&e);
    });
}

void Elect_Update::cacu_AllElecComp() {
    int64_t mark = mTimed ? now() : 0;
    mElecAndArr.clear();
    mGateStates.clear();
    mHuiCount = 0;
    getAll_comp(mAllCompArr);
    lap(mTimed, mark, mTimings.collect);
    mIsFirCacu = true;
    mGatesSettled = false;
    mPasses = 1;
    mUnsolvedCapacitors.clear();
    cacu();
    caculate_huiArr();
}

Elect_Update::Elem* Elect_Update::studentSupplyOf(Elem* e) {
    // A supply's first part: the part between its "bposter0" and another post.
    if (e->kind() != Kind::BaseElecResistance) return nullptr;
    auto* supply = static_cast<circuit::experimentalapparatus::electricity::BaseElecResistance*>(e)->zuheBox;
    if (!supply || supply->kind() != Kind::ElecPowerStudent) return nullptr;
    const auto post = e->posterMember("bposter0");
    return post.sprite && post.sprite->name() == "bposter0" ? supply : nullptr;
}

bool Elect_Update::inMode1(Elem* supply) {
    return supply && supply->field(Field::power_mode) == 1;
}

void Elect_Update::cacu() {
    int64_t mark = mTimed ? now() : 0;
    mCollected.assign(mAllCompArr.begin(), mAllCompArr.end());
    indexCollection();
    // Every pass starts from potential 0: the gates took what they needed of
    // the last pass's potentials before it.
    for (Elem* e : mAllCompArr)
        for (Terminal* t : terminalsOf(e))
            t->Un = 0;
    for (Elem* e : mAllCompArr) {
        if (Elem* supply = studentSupplyOf(e); inMode1(supply)) supply->stop_jp();
        if (e->kind() == Kind::Capacitance) {
            e->stopCharge();
            e->setField(Field::Vu, 0);
            e->setField(Field::has_set_Vu, 0);
        }
        e->valid = false;
    }
    mDelCompArr.clear();
    mCapacitanceArr.clear();
    mElecPowerStudentArr.clear();
    mSuojianDelBindingerArr.clear();
    mElecAndArr.clear();
    suojian();
    lap(mTimed, mark, mTimings.reduce);
    // Fewer than four members cannot hold a loop of source, load and two
    // wires, unless a wire closes one across an apparatus's own terminals.
    if (mAllCompArr.size() < 4 && !anyBridge(mAllCompArr)) return;
    for (Elem* e : mAllCompArr) {
        e->valid = true;
        Elem* supply = studentSupplyOf(e);
        if (inMode1(supply)) supply->start_jp();
        if (e->kind() == Kind::Capacitance) {
            e->Resistance = kCapacitorMeasureOhm;
            mCapacitanceArr.push_back(e);
        }
        if (supply) mElecPowerStudentArr.push_back(supply);
    }
    cac_huilu();
    lap(mTimed, mark, mTimings.group);
}

void Elect_Update::buildGroups(bool measuring) {
    mRecordCount = 0;
    for (size_t g = 0; g < mHuiCount; ++g) {
        int64_t mark = mTimed ? now() : 0;
        if (mRecords.size() <= mRecordCount) mRecords.emplace_back();
        GroupRecord& record = mRecords[mRecordCount++];
        createNode(g, record.nodeArr);
        createBranch(g, record.nodeArr, record.branchArr);
        lap(mTimed, mark, mTimings.build);
        if (measuring) {
            mGateMeasuring = true;
            measureGroup(record);
            mGateMeasuring = false;
        } else {
            cacu_node_branch(record);
        }
        lap(mTimed, mark, mTimings.solve);
    }
}

void Elect_Update::caculate_huiArr() {
    // Every solve of a recompute may be its last, so the capacitors' measuring
    // terms hold in all of them.
    mCapacitorPass = true;
    // With gates on the bench a pass only measures their inputs' levels, and
    // passes follow until no gate changes what it joins: a gate fed by another
    // reads that gate's output a pass after it settled. Then the settled
    // circuit hands out its results, so no apparatus ever sees a state the
    // gates have not settled on: the last pass's groups are solved again, or,
    // when a gate leaves alone an input with a single wire, a last pass takes
    // that wire out first. Gates only ever pass a level on, so the chain
    // settles within one pass per gate; the bound stops two equal levels that
    // a short drags apart from taking turns.
    for (;;) {
        const bool measuring = !mElecAndArr.empty() && !mGatesSettled;
        buildGroups(measuring);
        if (!measuring) break;
        mIsFirCacu = false;
        const bool changed = decideGates();
        if (!changed && !lonelyInputs()) {
            for (size_t r = 0; r < mRecordCount; ++r)
                cacu_node_branch(mRecords[r]);
            break;
        }
        if (!changed || mPasses > mElecAndArr.size() + 1) mGatesSettled = true;
        ++mPasses;
        mAllCompArr.clear();
        mHuiCount = 0;
        getAll_comp(mAllCompArr);
        cacu();
    }
    mIsFirCacu = false;
    endCapacitorPass();
}

void Elect_Update::endCapacitorPass() {
    mCapacitorPass = false;
    // A charge restarts from where the capacitor stands towards the target
    // just measured, unless its circuit is as it was when the charge began:
    // then it runs on as if never stopped, so a change elsewhere on the bench,
    // such as the alternating output's step on every frame, leaves it alone.
    for (Elem* c : mCapacitanceArr) {
        if (unsolved(c)) continue;
        const GroupRecord* record = recordOf(c);
        ChargeRecord& charge = chargeRecordOf(c);
        const bool asBefore = record && charge.started != 0 && charge.started + 1 == mRecomputes &&
                              sameCircuit(charge, *record);
        if (!asBefore || !c->resumeCharge()) {
            c->startCharge();
            keepCircuit(charge, record);
        }
        charge.started = mRecomputes;
    }
    for (size_t r = 0; r < mRecordCount; ++r)
        for (Branch& b : mRecords[r].branchArr)
            if (b.elecComp->kind() == Kind::Capacitance) b.resistance = kCapacitorChargeOhm;
    // The measuring solve handed its group nothing: its read-outs come from
    // the capacitors at their present voltage, as a charging step would hand
    // them out, so they stand whatever recomputes the bench and also once a
    // capacitor has settled and its steps no longer solve.
    for (size_t r = 0; r < mRecordCount; ++r) {
        const GroupRecord& record = mRecords[r];
        if (!holdsCapacitor(record)) continue;
        bool solvable = true;
        for (const Branch& b : record.branchArr)
            solvable = solvable && !unsolved(b.elecComp);
        if (solvable) cacu_node_branch(mRecords[r]);
    }
}

bool Elect_Update::holdsCapacitor(const GroupRecord& record) {
    for (const Branch& b : record.branchArr)
        if (b.elecComp->kind() == Kind::Capacitance) return true;
    return false;
}

bool Elect_Update::quietsSupplies(const GroupRecord& record) const {
    return mCapacitorPass && holdsCapacitor(record);
}

bool Elect_Update::unsolved(const Elem* capacitor) const {
    return std::ranges::find(mUnsolvedCapacitors, capacitor) != mUnsolvedCapacitors.end();
}

Elect_Update::MeasuredRow Elect_Update::measuredRow(const Branch& b) {
    const bool moves = b.elecComp->kind() == Kind::Capacitance || inMode1(studentSupplyOf(b.elecComp));
    return {b.startNodeFlag, b.endNodeFlag, b.resistance, moves ? 0 : b.voltageSource,
            b.currentSource, b.elecComp};
}

Elect_Update::ChargeRecord& Elect_Update::chargeRecordOf(Elem* capacitor) {
    ChargeRecord* spare = nullptr;
    for (ChargeRecord& charge : mCharges) {
        if (charge.capacitor == capacitor && !charge.life.expired()) return charge;
        if (!spare && (charge.capacitor == capacitor || charge.life.expired())) spare = &charge;
    }
    // A capacitor gone from the bench leaves its record to the next.
    ChargeRecord& charge = spare ? *spare : mCharges.emplace_back();
    charge.capacitor = capacitor;
    charge.life = capacitor->lifeToken();
    charge.started = 0;
    charge.rows.clear();
    return charge;
}

const Elect_Update::GroupRecord* Elect_Update::recordOf(const Elem* e) const {
    for (size_t r = 0; r < mRecordCount; ++r)
        for (const Branch& b : mRecords[r].branchArr)
            if (b.elecComp == e) return &mRecords[r];
    return nullptr;
}

bool Elect_Update::sameCircuit(const ChargeRecord& charge, const GroupRecord& record) {
    if (charge.rows.size() != record.branchArr.size()) return false;
    for (size_t i = 0; i < charge.rows.size(); ++i)
        if (!(charge.rows[i] == measuredRow(record.branchArr[i]))) return false;
    return true;
}

void Elect_Update::keepCircuit(ChargeRecord& charge, const GroupRecord* record) {
    charge.rows.clear();
    if (!record) return;
    for (const Branch& b : record->branchArr)
        charge.rows.push_back(measuredRow(b));
}

const solver::ElecSolution* Elect_Update::solveRows(const GroupRecord& record) {
    const bool quietSupplies = quietsSupplies(record);
    mEleCore.clear();
    mEleCore.setHead(static_cast<int32_t>(record.branchArr.size()));
    mSolvedWithSource = false;
    for (const Branch& b : record.branchArr) {
        double source = b.voltageSource;
        // The gates read their inputs as the same posts drive them on direct
        // current: on the alternating output's other half the return post
        // stands highest, and a low input joined to it through a load would
        // read high on every other frame.
        if (inMode1(studentSupplyOf(b.elecComp))) {
            if (quietSupplies)
                source = 0;
            else if (mGateMeasuring)
                source = std::fabs(source);
        }
        mSolvedWithSource = mSolvedWithSource || source != 0 || b.currentSource != 0;
        mEleCore.appendRow(b.branchFlag, b.startNodeFlag, b.endNodeFlag, b.resistance, source,
                           b.currentSource);
    }
    return mEleCore.calcCircuit();
}

bool Elect_Update::switchDiodes(GroupRecord& record, const solver::ElecSolution& solution, bool apply) {
    bool changed = false;
    for (size_t i = 0; i < record.branchArr.size(); ++i) {
        Branch& b = record.branchArr[i];
        Elem* d = b.elecComp;
        if (!d->declaresField(Field::isElecTwo) || d->field(Field::isElecTwo) == 0) continue;
        const double current = solution.Ib[i];
        double next = d->Resistance;
        if (d->Resistance < 1 && current < 0)
            next = d->field(Field::resMax);
        else if (d->Resistance > 1 && current > 0)
            next = d->field(Field::resMin);
        if (next == d->Resistance) continue;
        changed = true;
        if (!apply) continue;
        d->Resistance = next;
        // Every branch of this diode carries the new state.
        for (Branch& other : record.branchArr)
            if (other.elecComp == d) other.resistance = next;
    }
    return changed;
}

void Elect_Update::writePotentials(GroupRecord& record, const solver::ElecSolution& solution) {
    // Potentials follow the core's node list: a node no branch uses has none
    // and keeps 0.
    mNodeUsed.assign(record.nodeArr.size(), 0);
    const auto& notes = mEleCore.allNotes();
    for (size_t i = 0; i < notes.size() && i < solution.Un.size(); ++i) {
        const int32_t number = notes[i];
        if (number < 0 || static_cast<size_t>(number) >= record.nodeArr.size()) continue;
        mNodeUsed[number] = 1;
        if (Terminal* t = record.nodeArr[number].bindinger) t->Un = solution.Un[i];
    }
    for (size_t n = 0; n < record.nodeArr.size(); ++n)
        if (!mNodeUsed[n] && record.nodeArr[n].bindinger) record.nodeArr[n].bindinger->Un = 0;
}

void Elect_Update::handOutResults(GroupRecord& record, const solver::ElecSolution& solution) {
    // A group driven by the supply's alternating output changes sign on every
    // frame: the energy meters take the magnitude.
    bool holdsCapacitor = false, alternating = false;
    for (const Branch& b : record.branchArr) {
        holdsCapacitor = holdsCapacitor || b.elecComp->kind() == Kind::Capacitance;
        alternating = alternating || inMode1(studentSupplyOf(b.elecComp));
    }
    const bool measuring = holdsCapacitor && mCapacitorPass;
    for (size_t i = 0; i < record.branchArr.size(); ++i) {
        Elem* e = record.branchArr[i].elecComp;
        const double u = solution.Ub[i];
        const double current = solution.Ib[i];
        if (measuring) {
            // Only the capacitors learn their target; read-outs wait for the
            // first charging step.
            if (e->kind() == Kind::Capacitance && e->field(Field::has_set_Vu) == 0) {
                e->setField(Field::Vu, u);
                e->setField(Field::has_set_Vu, 1);
            }
            continue;
        }
        if (e->declaresField(Field::alternating)) e->setField(Field::alternating, alternating ? 1 : 0);
        if (e->declares(Member::setWorkPower)) e->setWorkPower(u);
        if (e->declares(Member::setWorkElec)) e->setWorkElec(current);
        if (e->kind() == Kind::UniversalMetre && e->field(Field::mode) == 2) {
            // The voltage across the sockets over the current the meter's own
            // source drives is the outside resistance: the meter's 0.001 ohm
            // lies behind the sockets and is not in it.
            const double d = current != 0 && !std::isnan(current) ? current : 1e-6;
            e->setWorkRes(std::fabs(u / d));
        }
    }
}

void Elect_Update::callCompoundOwners(const GroupRecord& record) {
    mOwners.clear();
    for (const Branch& b : record.branchArr) {
        if (b.elecComp->kind() != Kind::BaseElecResistance) continue;
        Elem* owner =
            static_cast<circuit::experimentalapparatus::electricity::BaseElecResistance*>(b.elecComp)
                ->zuheBox;
        if (owner && std::ranges::find(mOwners, owner) == mOwners.end()) mOwners.push_back(owner);
    }
    for (Elem* owner : mOwners)
        if (owner->declares(Member::caculateBranchOver)) owner->caculateBranchOver();
}

const solver::ElecSolution* Elect_Update::settle(GroupRecord& record) {
    size_t diodes = 0;
    for (const Branch& b : record.branchArr)
        if (b.elecComp->declaresField(Field::isElecTwo) && b.elecComp->field(Field::isElecTwo) != 0) ++diodes;
    // One switch per diode settles a single diode; the bound stops a group
    // whose diodes keep each other switching.
    const size_t bound = 2 * diodes + 2;
    const solver::ElecSolution* solution = nullptr;
    for (size_t solves = 1;; ++solves) {
        solution = solveRows(record);
        if (!solution || solution->isError) break;
        if (!switchDiodes(record, *solution, solves < bound)) break;
        if (solves >= bound) {
            trace("diodes did not settle; the last solve stands");
            break;
        }
    }
    return solution;
}

void Elect_Update::measureGroup(GroupRecord& record) {
    const solver::ElecSolution* solution = settle(record);
    if (!solution || solution->isError) return;
    writePotentials(record, *solution);
    noteGateLevels(record);
}

void Elect_Update::cacu_node_branch(GroupRecord& record) {
    const solver::ElecSolution* solution = settle(record);
    if (solution && solution->isError) {
        // An unsolvable group keeps its reset values, and its capacitors do
        // not start charging from a target nobody measured.
        if (util::TraceChannel::enabled())
            util::TraceChannel::write("group not solved: " + std::string(solution->errorMes));
        for (const Branch& b : record.branchArr)
            if (b.elecComp->kind() == Kind::Capacitance) mUnsolvedCapacitors.push_back(b.elecComp);
    } else if (solution) {
        writePotentials(record, *solution);
        handOutResults(record, *solution);
    }
    callCompoundOwners(record);
}

bool Elect_Update::alive(const GroupRecord& record) {
    for (const Node& n : record.nodeArr)
        if (n.life.expired()) return false;
    for (const Branch& b : record.branchArr)
        if (b.life.expired()) return false;
    return true;
}

void Elect_Update::update_power(Elem* x_com, bool) {
    // Inside a recompute or a hold the step is moot: every group is about to
    // be solved anew.
    if (mBusy || mHolds > 0) return;
    mBusy = true;
    updateGroupOf(x_com);
    mBusy = false;
    showResults(benchOf(x_com));
}

void Elect_Update::updateGroupOf(Elem* x_com) {
    for (size_t r = 0; r < mRecordCount; ++r) {
        GroupRecord& record = mRecords[r];
        bool found = false;
        for (Branch& b : record.branchArr)
            if (b.elecComp == x_com) {
                b.voltageSource = x_com->Power;
                found = true;
            }
        if (!found) continue;
        if (!record.nodeArr.empty() && !record.branchArr.empty() && alive(record)) cacu_node_branch(record);
        return;
    }
}

} // namespace circuit
