#include "circuit/experimentalapparatus/electricity/InlandAmpereMeter.h"

#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"
#include "platform/lang/ClassInfo.h"
#include "scene/display/Image.h"
#include "shell/TextureStr.h"

namespace circuit::experimentalapparatus::electricity {

namespace {

constexpr double kAmmeterRestAngle = -0.41887902047863906;

} // namespace

InlandAmpereMeter::InlandAmpereMeter()
    : InlandMeterBase(shell::TextureStr::INLAND_AMPERE_METER, 0.01, 0.04, "A") {
    pointer->setRotation(kAmmeterRestAngle);
}

platform::lang::ClassInfo& InlandAmpereMeter::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::InlandAmpereMeter",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void InlandAmpereMeter::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<InlandAmpereMeter>(); });
}

double InlandAmpereMeter::restAngle() const {
    return kAmmeterRestAngle;
}

// `bar1_` runs from the common terminal to the low-range one, so U1 is
// positive for a current that enters at "−"; the marked way in is a range
// terminal.
double InlandAmpereMeter::reading(double u1, double) const {
    return -u1 / bar1_->Resistance;
}

// The divisors are the dial's calibration, not the ranges.
void InlandAmpereMeter::show(double i, bool high) {
    turnNeedle(i / (high ? 2.38 : 0.46) + kAmmeterRestAngle, 0.2);
    const bool over = high ? (i >= 3 || i <= -1) : (i >= 0.6 || i <= -0.2);
    if (!over) return;
    burnDown("right");
    turnNeedle(kAmmeterRestAngle, 0.2);
}

} // namespace circuit::experimentalapparatus::electricity
