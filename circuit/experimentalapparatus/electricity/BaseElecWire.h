#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"

namespace circuit::experimentalapparatus::electricity {

// A conductor element of a compound apparatus: two never-shown terminal sprites
// of its own, joined to two of its owner's terminals. It owns its two terminals.
class BaseElecWire : public BASEElectricity {
  public:
    BaseElecWire();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::BaseElecWire; }

    // Joins this element's ends to the terminals of the two sprites, both ways.
    // TypeError (null object) for a sprite without a terminal.
    void set_bindingers(const scene::display::DisplayObjectPtr& bposter0_,
                        const scene::display::DisplayObjectPtr& bposter1_);

    const utils::DynamicSpritePtr bposter0;
    const utils::DynamicSpritePtr bposter1;

  private:
    std::shared_ptr<Terminal> mTerminal0;
    std::shared_ptr<Terminal> mTerminal1;
};

} // namespace circuit::experimentalapparatus::electricity
