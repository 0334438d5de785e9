/*
 * Moves a capacitor's voltage in steps from V0 towards Vu and hands it to the circuit as Power. Vu
 * comes in through setField(), startCharge() fixes the time scale, and a permanent frame listener
 * makes the steps while mCharging is set. stopCharge() takes the voltage reached as the next start
 * but also keeps the ends of the broken-off curve, which resumeCharge() can take up again.
 */
#include "circuit/experimentalapparatus/electricity/Capacitance.h"

#include "circuit/experimentalapparatus/electricity/ApparatusAtlas.h"
#include "circuit/experimentalapparatus/electricity/ApparatusCategory.h"
#include "platform/lang/ClassInfo.h"
#include "scene/display/Image.h"
#include "scene/events/Event.h"

namespace circuit::experimentalapparatus::electricity {

namespace {

// The posts stand on the feet of the legs, where the picture draws them: a
// bound wire end goes to its post's point.
constexpr const char* kCapacitanceLayout =
    R"({"proSet":{"x":17,"y":-7,"pivotX":13.35,"pivotY":20.3,"ww":26.7,"hh":20.3},)"
    R"("bg":{"x":0,"y":0,"pivotX":0,"pivotY":0,"ww":66,"hh":97},)"
    R"("bposter1":{"x":62,"y":91.6,"pivotX":11.25,"pivotY":11,"ww":23.05,"hh":22},)"
    R"("bposter0":{"x":4,"y":91.6,"pivotX":11.25,"pivotY":11,"ww":23.05,"hh":22}})";

// Model time of one charging step.
constexpr double kStepTime = 0.01;
// Closer than this to the target, a step no longer re-solves the circuit.
constexpr double kSettled = 1e-6;

} // namespace

Capacitance::Capacitance() {
    nameTerminal("bposter0", bposter0);
    nameTerminal("bposter1", bposter1);
    nameLayout("bg", mBody);
    setCategory(ApparatusCategory::isWorker);
    xyMessage = kCapacitanceLayout;
    ApparatusAtlas atlas("CAPACITANCE", "Capacitance");
    bposter0 = atlas.poster("bposter0", "bposter0");
    bposter1 = atlas.poster("bposter1", "bposter1");
    bposter0->bindinger = addBinPoster(bposter0, "bposter0");
    bposter1->bindinger = addBinPoster(bposter1, "bposter1");
    mBody = atlas.image("bg");
    addChild(mBody);
    addChild(bposter0);
    addChild(bposter1);
    updateXY();
    mStep = platform::lang::Function::bind(this, &Capacitance::onFrame);
    addEventListener(scene::events::Event::ENTER_FRAME, mStep);
}

platform::lang::ClassInfo& Capacitance::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::Capacitance",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void Capacitance::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<Capacitance>(); });
}

double Capacitance::field(Field f) const {
    if (f == Field::Vu) return Vu;
    if (f == Field::has_set_Vu) return has_set_Vu ? 1 : 0;
    return 0;
}

// Fields other than these two are ignored, and a nonzero value sets the flag.
void Capacitance::setField(Field f, double value) {
    if (f == Field::Vu) Vu = value;
    if (f == Field::has_set_Vu) has_set_Vu = value != 0;
}

void Capacitance::startCharge() {
    mInterrupted = false;
    // V0 is NaN when stopCharge() ran before the first step, since it copies a Vt that is still
    // unset. The charge then starts from 0.
    if (std::isnan(V0)) {
        V0 = 0;
        numInd_ = 0;
    }
    time_ = 0;
    const double V = std::fabs(Vu) > std::fabs(V0) ? Vu : V0;
    // Makes the time constant cacuR_ * C equal to |V| / 5, with V the larger in size of start and
    // target. From 0 to 5 with C = 100, cacuR_ is 5 / 500 = 0.01 and the constant is 1.
    cacuR_ = std::fabs(V / (C * 5));
    mCharging = true;
}

void Capacitance::stopCharge() {
    // A recompute may stop a charge several times (once a pass); the first
    // stop is the one that interrupted it.
    if (mCharging) {
        mInterrupted = true;
        mInterruptedV0 = V0;
        mInterruptedVu = Vu;
    }
    // The next startCharge() begins at the voltage reached. This must follow the copy above, which
    // needs the old V0.
    V0 = Vt;
    mCharging = false;
}

bool Capacitance::resumeCharge() {
    if (!mInterrupted) return false;
    mInterrupted = false;
    // A stop leaves time_ and cacuR_ alone, so with the old ends back the same curve goes on from
    // where it was. startCharge() would begin a new one at time 0.
    V0 = mInterruptedV0;
    Vu = mInterruptedVu;
    mCharging = true;
    return true;
}

void Capacitance::onFrame(const scene::events::EventPtr& e) {
    if (mCharging) enterFrameHandle(e);
}

void Capacitance::enterFrameHandle(const scene::events::EventPtr&) {
    if (++numInd_ != 2) return;
    numInd_ = 0;
    time_ += kStepTime;
    // Share of the gap still left. With a time constant of 1 the first step gives k = exp(-0.01) =
    // 0.990, so a charge from 0 to 5 reaches about 0.05. With both ends at 0, cacuR_ is 0, the
    // exponent is minus infinity and k is 0, so Vt is 0.
    const double k = std::exp(-time_ / (cacuR_ * C));
    // A NaN Vu fails both comparisons and the one before update_power() too, so Vt stays as it was
    // and no re-solve follows.
    if (Vu > V0)
        Vt = V0 + (Vu - V0) * (1 - k);
    else if (Vu <= V0)
        Vt = Vu + (V0 - Vu) * k;
    Power = Vt;
    // Stands last because a recompute can stop the charge, which rewrites V0 and the flags used
    // above. Once settled, the steps go on without re-solving until the charge is stopped.
    if (std::fabs(Power - Vu) > kSettled) update_power();
}

void Capacitance::removed(const scene::events::EventPtr& e) {
    // Unlike stopCharge(), this records no curve to resume and leaves V0 unchanged.
    mCharging = false;
    BASEElectricity::removed(e);
}

} // namespace circuit::experimentalapparatus::electricity
