/*
 * Declares a battery holder that starts at 3 V and can take another voltage from saved data.
 * getData() records the layout text, Power and the label's text, and setData() puts them back
 * without moving a part or solving the circuit.
 */
#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/IPowerTerminals.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "scene/display/MovieClip.h"
#include "shell/base/ZvLabel.h"

namespace circuit::experimentalapparatus::electricity {

// A holder with two cells, 3 V; a source branch from `bposter0` (positive) to
// `bposter1` for the solver.
class BatteryHolder : public BASEElectricity, public IPowerTerminals {
  public:
    BatteryHolder();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::BatteryHolder; }
    bool declares(Member member) const override;
    std::vector<const scene::display::DisplayObject*> readOuts() const override;

    scene::display::DisplayObjectPtr get_anode() override { return bposter1; }
    scene::display::DisplayObjectPtr get_negative() override { return bposter0; }

    void bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) override;
    platform::lang::ObjectPtr getData() override;
    // Power and the label are restored independently: a saved Power of NaN leaves a new holder at
    // 3 V, while the saved text is still shown.
    void setData(const platform::lang::Value& obj) override;

    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    std::shared_ptr<shell::base::ZvLabel> label;
    // A movie clip used as a still picture; the constructor picks its frame and gives the label
    // the same width.
    std::shared_ptr<scene::display::MovieClip> powerUi;
};

} // namespace circuit::experimentalapparatus::electricity
