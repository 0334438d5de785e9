#pragma once

#include "circuit/experimentalapparatus/BASEElectricity.h"
#include "circuit/experimentalapparatus/interfaces/ILampHolder.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"
#include "scene/display/MovieClip.h"
#include "shell/base/ZvLabel.h"

#include <cstdint>

namespace experimentalapparatus::electricity {

// An empty lamp holder on a board. It shows an install hint until a bare lamp
// is dropped on it; from then on it is a lamp with that lamp's rating and
// option list (same branch as the bare lamp for the solver; `myR` 0 while empty).
class ElecLampHolder : public BASEElectricity, public interfaces::ILampHolder {
  public:
    ElecLampHolder();
    ~ElecLampHolder() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecLampHolder; }
    bool declares(Member member) const override;
    bool declaresField(Field f) const override { return f == Field::myR; }
    double field(Field f) const override { return f == Field::myR ? myR : 0; }
    void setField(Field f, double value) override {
        if (f == Field::myR) myR = value;
    }
    PosterMember posterMember(std::string_view name) const override;

    platform::lang::ObjectPtr getData() override;
    void setData(const platform::lang::Value& obj) override;
    void bindWire(_BindingPoster* bindPoster, utils::DynamicMovieClip* wireHead) override;
    void deassignData(const platform::lang::Value& dat, bool forData = false) override;
    void broken_animation(const platform::lang::Value& x_animation_arr) override;
    void repairE() override;
    void reContent() override {}
    void setWorkPower(double x_U) override;

    platform::lang::Value bindLamp(uint32_t index, const platform::lang::Value& lampNumerical) override;
    void initData(int32_t index);
    void removeInstallTisi();

    double myP = 0.75;
    double myU = 2.5;
    double myR = 0;
    utils::DynamicSpritePtr lightPoster0;
    utils::DynamicSpritePtr lightPoster1;
    std::shared_ptr<scene::display::MovieClip> lamp;
    std::shared_ptr<scene::display::MovieClip> animation;
    std::shared_ptr<shell::base::ZvLabel> label;
    uint32_t numIndex = 0;
    std::shared_ptr<scene::display::Image> tisi;
    std::shared_ptr<scene::display::MovieClip> installTisi;
    std::shared_ptr<scene::display::Image> bg;

  protected:
    LayoutMember layoutMember(std::string_view name) override;
    void removed(const scene::events::EventPtr& e) override;

  private:
    void lampComplete();
};

} // namespace experimentalapparatus::electricity
