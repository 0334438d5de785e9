#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/NeedleMeter.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "shell/base/ZvLabel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace circuit::experimentalapparatus::electricity {

// The needle voltmeter of three ranges: a 1 MΩ branch for the solver whose
// needle runs from a third of the range below zero to the full range, holds at
// full scale up to `over_power` times the range and burns out beyond it, or
// below minus a third, until repaired.
class ElecVoltmeter : public BASEElectricity {
  public:
    ElecVoltmeter();
    ~ElecVoltmeter() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecVoltmeter; }
    bool declares(Member member) const override;
    std::vector<const scene::display::DisplayObject*> readOuts() const override;

    void deassignData(const platform::lang::Value& dat, bool forData = false) override;
    void setWorkPower(double n) override;
    void setLineRota(double lor = 0);
    // The guard: burns once.
    void burnDown(const std::string& dir = "right");
    // The burn itself.
    void doBurnDown(const std::string& dir = "right");
    void bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) override;
    void repairE() override;
    void reContent() override {}
    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;

    // The full-scale voltage of the range in use. A typed range keeps its
    // fraction: the range shown ("0~2.5V") is the range the needle works with.
    double powerV = 3;
    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    std::shared_ptr<scene::display::Image> line;
    std::shared_ptr<scene::display::Image> limit;
    double maxAngle = 0;
    std::shared_ptr<shell::base::ZvLabel> title;
    double qsR = 0;
    bool firstAdd = true;
    std::shared_ptr<shell::base::ZvLabel> label;
    std::shared_ptr<scene::display::Image> hafCir;
    double tempRo = 0;
    uint32_t numIndex = 0;
    std::shared_ptr<scene::display::Image> bg;
    // The needle's swings, the burn-out clip and the tap hint.
    std::unique_ptr<NeedleMeter> needlePart;
    scene::display::DisplayObjectPtr burntHint() const override;

  protected:
    void removed(const scene::events::EventPtr& e) override;
};

} // namespace circuit::experimentalapparatus::electricity
