#pragma once

#include "circuit/experimentalapparatus/electricity/InlandMeterBase.h"

namespace circuit::experimentalapparatus::electricity {

// The school ammeter: 0.6 A between the common and the low-range terminal, 3 A
// to the high-range one; a needle calibrated by the dial's own divisors.
class InlandAmpereMeter : public InlandMeterBase {
  public:
    InlandAmpereMeter();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::InlandAmpereMeter; }
    double restAngle() const override;

  protected:
    double reading(double u1, double u2) const override;
    void show(double value, bool high) override;
};

} // namespace circuit::experimentalapparatus::electricity
