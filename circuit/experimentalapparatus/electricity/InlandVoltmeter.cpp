#include "circuit/experimentalapparatus/electricity/InlandVoltmeter.h"

#include "platform/lang/ClassInfo.h"
#include "scene/display/Image.h"
#include "shell/TextureStr.h"

namespace circuit::experimentalapparatus::electricity {

InlandVoltmeter::InlandVoltmeter() : InlandMeterBase(shell::TextureStr::INLAND_VOLTMETER, 1000, 1000, "V") {
    pointer->setRotation(-ANGLE);
}

platform::lang::ClassInfo& InlandVoltmeter::staticClassInfo() {
    static platform::lang::ClassInfo info("experimentalApparatus.Electricity::InlandVoltmeter",
                                          &BASEElectricity::staticClassInfo());
    return info;
}

void InlandVoltmeter::registerClass() {
    staticClassInfo().setFactory([] { return std::make_shared<InlandVoltmeter>(); });
}

double InlandVoltmeter::restAngle() const {
    return -ANGLE;
}

// U1 + U2 is the common terminal's potential over the range terminal's; the
// marked way round puts the range terminal on the + side.
double InlandVoltmeter::reading(double u1, double u2) const {
    return u1 == 0 ? 0 : -(u1 + u2);
}

void InlandVoltmeter::show(double u, bool high) {
    if (high) {
        turnNeedle(getPointRotation(u, VOLT_15), 0.2);
        if (u >= 15) {
            burnDown("right");
            turnNeedle(-ANGLE, 0.2);
        } else if (u <= 0) {
            // Wired across the two range terminals alone the common part
            // carries nothing: the reading is 0 and the meter burns.
            burnDown("right");
            turnNeedle(-0.8726646259971648, 0.2);
        }
        return;
    }
    turnNeedle(getPointRotation(u, VOLT_3), 0.2);
    if (u >= 3 || u < 0) {
        burnDown("right");
        turnNeedle(-ANGLE, 0.2);
    }
}

} // namespace circuit::experimentalapparatus::electricity
