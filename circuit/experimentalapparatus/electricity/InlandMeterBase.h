#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/NeedleMeter.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "shell/base/ZvLabel.h"
#include "shell/interfaces/ICustomPropertySet.h"

#include <memory>
#include <string>
#include <vector>

namespace circuit::experimentalapparatus::electricity {

class ApparatusAtlas;
class BaseElecResistance;
class BaseElecWire;

// The school meters' family: three terminals (common, low range, high range)
// over an internal network the solver sees instead of the meter: `bar1_` from
// the common to the low-range terminal, a conductor on to a hidden junction,
// and `bar2_` from there to the high-range terminal. After each solve the meter
// reads the parts' voltages, shows the reading rounded to hundredths (positive
// when wired as marked: in at a range terminal, out at "−"), turns the needle
// and burns out beyond its range, which opens `bar1_` until repaired.
class InlandMeterBase : public BASEElectricity, public shell::interfaces::ICustomPropertySet {
  public:
    ~InlandMeterBase() override;

    bool declares(Member member) const override;
    std::vector<const scene::display::DisplayObject*> readOuts() const override;
    bool isZuHe() const override { return true; }
    const std::vector<BASEElectricity*>& zuheCompArr() const override { return mParts; }

    std::string getPropertySetClassName() override;
    void caculateBranchOver() override;
    void reContent() override {}
    void repairE() override;
    void setData(const platform::lang::Value& obj) override;
    // The needle's angle at rest, in radians.
    virtual double restAngle() const = 0;

    // How far the case rises above the meter's origin: the band over the face
    // that holds the reading.
    static constexpr double CASE_BAND = 34;

    std::shared_ptr<scene::display::Image> skin;
    std::shared_ptr<scene::display::Image> pointer;
    std::shared_ptr<scene::display::Image> syring;
    std::shared_ptr<scene::display::Image> panel;
    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    utils::DynamicSpritePtr bposter2;
    std::shared_ptr<BaseElecResistance> bar1_;
    std::shared_ptr<BaseElecResistance> bar2_;
    std::shared_ptr<shell::base::ZvLabel> title;
    // The burn-out clip and the tap hint; the needle's 0.5 s swings.
    std::unique_ptr<NeedleMeter> needlePart;
    scene::display::DisplayObjectPtr burntHint() const override;

  protected:
    // `atlasKey` is the meter's atlas; its page and XML are embedded under the same name.
    InlandMeterBase(const char* atlasKey, double r1, double r2, const char* unit);

    // The reading from U1 and U2, the parts' last voltages.
    virtual double reading(double u1, double u2) const = 0;
    // Turns the needle to the reading and burns out beyond the range that the
    // wiring selects (`high`: the high-range terminal carries current).
    virtual void show(double value, bool high) = 0;

    void turnNeedle(double rotation, double seconds);
    // The guard: burns once.
    void burnDown(const std::string& dir = "right");
    // The burn itself.
    void doBurnDown(const std::string& dir = "right", bool _playSound = true);
    void removed(const scene::events::EventPtr& e) override;

  private:
    void poster(const ApparatusAtlas& atlas, double r1, double r2);

    std::string mUnit;
    utils::DynamicSpritePtr mJunction;
    std::shared_ptr<BaseElecWire> mConductor;
    std::vector<BASEElectricity*> mParts;
};

} // namespace circuit::experimentalapparatus::electricity
