#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/NeedleMeter.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "shell/base/ZvLabel.h"

#include <cstdint>
#include <memory>

namespace circuit::experimentalapparatus::electricity {

// The bench ammeter: a 1e-6 ohm branch whose current swings a centre-zero
// needle and shows at three decimals; four ranges; more than `over_power`
// times the range burns it out until it is repaired.
class ElecAmpereMeter : public BASEElectricity {
  public:
    ElecAmpereMeter();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecAmpereMeter; }
    bool declares(Member member) const override;
    std::vector<const scene::display::DisplayObject*> readOuts() const override;

    void setWorkElec(double n) override;
    void deassignData(const platform::lang::Value& dat, bool forData = false) override;
    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;
    void bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) override;
    void doBurnDown(std::string_view dir = "right");
    void repairE() override;
    void reContent() override {}

    // The full-scale current of the range in force.
    double fullScale() const;

    platform::lang::Value power_arr;
    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    utils::DynamicSpritePtr line;
    utils::DynamicSpritePtr circle;
    std::shared_ptr<shell::base::ZvLabel> title;
    std::shared_ptr<shell::base::ZvLabel> label;
    double maxAngle = 0;
    std::shared_ptr<scene::display::Image> limit;
    uint32_t numIndex = 0;
    std::shared_ptr<scene::display::Image> bg;
    std::unique_ptr<NeedleMeter> meter;
    scene::display::DisplayObjectPtr burntHint() const override;

  protected:
    void removed(const scene::events::EventPtr& e) override;
};

} // namespace circuit::experimentalapparatus::electricity
