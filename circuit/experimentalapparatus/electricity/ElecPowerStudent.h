#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/electricity/BaseElecResistance.h"
#include "circuit/experimentalapparatus/electricity/IPowerTerminals.h"
#include "circuit/experimentalapparatus/interfaces/IPowerSupplyBinding.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "gesture/Forward.h"
#include "platform/geom/Point.h"
#include "platform/lang/Function.h"
#include "shell/base/ZvLabel.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace scene::display {
class MovieClip;
}

namespace circuit::experimentalapparatus::electricity {

// The student power supply: a knob sets 0-20 V direct or 0-240 V alternating
// output, the row of terminals the student wires picks which. It is a compound
// apparatus: `bar1_` (bposter0 to bposter1) is the output every wire binds to,
// and the rows trade places when the upper (direct) row is wired; `bar2_`
// never has a wire of its own. The power button opens and closes `bar1_`; in the
// alternating mode the output changes sign on every frame.
class ElecPowerStudent : public BASEElectricity,
                         public IPowerTerminals,
                         public interfaces::IPowerSupplyBinding {
  public:
    ElecPowerStudent();
    ~ElecPowerStudent() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecPowerStudent; }
    std::vector<const scene::display::DisplayObject*> readOuts() const override;
    bool declaresField(Field f) const override { return f == Field::power_mode; }
    double field(Field f) const override { return f == Field::power_mode ? power_mode : 0; }
    void setField(Field f, double value) override {
        if (f == Field::power_mode) power_mode = static_cast<int32_t>(value);
    }
    bool isZuHe() const override { return true; }
    std::span<const RaisedControl> raisedControls() const override { return mRaised; }
    const std::vector<BASEElectricity*>& zuheCompArr() const override { return mZuheCompArr; }

    double validPower() const { return _validPower; }
    void setValidPower(double value);

    void start_jp() override;
    void stop_jp() override;
    bool stepping() const { return mStepping; }
    // One output step: the next value of the output, then a re-solve.
    void timerHandle(const scene::events::EventPtr& e = nullptr);
    void open_jiao();
    void check_blank(const scene::events::EventPtr& e = nullptr);
    void powobClick(const scene::events::EventPtr& e);

    // The binding rules' members.
    std::string get_group(Terminal* x_bindinger) override;
    Terminal* qie(const std::string& x_where, Terminal* x_bindinger) override;
    bool lHave() const override { return mLHave; }
    bool rHave() const override { return mRHave; }
    bool isFan() const override { return mIsFan; }

    scene::display::DisplayObjectPtr get_anode() override { return anode; }
    scene::display::DisplayObjectPtr get_negative() override { return negative; }

    // On the bench, an unwired supply is recorded as its next frame settles it.
    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;

    std::array<platform::geom::Point, 4> def_x_arr;
    int32_t power_mode = 0;
    bool power_open = false;
    std::array<double, 3> rangle_arr{std::numbers::pi, 20, 240};
    double now_ro = 0;
    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    utils::DynamicSpritePtr bposter2;
    utils::DynamicSpritePtr bposter3;
    std::shared_ptr<scene::display::Image> ros;
    std::shared_ptr<shell::base::ZvLabel> showt;
    std::shared_ptr<shell::base::ZvLabel> mt;
    std::shared_ptr<gesture::data::PanGesture> rosPan;
    std::shared_ptr<scene::display::Image> limit;
    std::shared_ptr<scene::display::Image> gai;
    double downAng = NAN;
    double upperLimit = 0;
    double lowLimit = 0;
    double maxValue = 0;
    scene::display::DisplayObjectPtr anode;
    scene::display::DisplayObjectPtr negative;
    std::shared_ptr<BaseElecResistance> bar1_;
    std::shared_ptr<BaseElecResistance> bar2_;
    std::shared_ptr<scene::display::MovieClip> powobM;
    bool flagT = false;
    std::array<double, 2> maxPowerArr{0, 0};

  protected:
    void removed(const scene::events::EventPtr& e) override;

  private:
    void rosBegan(const std::shared_ptr<gesture::events::VornGestureEvent>& e);
    void rosChange(const std::shared_ptr<gesture::events::VornGestureEvent>& e);
    void rosEnd(const std::shared_ptr<gesture::events::VornGestureEvent>& e);
    // The angle of the knob's current touch about the knob's centre; NaN without one.
    double touchAngle(const gesture::events::VornGestureEvent& e) const;
    // The whole volts the knob is turned to in the present range, rounded up.
    double knobVolts() const;
    std::array<utils::DynamicSprite*, 4> posts() const;
    void onFrame(const scene::events::EventPtr& e);

    double _validPower = 0;
    bool mLHave = false;
    bool mRHave = false;
    // Set by the first wire on the upper row and never reset.
    bool mIsFan = false;
    std::vector<BASEElectricity*> mZuheCompArr;
    std::array<RaisedControl, 2> mRaised;
    scene::display::DisplayObjectPtr mBody;
    // The frame listeners stay; a flag starts and stops the alternating steps,
    // so that the solver's stop and restart around every recompute allocate nothing.
    platform::lang::FunctionPtr mStep;
    platform::lang::FunctionPtr mCheck;
    bool mStepping = false;
};

} // namespace circuit::experimentalapparatus::electricity
