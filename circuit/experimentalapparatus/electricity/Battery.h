/*
 * Declares a battery that acts both as a circuit element and as a pair of power terminals. Its
 * voltage lives in the inherited Power, while the label and numIndex show and save the same
 * choice; deassignData() is where the three are brought together.
 */
#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/IPowerTerminals.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "shell/base/ZvLabel.h"

#include <cstdint>

namespace circuit::experimentalapparatus::electricity {

// The battery box whose voltage the student picks from five options; a source
// branch from `bposter0` (positive) to `bposter1` for the solver.
class Battery : public BASEElectricity, public IPowerTerminals {
  public:
    Battery();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::Battery; }
    bool declares(Member member) const override;
    std::vector<const scene::display::DisplayObject*> readOuts() const override;

    scene::display::DisplayObjectPtr get_anode() override { return bposter1; }
    scene::display::DisplayObjectPtr get_negative() override { return bposter0; }

    void deassignData(const platform::lang::Value& dat, bool forData = false) override;
    void bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) override;
    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;

    // Null until the constructor body takes the posts from the atlas. Each post refers to its
    // terminal weakly through bindinger, so that link has to be locked before use.
    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    std::shared_ptr<shell::base::ZvLabel> label;
    // Index of the current choice, looked up from the label's text on each deassignData() and
    // written out by getData().
    uint32_t numIndex = 0;

  private:
    scene::display::DisplayObjectPtr mBody;
};

} // namespace circuit::experimentalapparatus::electricity
