#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "scene/display/Quad.h"
#include "scene/display/Sprite.h"

#include <array>
#include <numbers>

namespace circuit::experimentalapparatus::electricity {

// The changeover switch: the common post `bposter1` joins `bposter0` (type 1)
// or `bposter2` (type 2) through 1e-6 ohm, or nothing (type 0), by the angle
// of a blade that a finger drags over the top. It hears raw touches: a drag
// moves the blade only when it began on the blade's handle.
class ElecSinglePloeDoubleThrowSwitch : public BASEElectricity {
  public:
    ElecSinglePloeDoubleThrowSwitch();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecSinglePloeDoubleThrowSwitch; }
    bool declares(Member member) const override;
    std::span<const RaisedControl> raisedControls() const override { return mRaised; }
    bool declaresField(Field f) const override { return f == Field::type; }
    double field(Field f) const override { return f == Field::type ? type : 0; }
    void setField(Field f, double value) override {
        if (f == Field::type) type = static_cast<int>(value);
    }

    void btn_touch(const scene::events::EventPtr& e);
    // The contact made by the blade's angle; re-solves every time.
    void checkChange();
    void bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) override;
    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;

    std::shared_ptr<scene::display::Sprite> ganMc = std::make_shared<scene::display::Sprite>();
    utils::DynamicSpritePtr bposter0;
    utils::DynamicSpritePtr bposter1;
    utils::DynamicSpritePtr bposter2;
    std::shared_ptr<scene::display::Image> bg1;
    std::shared_ptr<scene::display::Quad> btn;
    // The handle's part of the blade's picture, drawn again over the wires
    // lying on it; a touch on it is a touch on the handle.
    std::shared_ptr<scene::display::Image> grip;
    double openAng = -std::numbers::pi / 6;
    int type = 0;
    bool btnCanDrag = false;

  protected:
    void removed(const scene::events::EventPtr& e) override;

  private:
    // The handle: thrown to either side, the blade lays it beside the clips
    // of the wires on that side's post, and under their cords.
    std::array<RaisedControl, 1> mRaised;
    platform::lang::FunctionPtr mTouchListener;
};

} // namespace circuit::experimentalapparatus::electricity
