#pragma once

#include "circuit/experimentalapparatus/electricity/InlandMeterBase.h"

namespace circuit::experimentalapparatus::electricity {

// The school voltmeter: 3 V between the common and the low-range terminal, 15 V
// to the high-range one; the needle turns linearly from -47 to +47 degrees.
class InlandVoltmeter : public InlandMeterBase {
  public:
    InlandVoltmeter();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::InlandVoltmeter; }
    double restAngle() const override;

    // 0 maps to -ANGLE, the full range to +ANGLE.
    double getPointRotation(double power, double maxPower) const {
        return power / maxPower * ANGLE * 2 - ANGLE;
    }

    static constexpr double ANGLE = 0.8203047484373349;
    static constexpr double VOLT_3 = 3;
    static constexpr double VOLT_15 = 15;

  protected:
    double reading(double u1, double u2) const override;
    void show(double value, bool high) override;
};

} // namespace circuit::experimentalapparatus::electricity
