#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"

#include <cmath>

namespace circuit::experimentalapparatus::electricity {

// A resistive or source element of a compound apparatus, between two of its
// owner's terminal sprites. Never shown; the solver makes it a branch of its own.
// The owner owns the part; the part only points back at its owner.
class BaseElecResistance : public BASEElectricity {
  public:
    explicit BaseElecResistance(BASEElectricity* zuheBox_ = nullptr);

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::BaseElecResistance; }
    bool declares(Member member) const override;

    void set_bposter(const scene::display::DisplayObjectPtr& bposter0_,
                     const scene::display::DisplayObjectPtr& bposter1_, double Resistance_);
    void setWorkPower(double num_) override { tempPower = num_; }
    void setWorkElec(double) override {}

    scene::display::DisplayObjectPtr bposter0;
    scene::display::DisplayObjectPtr bposter1;
    BASEElectricity* zuheBox = nullptr;
    double tempPower = NAN;
};

} // namespace circuit::experimentalapparatus::electricity
