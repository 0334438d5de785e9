#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"

#include <cmath>
#include <memory>
#include <string>

namespace circuit::experimentalapparatus::electricity {

// What the AND and the OR gate share: two inputs, an output and a hub that the
// solver joins to the wired terminals. The logic lives in the solver; a gate
// only shows its symbol and carries the hub and the three hub resistances.
//
// Ownership: the gate owns its hub record, made directly so that no wire end
// can bind to it; the hub's group list points at the gate's own terminals.
class ElecLogicGate : public BASEElectricity {
  public:
    bool declaresField(Field f) const override;
    double field(Field f) const override;
    void setField(Field f, double value) override;

    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    utils::DynamicSpritePtr bposter2;
    utils::DynamicSpritePtr bposter3;
    double resistance0 = NAN;
    double resistance1 = NAN;
    double resistance2 = NAN;

  protected:
    // `key` the atlas key, `embedded` the embedded atlas pair's name.
    ElecLogicGate(const char* layout, const std::string& key, const std::string& embedded);

  private:
    std::shared_ptr<Terminal> mHub;
};

} // namespace circuit::experimentalapparatus::electricity
