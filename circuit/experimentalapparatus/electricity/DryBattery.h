#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "shell/base/ZvLabel.h"

namespace circuit::experimentalapparatus::electricity {

// One 1.5 V dry cell. The solver makes it a source branch from `bposter0`
// (positive) to `bposter1`; the cell itself computes nothing.
class DryBattery : public BASEElectricity {
  public:
    DryBattery();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::DryBattery; }
    std::vector<const scene::display::DisplayObject*> readOuts() const override;

    scene::display::DisplayObjectPtr get_anode() { return bposter1; }
    scene::display::DisplayObjectPtr get_negative() { return bposter0; }

    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    std::shared_ptr<shell::base::ZvLabel> label;

  private:
    void onLabelCreated();

    scene::display::DisplayObjectPtr mBody;
};

} // namespace circuit::experimentalapparatus::electricity
