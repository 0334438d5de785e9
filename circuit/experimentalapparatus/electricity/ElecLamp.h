#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "scene/display/MovieClip.h"
#include "shell/base/ZvLabel.h"

#include <cstdint>
#include <limits>

namespace experimentalapparatus::electricity {

// The bare lamp: a resistive load of `myR` between `lightPoster0` and
// `lightPoster1` whose bulb shows the ratio of its voltage to its rating, that
// bursts above `over_power` times the rating and can be repaired or dropped
// into an empty lamp holder.
class ElecLamp : public BASEElectricity {
  public:
    ElecLamp();
    ~ElecLamp() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecLamp; }
    bool declares(Member member) const override;
    bool declaresField(Field f) const override { return f == Field::myR; }
    double field(Field f) const override { return f == Field::myR ? myR : 0; }
    void setField(Field f, double value) override {
        if (f == Field::myR) myR = value;
    }
    PosterMember posterMember(std::string_view name) const override;

    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;
    bool bindEquipment() override;
    void bindWire(_BindingPoster* bindPoster, utils::DynamicMovieClip* wireHead) override;
    void deassignData(const platform::lang::Value& dat, bool forData = false) override;
    void broken_animation(const platform::lang::Value& x_animation_arr) override;
    void repairE() override;
    void reContent() override {}
    void setWorkPower(double x_U) override;

    double myP = 0.75;
    double myU = 2.5;
    double myR = std::numeric_limits<double>::quiet_NaN();
    utils::DynamicSpritePtr lightPoster0;
    utils::DynamicSpritePtr lightPoster1;
    std::shared_ptr<scene::display::MovieClip> lamp;
    std::shared_ptr<scene::display::MovieClip> animation;
    std::shared_ptr<shell::base::ZvLabel> label;
    uint32_t numIndex = 0;
    std::shared_ptr<scene::display::Image> tisi;

  protected:
    LayoutMember layoutMember(std::string_view name) override;
    void removed(const scene::events::EventPtr& e) override;

  private:
    void lampComplete();
    void onLabelCreated();
    void leaveJuggler();
};

} // namespace experimentalapparatus::electricity
