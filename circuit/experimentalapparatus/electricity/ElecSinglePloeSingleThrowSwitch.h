#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "gesture/Forward.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"

#include <array>
#include <limits>
#include <numbers>

namespace circuit::experimentalapparatus::electricity {

// The knife switch: a branch of 1e-6 ohm between `bposter0` and `bposter1`
// that the solver leaves out while `isBreak` is set. A tap on the blade's
// handle flips it and swings the blade there in 0.3 s; a pan swings the blade
// with the finger, and the blade's angle decides the state at every step.
class ElecSinglePloeSingleThrowSwitch : public BASEElectricity {
  public:
    ElecSinglePloeSingleThrowSwitch();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecSinglePloeSingleThrowSwitch; }
    bool declares(Member member) const override;
    std::span<const RaisedControl> raisedControls() const override { return mRaised; }

    void onTapRecognized(const std::shared_ptr<gesture::events::VornGestureEvent>& event);
    void panBegin(const std::shared_ptr<gesture::events::VornGestureEvent>& event);
    void panChange(const std::shared_ptr<gesture::events::VornGestureEvent>& event);
    void panEnd(const std::shared_ptr<gesture::events::VornGestureEvent>& event);
    // Puts the blade at `ang` (held within [openAng, 0]) and derives the state
    // from it: open at -0.15 rad or higher. Re-solves every time.
    void updata(double ang);
    void bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) override;
    // "rotation" is where the blade comes to rest: a tap's swing still under
    // way is recorded at its end, the state the switch is already in.
    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;

    static constexpr double kOpenThreshold = -0.15;
    static constexpr double kTweenSeconds = 0.3;

    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    std::shared_ptr<scene::display::Sprite> ganMc = std::make_shared<scene::display::Sprite>();
    std::shared_ptr<scene::display::Quad> btn;
    // The handle's part of the blade's picture, drawn again over the wires
    // lying on it; touches pass it to `btn` under it.
    std::shared_ptr<scene::display::Image> grip;
    std::shared_ptr<gesture::data::TapGesture> tapClick;
    double openAng = -std::numbers::pi / 6;
    double downRota = std::numeric_limits<double>::quiet_NaN();
    double downAng = std::numeric_limits<double>::quiet_NaN();

  protected:
    void removed(const scene::events::EventPtr& e) override;

  private:
    // The handle: a closed blade lays it under the clip and cord of a wire
    // on the right post, and there it must still open the switch.
    std::array<RaisedControl, 1> mRaised;
    // The finger's angle about the hinge, or NaN without a touch.
    double fingerAngle(const gesture::events::VornGestureEvent& event) const;
    // The blade's rotation once a tap's swing has ended.
    double restingRotation() const;
};

} // namespace circuit::experimentalapparatus::electricity
