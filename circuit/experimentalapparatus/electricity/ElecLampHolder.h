#pragma once

#include "circuit/experimentalapparatus/electricity/ElecLampBase.h"
#include "circuit/experimentalapparatus/interfaces/ILampHolder.h"
#include "circuit/experimentalapparatus/utils/DynamicSprite.h"

#include <cstdint>

namespace circuit::experimentalapparatus::electricity {

// An empty lamp holder on a board. It shows an install hint until a bare lamp
// is dropped on it; from then on it is a lamp with that lamp's rating and
// option list (same branch as the bare lamp for the solver; `myR` 0 while empty).
class ElecLampHolder : public ElecLampBase, public interfaces::ILampHolder {
  public:
    ElecLampHolder();
    ~ElecLampHolder() override;

    const platform::lang::ClassInfo& classInfo() const override { return staticClassInfo(); }
    static platform::lang::ClassInfo& staticClassInfo();
    static void registerClass();

    ApparatusKind kind() const override { return ApparatusKind::ElecLampHolder; }

    void setData(const platform::lang::Value& obj) override;

    platform::lang::Value bindLamp(uint32_t index, const platform::lang::Value& lampNumerical) override;
    void initData(int32_t index) override;
    void removeInstallTisi();

    utils::DynamicSpritePtr lightPoster0;
    utils::DynamicSpritePtr lightPoster1;
    std::shared_ptr<scene::display::MovieClip> installTisi;
    std::shared_ptr<scene::display::Image> bg;

  protected:
    void removed(const scene::events::EventPtr& e) override;
};

} // namespace circuit::experimentalapparatus::electricity
