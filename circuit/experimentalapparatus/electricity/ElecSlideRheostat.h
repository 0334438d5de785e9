#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "gesture/Forward.h"
#include "shell/base/ZvLabel.h"

#include <array>
#include <cstdint>
#include <vector>

namespace circuit::experimentalapparatus::electricity {

// The slide rheostat: a coil between `slidPoster0` and `slidPoster1`, a bar
// between `slidPoster2` and `slidPoster3`, and a slider whose contact
// `slidPoster4` splits the coil. The solver joins each wired post to the
// slider's contact through `link_resistanceArr`, which follows the slider's
// place `per` and the total `res` the student picks from four options.
class ElecSlideRheostat : public BASEElectricity {
  public:
    ElecSlideRheostat();

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecSlideRheostat; }
    bool declares(Member member) const override;
    std::vector<const scene::display::DisplayObject*> readOuts() const override;
    const std::vector<double>* link_resistanceArr() const override { return &mLinks; }
    std::span<const RaisedControl> raisedControls() const override { return mRaised; }

    // Rewrites the six branch resistances for the slider at `x_per` of the
    // track; a 0 or NaN entry becomes 1e-6 ohm. Neither moves nor re-solves.
    void set_poster_connect(double x_per);
    void deassignData(const platform::lang::Value& dat, bool forData = false) override;
    void panBeginHandler(const std::shared_ptr<gesture::events::VornGestureEvent>& event);
    void panChangeHandler(const std::shared_ptr<gesture::events::VornGestureEvent>& event);
    void panEndHandler(const std::shared_ptr<gesture::events::VornGestureEvent>& event);
    void bindWire(Terminal* bindPoster, utils::DynamicMovieClip* wireHead) override;
    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;

    double per = 0;
    double res = 20;
    std::shared_ptr<scene::display::Image> drager;
    std::shared_ptr<scene::display::Image> limit;
    double maxlimit = 0;
    utils::DynamicSpritePtr slidPoster0;
    utils::DynamicSpritePtr slidPoster1;
    utils::DynamicSpritePtr slidPoster2;
    utils::DynamicSpritePtr slidPoster3;
    // The slider's contact: never shown, and in no list a wire end searches.
    utils::DynamicSpritePtr slidPoster4 = std::make_shared<utils::DynamicSprite>();
    std::shared_ptr<shell::base::ZvLabel> label;
    std::shared_ptr<gesture::data::PanGesture> pan;
    uint32_t numIndex = 0;

  protected:
    void removed(const scene::events::EventPtr& e) override;

  private:
    // The slider, drawn over the clips of the wires on the bar's ends and
    // found by a touch before them: where it can be seen, it can be moved.
    std::array<RaisedControl, 1> mRaised;
    std::vector<double> mLinks;
    std::shared_ptr<Terminal> mSliderTerminal;
    // Holds the four spare terminals' post, which stays off the display tree at
    // (0, 0): the wire-binding search passes over posts there.
    utils::DynamicSpritePtr mSpare = std::make_shared<utils::DynamicSprite>();
};

} // namespace circuit::experimentalapparatus::electricity
