/*
 * Declares a resistor that adds little state to its base: the two posts, the rating label, the
 * body picture and the index of the chosen option.
 */
#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "shell/base/ZvLabel.h"

#include <cstdint>

namespace circuit::experimentalapparatus::electricity {

// The fixed resistor: one branch of `Resistance` between `bposter0` and
// `bposter1`, whose value the student picks from six options.
class ElecResistance : public BASEElectricity {
  public:
    ElecResistance();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecResistance; }
    bool declares(Member member) const override;
    std::vector<const scene::display::DisplayObject*> readOuts() const override;

    // The definition ignores `forData`: a restore and a fresh choice take the same steps.
    void deassignData(const platform::lang::Value& dat, bool forData = false) override;
    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;
    // Does nothing, yet `declares` reports the member as present.
    void reContent() override {}

    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    std::shared_ptr<shell::base::ZvLabel> label;
    // The one value this class adds to the saved record; Resistance and the label are rebuilt from
    // it on restore.
    uint32_t numIndex = 0;

  private:
    scene::display::DisplayObjectPtr mBody;
};

} // namespace circuit::experimentalapparatus::electricity
